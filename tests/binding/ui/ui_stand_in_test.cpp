// The engine's user-interface stand-in: the state the game reads and writes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/authored_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/slider.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

using namespace Engine::UI;

namespace {

// The screen size comes from the current player's settings, so it is written there first.
// Resetting after an explicit area must give the full height of 2400 again, not the 2250 that was
// set.
TEST(UiScreen, TheSafeAreaIsTheWholeScreenUntilSet) {
  auto& settings = Engine::Player::Current().settings();
  settings.screenWidth = 1080;
  settings.screenHeight = 2400;
  EXPECT_EQ(Engine::Screen::width(), 1080);
  EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 0, 1080, 2400}));
  Engine::Screen::SetSafeArea({0, 90, 1080, 2250});
  EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 90, 1080, 2250}));
  Engine::Screen::ResetSafeArea();
  EXPECT_EQ(Engine::Screen::safeArea().height, 2400.f);
}

// A rect is given relative to its own pivot. With the pivot in the centre, a 1000 by 2000 screen
// therefore starts at -500, -1000.
TEST(UiRectTransform, RectanglesFollowTheirAnchorsDownFromTheScreen) {
  auto& settings = Engine::Player::Current().settings();
  settings.screenWidth = 1000;
  settings.screenHeight = 2000;
  Engine::SceneObject* root = Engine::SceneObject::Create("canvas");
  root->AddComponent<Canvas>();
  RectTransform* screen = root->AddComponent<RectTransform>();
  EXPECT_EQ(screen->rect(), (Engine::Rect{-500, -1000, 1000, 2000})) << "a screen canvas covers the screen";

  RectTransform* panel = UiTests::Child(root, "panel")->AddComponent<RectTransform>();
  // The anchors span the full width and the upper half of the parent, 1000 by 1000. The sizeDelta
  // of -100 narrows that to 900, and the pivot in the corner puts the origin at 0, 0.
  panel->anchorMin = {0.f, 0.5f};
  panel->anchorMax = {1.f, 1.f};
  panel->sizeDelta = {-100.f, 0.f};
  panel->pivot = {0.f, 0.f};
  EXPECT_EQ(panel->rect(), (Engine::Rect{0, 0, 900, 1000}));

  RectTransform* icon = UiTests::Child(panel->gameObject(), "icon")->AddComponent<RectTransform>();
  EXPECT_EQ(icon->rect(), (Engine::Rect{-50, -50, 100, 100})) << "equal anchors: sizeDelta is the size";

  Engine::SceneObject* world = Engine::SceneObject::Create("label");
  // A world-space canvas does not take the screen's size, so the label's own sizeDelta of 2 by 1
  // decides its rect.
  world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  RectTransform* label = world->AddComponent<RectTransform>();
  label->sizeDelta = {2.f, 1.f};
  EXPECT_EQ(label->rect(), (Engine::Rect{-1, -0.5f, 2, 1}));
  // The icon and the panel have no canvas of their own, so the search has to climb two parents to
  // the root.
  EXPECT_EQ(Canvas::Of(icon->gameObject()), root->GetComponent<Canvas>());
}

// Setting 4 again is silent, and 12 is held at 10 and reported as 10. Lowering the maximum to 5
// pulls the value down and reports that too. The last set is silent by request, leaving 1 / 5 =
// 0.2.
TEST(UiSlider, ValuesStayInRangeAndNotifyOnChange) {
  Slider* slider = Engine::SceneObject::Create("slider")->AddComponent<Slider>();
  std::vector<float> seen;
  slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
  slider->SetMaxValue(10.f);
  slider->SetValue(4.f);
  slider->SetValue(4.f);
  slider->SetValue(12.f);
  slider->SetMaxValue(5.f);
  slider->SetValueWithoutNotify(1.f);
  EXPECT_EQ(seen, (std::vector<float>{4.f, 10.f, 5.f}));
  EXPECT_EQ(slider->value(), 1.f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST(UiImage, FillAmountIsClamped) {
  Image* image = Engine::SceneObject::Create("image")->AddComponent<Image>();
  EXPECT_EQ(image->fillAmount(), 1.f);
  image->SetFillAmount(1.5f);
  EXPECT_EQ(image->fillAmount(), 1.f);
  image->SetFillAmount(-0.5f);
  EXPECT_EQ(image->fillAmount(), 0.f);
}

TEST(UiGradient, KeysBlendLinearlyAndHoldAtTheEnds) {
  // The colour keys are given out of time order on purpose of the check: blue at 0.5 comes before
  // red at 0.25. Colour and alpha have separate keys, so at 0.375 the colour is half red and half
  // blue while alpha is 0.375.
  const Engine::Gradient gradient({{Engine::Color(0, 0, 1), 0.5f}, {Engine::Color(1, 0, 0), 0.25f}},
                                  {{0.f, 0.f}, {1.f, 1.f}});
  const struct {
    float t;
    Engine::Color color;
  } cases[] = {
      {0.f, {1, 0, 0, 0}}, {0.25f, {1, 0, 0, 0.25f}}, {0.375f, {0.5f, 0, 0.5f, 0.375f}},
      {1.f, {0, 0, 1, 1}}, {2.f, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(gradient.Evaluate(c.t), c.color) << c.t;
  EXPECT_EQ(Engine::Gradient().Evaluate(0.3f), Engine::Color::white());
}

TEST(UiAuthoredEvent, CallsRunInOrderBeforeCodeListeners) {
  Engine::SceneObject* panel = Engine::SceneObject::Create("panel");
  AuthoredEvent event;
  // Only the first call can take effect. If the second one, which has no target, reached the
  // panel, the panel would be active again. The unknown method logs an error and does not stop the
  // code listener.
  event.calls = {{panel, "SetActive", false}, {nullptr, "SetActive", true}, {panel, "Explode", {}}};
  std::vector<bool> seen;
  // Reads the panel's state at the moment the listener runs, which is what reveals the order.
  event.AddListener([&] { seen.push_back(panel->activeSelf()); });
  Engine::LogCapture log;
  event.Invoke();
  EXPECT_EQ(seen, (std::vector<bool>{false})) << "the authored call ran first; a call without target is skipped";
  EXPECT_TRUE(log.Contains("AuthoredEvent: Engine.GameObject has no method \"Explode\"", Engine::LogLevel::Error));

  const AuthoredEvent copy = event;
  EXPECT_EQ(copy.calls.size(), 3u);
  EXPECT_EQ(copy.listenerCount(), 0) << "copies carry the authored calls only";
}

}  // namespace
