/*
 * Feeds made-up touches and mouse input to the player and checks which elements hear of them, in
 * what order and with what data. PointerInjector only notes the input; handlers are called when
 * Frame() runs the next frame, so each press, move or release is followed by one. Recorders on
 * several elements write into one log, which is compared as a whole, so a missing, extra or
 * misplaced event fails the test. The RectTransformUtility tests need no frames: they check screen
 * rectangles and local points directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace Engine::UI {
namespace {

// Writes each event it gets into a shared log.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerMoveHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler {
  ENGINE_OBJECT(Recorder, Component)
 public:
  // Not owned, and may be null. Recorders share it to show the order of events across elements, so
  // it must outlive the events sent to them.
  std::vector<std::string>* log = nullptr;
  // A copy of the data of each noted event, in order. With a single recorder on the log, data[i]
  // belongs to entry i.
  std::vector<PointerEventData> data;
  bool throwOnDown = false;

  bool drags = false;  // notes drag events too

  void OnPointerDown(PointerEventData& d) override {
    // Noted before the throw, so the log shows the press even when the handler fails.
    Note("down", d);
    if (throwOnDown) throw std::runtime_error("refused");
  }
  void OnPointerUp(PointerEventData& d) override { Note("up", d); }
  void OnPointerMove(PointerEventData& d) override { Note("move", d); }
  // The interface is implemented whatever `drags` says; the switch only decides what is written,
  // which keeps the expected lists of other tests short.
  void OnBeginDrag(PointerEventData& d) override {
    if (drags) Note("begin drag", d);
  }
  void OnDrag(PointerEventData& d) override {
    if (drags) Note("drag", d);
  }
  void OnEndDrag(PointerEventData& d) override {
    if (drags) Note("end drag", d);
  }
  bool hovers = false;  // notes enter and exit events too
  void OnPointerEnter(PointerEventData& d) override {
    if (hovers) Note("enter", d);
  }
  void OnPointerExit(PointerEventData& d) override {
    if (hovers) Note("exit", d);
  }

 private:
  void Note(const char* what, const PointerEventData& d) {
    data.push_back(d);
    if (log) log->push_back(gameObject()->name() + " " + what);
  }
};

}  // namespace

ENGINE_REGISTER(Recorder, "Tests.UI.Recorder", "Tests")

namespace {

Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
  auto* o = SceneObject::Create(name);
  o->AddComponent<RectTransform>();
  auto* canvas = o->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

// A rectangle under `parent` spanning the anchors, with no extra size.
RectTransform* Area(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax) {
  auto* o = SceneObject::Create(name);
  o->transform()->SetParent(parent, false);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->sizeDelta = Vector2(0.f);
  return rect;
}

Recorder* Handler(Transform* parent, const char* name, std::vector<std::string>& log, Vector2 anchorMin = {0.f, 0.f},
                  Vector2 anchorMax = {1.f, 1.f}) {
  RectTransform* rect = Area(parent, name, anchorMin, anchorMax);
  auto* recorder = rect->gameObject()->AddComponent<Recorder>();
  recorder->log = &log;
  return recorder;
}

void Frame() { Player::Current().RunFrame(); }

// The default screen is 1080 x 1920.
const Vector2 kLow(540.f, 400.f);
// The halves of the screen meet at y = 960, so kLow lies in the lower one and kHigh in the upper.
const Vector2 kHigh(540.f, 1500.f);

TEST(PointerEvents, PressDragAndReleaseReachTheElementUnderTheFinger) {
  std::vector<std::string> log;
  Recorder* panel = Handler(MakeCanvas("Canvas")->transform(), "panel", log);
  PointerInjector::Press(kLow);
  EXPECT_TRUE(log.empty()) << "from the next frame";
  Frame();
  PointerInjector::MoveTo(kLow + Vector2(30.f, -10.f));
  Frame();
  Frame();  // no move: no event
  PointerInjector::MoveTo(kHigh);
  Frame();
  PointerInjector::Release();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel move", "panel move", "panel up"}));
  ASSERT_EQ(panel->data.size(), 4u);
  EXPECT_EQ(panel->data[0].position, kLow);
  EXPECT_EQ(panel->data[1].delta, Vector2(30.f, -10.f));
  // A delta counts from the pointer's last place, not from the press: (540, 1500) - (570, 390) =
  // (-30, 1110). pressPosition stays at kLow throughout.
  EXPECT_EQ(panel->data[2].delta, kHigh - (kLow + Vector2(30.f, -10.f)));
  EXPECT_EQ(panel->data[2].pressPosition, kLow);
  EXPECT_EQ(panel->data[3].position, kHigh) << "the up comes where the finger left";
  EXPECT_FALSE(PointerEvents::pointerHeld());
}

TEST(PointerEvents, ADragBeginsPastTheThresholdAndEndsAfterTheUp) {
  std::vector<std::string> log;
  Recorder* panel = Handler(MakeCanvas("Canvas")->transform(), "panel", log);
  panel->drags = true;
  PointerInjector::Press(kLow);
  Frame();
  // The threshold itself is not past: sqrt(36 + 64) = 10 starts no drag, while the next place, (6,
  // 9), is about 10.8 away and does.
  PointerInjector::MoveTo(kLow + Vector2(6.f, 8.f));  // exactly 10 pixels away
  Frame();
  PointerInjector::MoveTo(kLow + Vector2(6.f, 9.f));
  Frame();
  PointerInjector::MoveTo(kHigh);
  Frame();
  PointerInjector::Release();
  Frame();
  // The frame that crosses the threshold sends the move, the begin and the first drag together. In
  // the data below, index 4 is that first drag and index 7 the up.
  EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel move", "panel move", "panel begin drag", "panel drag",
                                           "panel move", "panel drag", "panel up", "panel end drag"}));
  EXPECT_TRUE(panel->data[4].dragging);
  EXPECT_TRUE(panel->data[7].dragging) << "the up of a drag says so";

  log.clear();
  PointerInjector::Press(kLow);
  Frame();
  PointerInjector::Release();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel up"})) << "a tap drags nothing";
}

TEST(PointerEvents, TheHeldPointerEntersAndLeavesElements) {
  std::vector<std::string> log;
  Transform* canvas = MakeCanvas("Canvas")->transform();
  Recorder* low = Handler(canvas, "low", log, {0.f, 0.f}, {1.f, 0.5f});
  Recorder* high = Handler(canvas, "high", log, {0.f, 0.5f}, {1.f, 1.f});
  low->hovers = high->hovers = true;
  PointerInjector::Press(kLow);
  Frame();
  PointerInjector::MoveTo(kHigh);
  Frame();
  PointerInjector::Release();
  Frame();
  // Entering comes before the press; on the way up, `low` is left before `high` is entered, and
  // only then comes the move. The release ends the hold, so `high` is left as well, after the up.
  EXPECT_EQ(log, (std::vector<std::string>{"low enter", "low down", "low exit", "high enter", "high move", "low up",
                                           "high exit"}));
}

TEST(PointerEvents, TheUpGoesToThePressedElementWhereverTheFingerIs) {
  std::vector<std::string> log;
  Transform* canvas = MakeCanvas("Canvas")->transform();
  Handler(canvas, "low", log, {0.f, 0.f}, {1.f, 0.5f});
  Handler(canvas, "high", log, {0.f, 0.5f}, {1.f, 1.f});
  PointerInjector::Press(kLow);
  Frame();
  PointerInjector::MoveTo(kHigh);
  Frame();
  PointerInjector::Release();
  Frame();
  // The move goes to the element now under the finger and the up to the one pressed, so `high`
  // gets a move with neither a down nor an up.
  EXPECT_EQ(log, (std::vector<std::string>{"low down", "high move", "low up"}));
}

TEST(PointerEvents, TheTopmostElementTakesThePointer) {
  // Each case builds its own screen; a press and a release at kLow.
  const auto press = [] {
    PointerInjector::Press(kLow);
    Frame();
    PointerInjector::Release();
    Frame();
  };
  {
    std::vector<std::string> log;
    Transform* canvas = MakeCanvas("Canvas")->transform();
    Handler(canvas, "first", log);
    Handler(canvas, "second", log);
    press();
    EXPECT_EQ(log, (std::vector<std::string>{"second down", "second up"})) << "the later sibling";
  }
  // The next case needs an empty screen; besides, the recorders so far point to a `log` that has
  // just gone out of scope.
  Statics::ResetAll();
  {
    std::vector<std::string> log;
    Transform* canvas = MakeCanvas("Canvas")->transform();
    Recorder* parent = Handler(canvas, "parent", log);
    // An image inside the handler: the event climbs to the handler.
    Area(parent->transform(), "icon", {0.f, 0.f}, {1.f, 1.f})->gameObject()->AddComponent<Image>();
    press();
    EXPECT_EQ(log, (std::vector<std::string>{"parent down", "parent up"}));
  }
  Statics::ResetAll();
  {
    std::vector<std::string> log;
    Transform* canvas = MakeCanvas("Canvas")->transform();
    Handler(canvas, "panel", log);
    // A button's image over the panel keeps the press from it.
    Area(canvas, "button", {0.f, 0.f}, {1.f, 0.5f})->gameObject()->AddComponent<Image>();
    press();
    // The image has no handler on its way up: climbing from it leads to the canvas, not to the
    // panel, which is its sibling. The press is lost rather than passed on to what lies beneath.
    EXPECT_TRUE(log.empty());
    // Unless its group lets rays through.
    SceneObject* button = canvas->Find("button")->gameObject();
    button->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    press();
    EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel up"}));
  }
  Statics::ResetAll();
  {
    std::vector<std::string> log;
    // The canvas with the higher order is made first, so its win cannot come from being the later
    // one, as it does for siblings above.
    Handler(MakeCanvas("Over", 5)->transform(), "over", log);
    Handler(MakeCanvas("Under", 1)->transform(), "under", log);
    press();
    EXPECT_EQ(log, (std::vector<std::string>{"over down", "over up"})) << "the higher sorting order";
  }
}

TEST(PointerEvents, ElementsUnderNoScreenCanvasOrDisabledTakeNothing) {
  std::vector<std::string> log;
  auto* loose = SceneObject::Create("loose");
  loose->AddComponent<RectTransform>();
  loose->AddComponent<Recorder>()->log = &log;
  Canvas* world = MakeCanvas("World");
  world->renderMode = RenderMode::WorldSpace;
  Handler(world->transform(), "world", log);
  Recorder* off = Handler(MakeCanvas("Canvas")->transform(), "off", log);
  off->SetEnabled(false);
  PointerInjector::Press(kLow);
  Frame();
  PointerInjector::Release();
  Frame();
  EXPECT_TRUE(log.empty());
}

TEST(PointerEvents, AThrowingHandlerIsLoggedAndEventsGoOn) {
  // Must exist before the press to catch the message. The throw from the down handler ends up in
  // the log with its text, and the up still arrives in the next frame.
  LogCapture capture;
  std::vector<std::string> log;
  Recorder* panel = Handler(MakeCanvas("Canvas")->transform(), "panel", log);
  panel->throwOnDown = true;
  PointerInjector::Press(kLow);
  Frame();
  PointerInjector::Release();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel up"}));
  EXPECT_TRUE(capture.Contains("refused", LogLevel::Exception));
}

TEST(PointerEvents, TheMouseIsThePointerWithoutTouches) {
  std::vector<std::string> log;
  Handler(MakeCanvas("Canvas")->transform(), "panel", log);
  Input::SetMousePosition(kLow);
  // No touch is injected, so mouse button 0 acts as the press, at the position set before the
  // frame.
  Input::SetMouseButton(0, true);
  Frame();
  Input::SetMouseButton(0, false);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel up"}));
}

TEST(RectTransformUtility, RectanglesArePlacedByAnchorsPivotAndOffsets) {
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    float scale;
    Rect expected;
  };
  // Second case: the centre (540, 960) less half the size (50, 25) gives (490, 935). Third: scale
  // 2 doubles both offset and size. Fourth: the anchors span the full width and the upper half, so
  // the width is 1080 - 80 = 1000, centred on 540 and starting at 40; the height stays 960, and
  // the offset of -10 lowers the bottom from 960 to 950.
  const Case cases[] = {
      {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, 1.f, {0.f, 0.f, 1080.f, 1920.f}},
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, 50.f}, {0.f, 0.f}, 1.f, {490.f, 935.f, 100.f, 50.f}},
      {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {100.f, 50.f}, {10.f, 20.f}, 2.f, {20.f, 40.f, 200.f, 100.f}},
      {{0.f, 0.5f}, {1.f, 1.f}, {0.5f, 1.f}, {-80.f, 0.f}, {0.f, -10.f}, 1.f, {40.f, 950.f, 1000.f, 960.f}},
  };
  for (const Case& c : cases) {
    Statics::ResetAll();
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->scaleFactor = c.scale;
    RectTransform* rect = Area(canvas->transform(), "rect", c.anchorMin, c.anchorMax);
    rect->pivot = c.pivot;
    rect->sizeDelta = c.sizeDelta;
    rect->anchoredPosition = c.anchoredPosition;
    Rect r;
    ASSERT_TRUE(RectTransformUtility::ScreenRect(*rect, r));
    EXPECT_EQ(r, c.expected) << r.x << " " << r.y << " " << r.width << " " << r.height;
    Vector2 local;
    // The lower left corner lies the pivot's share of the size away from the pivot: (-50, -25) in
    // the second case, (-500, -960) in the fourth. Dividing by the scale turns pixels into canvas
    // units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, Vector2(r.x, r.y), nullptr, local));
    EXPECT_EQ(local, -c.pivot * Vector2(r.width, r.height) / c.scale) << "the corner, from the pivot in canvas units";
  }
}

TEST(RectTransformUtility, AWorldCanvasMapsThroughTheCameraRay) {
  auto* eye = SceneObject::Create("Eye");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas("World");
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->transform()->SetPosition(Vector3(0.f, 0.f, 10.f));
  RectTransform* rect = canvas->GetComponent<RectTransform>();
  Vector2 local;
  // A round trip: a point on the canvas's plane, 2 to the right of its position and 1 below, is
  // projected to the screen and must come back through the ray as the same local offset.
  const Vector3 screen = camera->WorldToScreenPoint(Vector3(2.f, -1.f, 10.f));
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, Vector2(screen), camera, local));
  EXPECT_NEAR(local.x, 2.f, 1e-3f);
  EXPECT_NEAR(local.y, -1.f, 1e-3f);
  // Without a camera argument the point cannot be mapped, although the scene has a camera tagged
  // "MainCamera": none is taken in its place. A world canvas has no screen rectangle either.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, Vector2(screen), nullptr, local));
  Rect r;
  EXPECT_FALSE(RectTransformUtility::ScreenRect(*rect, r));
}

}  // namespace
}  // namespace Engine::UI

namespace Engine::UI {
namespace {

// Handles clicks and no drag events, so a pointer moving over it has nothing to drag.
class ClickCounter final : public Component, public IPointerClickHandler {
  ENGINE_OBJECT(ClickCounter, Component)
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

}  // namespace

ENGINE_REGISTER(ClickCounter, "Tests.UI.ClickCounter", "Tests")

namespace {

TEST(PointerEvents, AClickIsAPressAndReleaseOnTheSameHandlerWithoutADrag) {
  struct Case {
    const char* name;
    Vector2 releaseAt;
    bool drag;
    int lowClicks;
  };
  // In the third case the pointer goes 100 pixels up, well past the drag threshold, to y = 500,
  // which is still in the lower half, and then back. With no drag handler there it remains a
  // click. In the second case neither element counts one: `low` was pressed and `high` only saw
  // the release.
  for (const Case& c : {Case{"released where pressed", kLow, false, 1},
                        Case{"released over the other one", kHigh, false, 0},
                        Case{"moved and back, nothing to drag", kLow, true, 1}}) {
    Player::Current().RunFrame();
    Canvas* canvas = MakeCanvas("Canvas");
    auto* low = Area(canvas->transform(), "low", {0.f, 0.f}, {1.f, 0.5f})->gameObject()->AddComponent<ClickCounter>();
    auto* high = Area(canvas->transform(), "high", {0.f, 0.5f}, {1.f, 1.f})->gameObject()->AddComponent<ClickCounter>();
    PointerInjector::Press(kLow);
    Frame();
    if (c.drag) {
      PointerInjector::MoveTo(kLow + Vector2(0.f, 100.f));
      Frame();
    }
    PointerInjector::MoveTo(c.releaseAt);
    Frame();
    PointerInjector::Release();
    Frame();
    EXPECT_EQ(low->clicks, c.lowClicks) << c.name;
    EXPECT_EQ(high->clicks, 0) << c.name;
    Destroy(canvas->gameObject());
  }
}

}  // namespace
}  // namespace Engine::UI
