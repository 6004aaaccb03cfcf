/*
 * Drives the pointer and key wrapper with scripted engine input, one frame at a time. Values set
 * through Engine::Input take effect at the next RunFrame, in which an updater object also
 * refreshes the wrapper's positions and deltas. The tests therefore script, run a frame, and only
 * then read. Plain positions and deltas are fractions of the 1000 by 2000 screen, while the
 * members with Screen in their names are in pixels.
 */
#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "framework/core/input.hpp"

using Pointer = Tarnwick::Common::Runtime::Input;
using Engine::Vector2;

namespace {

// Fixes the screen size so that pixel positions convert to round fractions, and makes sure the
// updater exists before the first scripted frame.
class PointerInput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& settings = Engine::Player::Current().settings();
    settings.screenWidth = 1000;
    settings.screenHeight = 2000;
    Pointer::pointerPosition();  // first use creates the updater
  }
  // One frame with the pointer at these pixels, held or not.
  static void Frame(float x, float y, bool held) {
    // Position and button must both be set before RunFrame, or the change would only show in the
    // following frame.
    Engine::Input::SetMousePosition(Vector2(x, y));
    Engine::Input::SetMouseButton(0, held);
    Engine::Player::Current().RunFrame();
  }
  static void ExpectNoSwipe(const char* when) {
    EXPECT_FALSE(Pointer::HorizontalSwipe()) << when;
    EXPECT_FALSE(Pointer::VerticalSwipe()) << when;
    EXPECT_FALSE(Pointer::LeftSwipe()) << when;
    EXPECT_FALSE(Pointer::RightSwipe()) << when;
    EXPECT_FALSE(Pointer::UpSwipe()) << when;
    EXPECT_FALSE(Pointer::BottomSwipe()) << when;
  }
};

TEST_F(PointerInput, ScriptedSwipeToTheRight) {
  EXPECT_FLOAT_EQ(Pointer::swipeThreshold(), 0.01f);

  Frame(500, 1000, false);  // hovering first: the press itself moves nothing
  Frame(500, 1000, true);
  EXPECT_TRUE(Pointer::PointerPressed());
  EXPECT_TRUE(Pointer::PointerPressing());
  // 500 / 1000 and 1000 / 2000 both give 0.5, the centre of the screen, so the offset from the
  // centre is zero.
  EXPECT_EQ(Pointer::pointerPosition(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(Pointer::lastPointerSwipedPosition(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(Pointer::pointerOffsetFromCenter(), Vector2(0.f, 0.f));
  ExpectNoSwipe("on the press");

  // 0.02 of the screen's width in one held frame.
  Frame(520, 1000, true);
  EXPECT_FALSE(Pointer::PointerPressed());
  EXPECT_TRUE(Pointer::HorizontalSwipe());
  EXPECT_TRUE(Pointer::RightSwipe());
  EXPECT_FALSE(Pointer::LeftSwipe());
  EXPECT_FALSE(Pointer::VerticalSwipe());
  EXPECT_FALSE(Pointer::UpSwipe());
  EXPECT_FALSE(Pointer::BottomSwipe());
  EXPECT_NEAR(Pointer::pointerDelta().x, 0.02f, 1e-6f);
  EXPECT_NEAR(Pointer::pointerSwipeDelta().x, 0.02f, 1e-6f);
  EXPECT_EQ(Pointer::pointerScreenDelta(), Vector2(20.f, 0.f));
  EXPECT_EQ(Pointer::pointerSwipeScreenDelta(), Vector2(20.f, 0.f));
  EXPECT_EQ(Pointer::lastPointerSwipedScreenPosition(), Vector2(520.f, 1000.f));
  // The movement of 0.02 passes the default threshold of 0.01 but not 0.05.
  EXPECT_FALSE(Pointer::HorizontalSwipe(0.05f)) << "a larger threshold";
  EXPECT_TRUE(Pointer::HorizontalSwipe(-3.f)) << "the axis test clamps the threshold";

  // The pointer moves another 20 pixels in this frame, but it is no longer held, so no swipe is
  // reported and the swipe deltas drop to zero.
  Frame(540, 1000, false);
  EXPECT_TRUE(Pointer::PointerUp());
  ExpectNoSwipe("on the release");
  EXPECT_EQ(Pointer::pointerSwipeDelta(), Vector2(0.f));
  EXPECT_EQ(Pointer::pointerSwipeScreenDelta(), Vector2(0.f));
  EXPECT_FALSE(Pointer::pointerPressedLastFrame());
}

TEST_F(PointerInput, PressFrameSeesTheJumpFromThePreviousPosition) {
  // The updater has already run when the test reads: it set
  // pointerPressedLastFrame, and the delta is the jump from the origin.
  Frame(500, 1000, true);
  // From (0, 0) to (500, 1000) is 0.5 on both axes, far over the threshold. Positive y counts as
  // up.
  EXPECT_TRUE(Pointer::RightSwipe());
  EXPECT_TRUE(Pointer::UpSwipe());
}

TEST_F(PointerInput, DownwardAndLeftSwipes) {
  Frame(500, 1000, false);
  Frame(500, 1000, true);
  // The drop of 100 pixels is divided by the height of 2000, the 50 pixels across by the width of
  // 1000. The axes are judged separately, so one diagonal move is a left and a bottom swipe at
  // once.
  Frame(450, 900, true);  // -0.05 across, -0.05 up
  EXPECT_TRUE(Pointer::LeftSwipe());
  EXPECT_TRUE(Pointer::BottomSwipe());
  EXPECT_FALSE(Pointer::RightSwipe());
  EXPECT_FALSE(Pointer::UpSwipe());
  // The offset is scaled so that a screen edge is 1 away from the centre: (0.45 - 0.5) * 2 = -0.1.
  EXPECT_NEAR(Pointer::pointerOffsetFromCenter().x, -0.1f, 1e-6f);
  EXPECT_NEAR(Pointer::pointerOffsetFromCenter().y, -0.1f, 1e-6f);
}

TEST_F(PointerInput, StillPointerHasNoDeltaAndNoSwipe) {
  // The first frame may carry a jump from wherever the pointer was before. The repeated frames at
  // the same place bring the deltas to zero.
  Frame(300, 400, true);
  Frame(300, 400, true);
  Frame(300, 400, true);
  EXPECT_TRUE(Pointer::PointerPressing());
  EXPECT_EQ(Pointer::pointerDelta(), Vector2(0.f));
  EXPECT_EQ(Pointer::pointerSwipeDelta(), Vector2(0.f));
  EXPECT_EQ(Pointer::pointerScreenDelta(), Vector2(0.f));
  ExpectNoSwipe("held still");
}

TEST_F(PointerInput, PressAndMoveInOneFrameKeepsTheSwipeDeltas) {
  Frame(100, 100, true);
  Frame(150, 100, true);
  EXPECT_NEAR(Pointer::pointerSwipeDelta().x, 0.05f, 1e-6f);
  Frame(150, 100, false);
  EXPECT_EQ(Pointer::pointerSwipeDelta(), Vector2(0.f));
  Frame(800, 100, true);  // pressed again somewhere else
  EXPECT_EQ(Pointer::pointerSwipeDelta(), Vector2(0.f)) << "zero after the release until the next held frame";
  EXPECT_EQ(Pointer::lastPointerSwipedScreenPosition(), Vector2(800.f, 100.f));
  // The swipe is measured from the new press at 800, giving 10 / 1000 = 0.01. Measured from the
  // old position at 150 it would be 0.66.
  Frame(810, 100, true);
  EXPECT_NEAR(Pointer::pointerSwipeDelta().x, 0.01f, 1e-6f);
}

TEST_F(PointerInput, ConversionsAndTheUpdater) {
  EXPECT_EQ(Pointer::ScreenPointToViewport(Vector2(250, 500)), Vector2(0.25f, 0.25f));
  EXPECT_EQ(Pointer::ViewportPointToScreen(Vector2(0.5f, 0.1f)), Vector2(500.f, 200.f));
  Engine::Input::SetMousePosition(Vector2(10, 20));
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(Pointer::pointerScreenPosition(), Vector2(10.f, 20.f));
  // The updater has already stored this frame's position, so after RunFrame the last position
  // equals the current one.
  EXPECT_EQ(Pointer::lastPointerScreenPosition(), Vector2(10.f, 20.f));

  // The updater must exist once only, however often the wrapper is used, and live in the
  // persistent scene. Destroyed objects can still be in the world's list, so they are left out of
  // the count.
  int hosts = 0;
  for (const auto& object : Engine::World::Get().objects())
    if (object->name() == "input" && !object->destroyed()) {
      ++hosts;
      EXPECT_EQ(object->scene(), Engine::SceneManager::PersistentScene());
      // Pointer::Engine is a type nested in the wrapper, not the Engine namespace.
      EXPECT_NE(object->GetComponent<Pointer::Engine>(), nullptr);
    }
  EXPECT_EQ(hosts, 1);
}

TEST_F(PointerInput, KeysAreForwardedFrameByFrame) {
  using Engine::KeyCode;
  Engine::Input::SetKey(KeyCode::Escape, true);
  EXPECT_FALSE(Pointer::GetKey(KeyCode::Escape)) << "scripted for the next frame";
  Engine::Player::Current().RunFrame();
  EXPECT_TRUE(Pointer::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Pointer::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Pointer::GetKeyUp(KeyCode::Escape));
  Engine::Player::Current().RunFrame();
  EXPECT_FALSE(Pointer::GetKeyDown(KeyCode::Escape)) << "down only in its own frame";
  EXPECT_TRUE(Pointer::GetKey(KeyCode::Escape));
  // Releasing also waits for the next frame, in which GetKeyUp is true and GetKey already false.
  Engine::Input::SetKey(KeyCode::Escape, false);
  Engine::Player::Current().RunFrame();
  EXPECT_TRUE(Pointer::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Pointer::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Pointer::GetKey(KeyCode::Space));
}

// Needs no fixture, since it talks to Engine::Input directly and touch positions are compared as
// they were set.
TEST(EngineInput, TouchesAreScriptedPerFrame) {
  const Engine::Touch touches[] = {{0, Vector2(1, 2), Vector2(0.f), Engine::TouchPhase::Began},
                                   {1, Vector2(3, 4), Vector2(0.f), Engine::TouchPhase::Began},
                                   {2, Vector2(5, 6), Vector2(0.f), Engine::TouchPhase::Began}};
  Engine::Input::SetTouches(touches);
  EXPECT_EQ(Engine::Input::touchCount(), 0);
  Engine::Player::Current().RunFrame();
  ASSERT_EQ(Engine::Input::touchCount(), 3);
  EXPECT_EQ(Engine::Input::GetTouch(2).position, Vector2(5, 6));
  // With three touches the valid indices are 0 to 2.
  EXPECT_THROW(Engine::Input::GetTouch(3), Engine::ArgumentOutOfRangeError);
  Engine::Input::SetTouches({});
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(Engine::Input::touchCount(), 0);
  // Reading an unknown button gives false, whereas scripting one throws.
  EXPECT_FALSE(Engine::Input::GetMouseButton(7));
  EXPECT_THROW(Engine::Input::SetMouseButton(7, true), Engine::ArgumentOutOfRangeError);
}

}  // namespace
