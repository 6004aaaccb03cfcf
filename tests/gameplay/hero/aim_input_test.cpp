/*
 * Drives a full-screen aim panel with injected pointer input and checks the static events it
 * raises, its pressed state, and the aim mark that reacts to them. Injected input takes effect
 * when a frame is run, so the tests alternate between PointerInjector calls and Frame(). Handlers
 * called directly on a panel skip that step. The events and the live panel are static state shared
 * by the panels, which is why a second panel and a replaced one get a test of their own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/canvas.hpp"
#include "gameplay/hero/aim_input_panel.hpp"
#include "gameplay/hero/aim_ui.hpp"

namespace Game::Scripts::Runtime::Hero {
namespace {

using Engine::Vector2;
using Engine::UI::PointerEventData;
using Engine::UI::PointerInjector;

Engine::Transform* ScreenCanvas() {
  auto* o = Engine::SceneObject::Create("Canvas");
  o->AddComponent<Engine::UI::RectTransform>();
  o->AddComponent<Engine::UI::Canvas>();
  return o->transform();
}

// A full-screen panel under the canvas.
AimInputPanel* Panel(Engine::Transform* canvas, const char* name = "AimPanel") {
  auto* o = Engine::SceneObject::Create(name);
  o->transform()->SetParent(canvas, false);
  auto* rect = o->AddComponent<Engine::UI::RectTransform>();
  // Anchors at the parent's two corners with no extra size stretch the panel over the whole
  // canvas, so each press position used in these tests lands on it.
  rect->anchorMin = Vector2(0.f);
  rect->anchorMax = Vector2(1.f);
  rect->sizeDelta = Vector2(0.f);
  return o->AddComponent<AimInputPanel>();
}

void Frame() { Engine::Player::Current().RunFrame(); }

// Collects the panel events in the order they arrive. The listeners capture this and are not
// removed here, so an instance must not be copied or moved, and must outlive the events raised
// during its test.
struct Recorded {
  std::vector<std::string> log;
  std::vector<PointerEventData> drags;
  Recorded() {
    AimInputPanel::PointerDown.Add([this](const PointerEventData&) { log.push_back("down"); });
    AimInputPanel::PointerUp.Add([this](const PointerEventData&) {
      // Reading the state inside the listener pins down the order: the panel still counts as
      // pressed while PointerUp runs and clears the press only afterwards.
      log.push_back(std::string("up, pressed ") + (AimInputPanel::Live()->Pressed() ? "yes" : "no"));
    });
    AimInputPanel::PointerMove.Add([this](const PointerEventData&) { log.push_back("move"); });
    AimInputPanel::PointerDrag.Add([this](const PointerEventData& d) {
      log.push_back("drag");
      drags.push_back(d);
    });
  }
};

TEST(AimInputPanel, RepublishesThePointerAsStaticEvents) {
  AimInputPanel* panel = Panel(ScreenCanvas());
  Recorded r;
  PointerInjector::Press(Vector2(100.f, 200.f));
  Frame();
  EXPECT_TRUE(panel->Pressed());
  PointerInjector::MoveTo(Vector2(160.f, 180.f));
  Frame();
  PointerInjector::Release();
  Frame();
  EXPECT_FALSE(panel->Pressed());
  // One movement during a press raises a move and then a drag. The release happens at the same
  // position and adds neither.
  EXPECT_EQ(r.log, (std::vector<std::string>{"down", "move", "drag", "up, pressed yes"}));
  // Stops the test when there is no drag, since indexing an empty vector below would be undefined
  // behaviour.
  ASSERT_EQ(r.drags.size(), 1u);
  // The delta is the step from the press position: 160 - 100 = 60 and 180 - 200 = -20.
  EXPECT_EQ(r.drags[0].delta, Vector2(60.f, -20.f));

  r.log.clear();
  PointerEventData hover;
  // Calling the handler directly leaves the injector out, so only the panel's own pressed state
  // decides whether a drag follows.
  panel->OnPointerMove(hover);
  EXPECT_EQ(r.log, (std::vector<std::string>{"move"})) << "a move without a press is no drag";
}

TEST(AimInputPanel, AThrowingListenerStillEndsThePress) {
  Engine::LogCapture log;
  AimInputPanel* panel = Panel(ScreenCanvas());
  // The exception must end up in the log rather than escape from Frame(), and the press must be
  // cleared even though the listener did not return normally.
  AimInputPanel::PointerUp.Add([](const PointerEventData&) { throw std::runtime_error("broken listener"); });
  PointerInjector::Press(Vector2(100.f, 200.f));
  Frame();
  PointerInjector::Release();
  Frame();
  EXPECT_TRUE(log.Contains("broken listener", Engine::LogLevel::Exception));
  EXPECT_FALSE(panel->Pressed());
}

TEST(AimInputPanel, OneLivePanelAtATime) {
  Engine::LogCapture log;
  Engine::Transform* canvas = ScreenCanvas();
  AimInputPanel* first = Panel(canvas, "First");
  // The refusal is logged, and the component still exists afterwards, so the test can send it a
  // press below and see that it stays silent.
  AimInputPanel* second = Panel(canvas, "Second");
  EXPECT_TRUE(log.Contains("already a live AimInputPanel", Engine::LogLevel::Exception));
  EXPECT_EQ(AimInputPanel::Live(), first);

  Recorded r;
  PointerEventData press;
  second->OnPointerDown(press);
  EXPECT_TRUE(r.log.empty()) << "the refused panel raises nothing";

  // A level reload: the old panel goes with its scene, the new one wakes at once.
  log.Clear();
  // Live() must read null right after these calls, with no frame in between, or the next panel
  // would be refused. The frame run later shows that finishing the destruction does not clear the
  // new panel's place.
  Engine::Destroy(first->gameObject());
  Engine::Destroy(second->gameObject());
  EXPECT_EQ(AimInputPanel::Live(), nullptr);
  AimInputPanel* next = Panel(canvas, "Next");
  EXPECT_EQ(AimInputPanel::Live(), next);
  Frame();
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
  EXPECT_EQ(AimInputPanel::Live(), next);
}

TEST(AimUI, TheMarkFollowsTheFingerBetweenPressAndRelease) {
  Engine::Transform* canvas = ScreenCanvas();
  Panel(canvas);
  auto* holder = Engine::SceneObject::Create("AimHolder");
  // The holder stays inactive while it is put together, so AimUI is first enabled with _aim
  // already assigned.
  holder->SetActive(false);
  holder->transform()->SetParent(canvas, false);
  auto* area = holder->AddComponent<Engine::UI::RectTransform>();
  area->anchorMin = Vector2(0.f);
  area->anchorMax = Vector2(1.f);
  area->sizeDelta = Vector2(0.f);
  auto* mark = Engine::SceneObject::Create("Aim");
  mark->transform()->SetParent(holder->transform(), false);
  mark->AddComponent<Engine::UI::RectTransform>();
  auto* image = mark->AddComponent<Engine::UI::Image>();
  auto* aim = holder->AddComponent<AimUI>();
  aim->_aim = image;
  holder->SetActive(true);
  EXPECT_FALSE(image->enabled()) << "hidden until a press";

  PointerInjector::Press(Vector2(540.f, 960.f));  // the centre: the parent's pivot
  Frame();
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(mark->transform()->localPosition(), Engine::Vector3(0.f));
  PointerInjector::MoveTo(Vector2(640.f, 900.f));
  Frame();
  // The local position is the pointer's offset from the centre: 640 - 540 = 100 and 900 - 960 =
  // -60.
  EXPECT_EQ(mark->transform()->localPosition(), Engine::Vector3(100.f, -60.f, 0.f));
  PointerInjector::Release();
  Frame();
  EXPECT_FALSE(image->enabled());

  // The mark was already hidden by the release, so a press that still reached AimUI would show up
  // as an enabled image.
  holder->SetActive(false);
  PointerInjector::Press(Vector2(10.f, 10.f));
  Frame();
  EXPECT_FALSE(image->enabled()) << "a disabled aim no longer listens";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero
