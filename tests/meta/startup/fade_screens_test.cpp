// The transition screen's covering and uncovering steps in real time, a Hide
// that interrupts a Show, effects without a length, and the plain fade
// screen that snaps with the level events.
#include "meta/startup/fade_screens.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/meta/startup/startup_support.hpp"

using namespace StartupTests;
using Game::Scripts::Runtime::FadeScreen;

namespace {

// One frame at 60 per second. The frame counts below come from it: 0.5 s is 30 frames and 0.25 s
// is 15.
constexpr float Step = 1.f / 60.f;

using TransitionScreenTest = StartupTest;

TEST_F(TransitionScreenTest, ShowCoversThenBringsTheIndicatorInAndHideMirrorsIt) {
  // The effects take 0.5 s each way and the loading indicator's fade 0.25 s.
  TransitionRig rig = MakeTransition(0.5f, 0.25f);
  EXPECT_FALSE(rig.Active()) << "hidden once created";
  EXPECT_FALSE(rig.canvas->enabled());
  EXPECT_EQ(rig.LoadingAlpha(), 0.f) << "the indicator is taken out at once";
  // The effect runs in real time: a paused game still sees it.
  Engine::Time::SetTimeScale(0.f);

  int shown = 0;
  rig.screen->Show([&] { ++shown; });
  EXPECT_TRUE(rig.Active());
  EXPECT_TRUE(rig.canvas->enabled());
  EXPECT_TRUE(rig.image->activeSelf());
  EXPECT_FALSE(rig.loading->activeSelf());
  EXPECT_EQ(rig.animator->Profile(), rig.show);
  EXPECT_EQ(rig.animator->Progress(), 0.f);

  Engine::Player::Current().RunFrames(15);
  // Fifteen frames are half of the effect; the margin is the progress made in two frames, about
  // 0.067.
  EXPECT_NEAR(rig.animator->Progress(), 0.5f, 2 * Step / 0.5f);
  // Counts on from the fifteen frames already run, so about fifteen more make up the half second.
  const int covered = FramesUntil([&] { return rig.loading->activeSelf(); });
  EXPECT_NEAR(covered, 15, 2) << "the cover takes the profile's half second";
  EXPECT_FALSE(rig.image->activeSelf());
  EXPECT_EQ(shown, 0) << "not before the indicator is in";
  EXPECT_NEAR(FramesUntil([&] { return shown > 0; }), 15, 2);
  EXPECT_EQ(rig.LoadingAlpha(), 1.f);
  // Extra frames after the completion, to catch a callback that would run a second time.
  Engine::Player::Current().RunFrames(30);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(rig.Active()) << "covered until told to hide";

  int hidden = 0;
  rig.screen->Hide([&] { ++hidden; });
  EXPECT_NEAR(FramesUntil([&] { return !rig.loading->activeSelf(); }), 15, 2) << "the indicator goes out first";
  EXPECT_EQ(rig.LoadingAlpha(), 0.f);
  EXPECT_TRUE(rig.image->activeSelf());
  EXPECT_EQ(rig.animator->Profile(), rig.hide);
  // The indicator's 15 frames are over, and this is the full 30 of the uncovering effect.
  EXPECT_NEAR(FramesUntil([&] { return hidden > 0; }), 30, 2);
  EXPECT_FALSE(rig.Active());
  EXPECT_FALSE(rig.canvas->enabled());
  EXPECT_EQ(rig.animator->Progress(), 1.f);
  Engine::Player::Current().RunFrames(30);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(shown, 1);
}

TEST_F(TransitionScreenTest, AHideRightAfterAShowDropsTheShowsCompletion) {
  TransitionRig rig = MakeTransition(0.5f, 0.25f);
  int shown = 0, hidden = 0;
  rig.screen->Show([&] { ++shown; });
  // Five of the cover's 30 frames, so neither the effect nor the indicator has finished.
  Engine::Player::Current().RunFrames(5);
  rig.screen->Hide([&] { ++hidden; });
  // A negative count means that the limit of 120 frames ran out, and the rest of the test would
  // then say nothing.
  ASSERT_GE(FramesUntil([&] { return hidden > 0; }, 120), 0);
  // A whole Show takes 0.75 s, or 45 frames, so a forgotten completion would have arrived within
  // these 60.
  Engine::Player::Current().RunFrames(60);
  EXPECT_EQ(shown, 0) << "the cover was stopped without its completion";
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(rig.animator->Profile(), rig.hide) << "the uncovering effect played";
  EXPECT_FALSE(rig.Active());
  EXPECT_EQ(rig.LoadingAlpha(), 0.f);
}

TEST_F(TransitionScreenTest, EffectsWithoutALengthEndAtOnceInsteadOfHanging) {
  for (const float seconds : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(seconds);
    TransitionRig rig = MakeTransition(0.5f, 0.25f);
    rig.show->duration = seconds;
    rig.hide->duration = seconds;
    // Without the indicator's tweens only the effect's length could cause a wait. No frame runs in
    // this loop, so each completion must come inside the call itself.
    rig.screen->_enableLoading = nullptr;
    rig.screen->_disableLoading = nullptr;
    int shown = 0, hidden = 0;
    rig.screen->Show([&] { ++shown; });
    EXPECT_EQ(shown, 1);
    // With no tween to bring it in, the indicator must still be switched on.
    EXPECT_TRUE(rig.loading->activeSelf());
    rig.screen->Hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(rig.Active());
  }
  // A loading tween of no length would never complete either.
  TransitionRig rig = MakeTransition(0.1f, 0.f);
  int shown = 0;
  rig.screen->Show([&] { ++shown; });
  // The cover takes 0.1 s, about six frames, so thirty are ample unless the tween of zero length
  // never ends.
  EXPECT_GE(FramesUntil([&] { return shown > 0; }, 30), 0);
}

// --- the plain fade screen --------------------------------------------------------------------

using FadeScreenTest = StartupTest;

TEST_F(FadeScreenTest, SnapsCoveredAtAReloadRequestAndUncoveredAtTheLevelsLoad) {
  StartUp();
  auto* object = Persistent("Fade");
  // Inactive until both runners are assigned, so the screen does not start following the levels
  // half set up.
  object->SetActive(false);
  auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
  group->alpha = 0.f;
  auto* fade = object->AddComponent<FadeScreen>();
  // The runners take 0.3 s, yet the alpha is expected at its end value with no frame in between,
  // which is how the test tells a snap from a fade.
  fade->_fadeIn = AlphaRunner(object, group, 1.f, 0.3f, false);
  fade->_fadeOut = AlphaRunner(object, group, 0.f, 0.3f, false);
  object->SetActive(true);

  std::vector<std::string> seen;
  // Each note pairs the event with the alpha at that moment, so one list checks both the order and
  // the cover. to_string prints six decimals, so a fade still under way would show.
  const auto note = [&](const char* what) { seen.push_back(std::string(what) + " " + std::to_string(group->alpha)); };
  Manager::Level().BeforeLoad.Add([&](Manager*, SceneHandle*) { note("BeforeLoad"); });
  Manager::Level().AfterLoad.Add([&](Manager*, SceneHandle*, Engine::Scene) { note("AfterLoad"); });
  Manager::TryReloadLevel();
  // Noted before any frame runs, and it comes first in the list: the request covers the screen at
  // once, while the level events follow during Settle.
  note("requested");
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"requested 1.000000", "BeforeLoad 1.000000", "AfterLoad 0.000000"}));

  // Disabled, it no longer follows the levels.
  fade->SetEnabled(false);
  seen.clear();
  Manager::TryReloadLevel();
  Settle();
  // The alpha stays at the 0 left by the first load, although the same events still arrive.
  EXPECT_EQ(seen, (std::vector<std::string>{"BeforeLoad 0.000000", "AfterLoad 0.000000"}));
}

}  // namespace
