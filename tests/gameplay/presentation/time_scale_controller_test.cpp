/*
 * Checks how the game's time scale is frozen, slowed and restored, and how character deaths set
 * off a slow motion. Lockers hold the scale at 0 and pause a running slow motion, while a curve
 * sampled over unscaled time drives the scale otherwise. Deaths travel through a static event to a
 * manager, which counts them and starts a slow motion on the chosen ones. The controller and the
 * engine's time scale are static as well, so state carries over from one step to the next, and
 * loops over cases put it back before each round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/tweening/tween_engines.hpp"
#include "engine/animation_curve.hpp"
#include "engine/asset.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "gameplay/presentation/kills_slowmo_manager.hpp"
#include "gameplay/presentation/time_scale_controller.hpp"

namespace {

using Game::Scripts::Runtime::Level::KillsSlowmoManager;
using Game::Scripts::Runtime::Level::SlowmoConfig;
using Game::Scripts::Runtime::Level::TimeScaleController;
namespace Tweening = Tarnwick::Tweening::Runtime;

class TimeScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Asset::CreateInstance<Tweening::TweeningProjectSettings>();
    Tweening::TweenEngines::InitRuntimeEngines();
  }
  // Frames of `unscaled` seconds each.
  static void Frames(int count, float unscaled) {
    // Passing the frame length directly lets each test choose steps that divide its slow motion
    // into easy fractions.
    for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(unscaled);
  }
  static float Scale() { return Engine::Time::timeScale(); }
};

// Each step adds or removes a locker (by letter) and names the time scale
// and pause state that follow.
struct LockerStep {
  char op;  // '+' add, '-' remove
  char locker;
  // Compared exactly: 0, 1 and the untouched 0.7 are stored values, not results of interpolation.
  float scale;
  bool paused;
};
struct LockerCase {
  std::string name;
  std::vector<LockerStep> steps;
};

// One character death, as a damagable character reports it.
void RaiseDeath() {
  // Listeners get a null character and an empty result, so they may count the death but cannot
  // look into it.
  Game::Scripts::Runtime::Characters::DamagableCharacter::sDied.Raise(nullptr, Game::Scripts::Runtime::Characters::DamageResult{});
}

// Lockers behave as a set and not as a counter: adding one twice needs a single removal, and
// removing one that is not held changes nothing. When the last one goes, the scale becomes 1.
TEST_F(TimeScaleTest, LockersFreezeTimeUntilTheLastHeldOneIsReleased) {
  const int lockers[3] = {};
  // A locker is identified by its address alone, so the letters map to array elements: 'A' to
  // index 0, 'C' to index 2.
  auto locker = [&](char c) -> const void* { return &lockers[c - 'A']; };
  const std::vector<LockerCase> cases = {
      {"two lockers, first released", {{'+', 'A', 0, true}, {'+', 'B', 0, true}, {'-', 'A', 0, true}, {'-', 'B', 1, false}}},
      {"the same locker twice, removed once", {{'+', 'A', 0, true}, {'+', 'A', 0, true}, {'-', 'A', 1, false}}},
      {"releasing one never held", {{'+', 'A', 0, true}, {'-', 'C', 0, true}, {'-', 'A', 1, false}}},
      {"releasing with nothing held", {{'-', 'A', 0.7f, false}, {'+', 'B', 0, true}, {'-', 'B', 1, false}}},
      {"released twice", {{'+', 'A', 0, true}, {'-', 'A', 1, false}, {'-', 'A', 1, false}}},
  };
  for (const auto& c : cases) {
    TimeScaleController::Reset();
    // 0.7 is a value the controller does not set in this test. It stays after a removal with
    // nothing held, which shows that such a call leaves the scale alone, and the 1 seen after a
    // real release shows that the earlier scale is not restored.
    Engine::Time::SetTimeScale(0.7f);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const LockerStep& s = c.steps[i];
      if (s.op == '+') TimeScaleController::AddTimeLocker(locker(s.locker));
      else TimeScaleController::RemoveTimeLocker(locker(s.locker));
      EXPECT_EQ(Scale(), s.scale) << c.name << ", step " << i;
      EXPECT_EQ(TimeScaleController::Paused(), s.paused) << c.name << ", step " << i;
    }
  }
}

TEST_F(TimeScaleTest, TheDefaultSlowMotionEasesFromStillToFullSpeedInHalfAnUnscaledSecond) {
  const SlowmoConfig config = SlowmoConfig::Default();
  EXPECT_EQ(config.duration, 0.5f);
  TimeScaleController::Start(config.duration, config.timescaleOverDuration);
  EXPECT_EQ(Scale(), 0.f) << "the first update runs at once, at progress 0";
  // Quarters of the duration: the smooth step 3t^2 - 2t^3.
  const float expected[] = {0.15625f, 0.5f, 0.84375f};
  // 0.125 s of 0.5 s is t = 0.25, giving 3 * 0.0625 - 2 * 0.015625 = 0.15625. The scale starts at
  // 0, so a tween running on scaled time would not get past its first value.
  for (float value : expected) {
    Frames(1, 0.125f);
    EXPECT_NEAR(Scale(), value, 1e-4f);
  }
  Frames(1, 0.125f);
  EXPECT_EQ(Scale(), 1.f) << "completion sets full speed";
  Frames(3, 0.125f);
  EXPECT_EQ(Scale(), 1.f);
}

TEST_F(TimeScaleTest, ASlowMotionPausedByALockerGoesOnFromWhereItStood) {
  const auto linear = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  // With a straight curve over one second the scale equals the seconds elapsed, so four frames of
  // 0.1 s give 0.4.
  TimeScaleController::Start(1.f, linear);
  Frames(4, 0.1f);
  EXPECT_NEAR(Scale(), 0.4f, 1e-4f);
  int ad = 0;
  TimeScaleController::AddTimeLocker(&ad);
  EXPECT_EQ(Scale(), 0.f);
  Frames(5, 0.1f);
  EXPECT_EQ(Scale(), 0.f) << "the paused tween leaves the time scale alone";
  // A flat curve at 0.9 would be easy to spot if this request were kept and played after the
  // release.
  TimeScaleController::Start(1.f, Engine::AnimationCurve::Linear(0.f, 0.9f, 1.f, 0.9f));
  EXPECT_EQ(Scale(), 0.f) << "a slow motion asked for while paused is dropped";
  // Releasing sets the scale to 1 at once; the resumed slow motion takes it over again on the next
  // frame, at 0.4 + 0.1 = 0.5.
  TimeScaleController::RemoveTimeLocker(&ad);
  EXPECT_EQ(Scale(), 1.f);
  Frames(1, 0.1f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-4f) << "continues from 0.4, not from 0 and not from 0.9";
}

TEST_F(TimeScaleTest, StopKeepsTheCurrentScaleAndANewStartBeginsAtProgressZero) {
  const auto linear = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  TimeScaleController::Start(1.f, linear);
  Frames(3, 0.1f);
  // Started while the first is still running at 0.3, so it has to replace that one. The 0.2 after
  // two more frames is the new run's own progress.
  TimeScaleController::Start(1.f, linear);
  EXPECT_EQ(Scale(), 0.f) << "restarted from progress 0";
  Frames(2, 0.1f);
  EXPECT_NEAR(Scale(), 0.2f, 1e-4f);
  TimeScaleController::Stop();
  // Two seconds, twice the duration, so a run that was still alive would have completed and set
  // the scale to 1.
  Frames(20, 0.1f);
  EXPECT_NEAR(Scale(), 0.2f, 1e-4f) << "no completion after a stop";
}

// N against the deaths (1-based) that start a slow motion among the first 9.
struct KillsCase {
  int everyN;
  std::vector<int> starting;
};

TEST_F(TimeScaleTest, EveryNthDeathStartsASlowMotion) {
  // The sign of N is ignored, so -2 acts like 2, and 0 turns the feature off. The lowest int has
  // no positive counterpart and is expected to start nothing; it is written as a subtraction
  // because its digits alone do not fit an int.
  const std::vector<KillsCase> cases = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {3, {3, 6, 9}},
      {-2, {2, 4, 6, 8}},
      {0, {}},
      {-2147483647 - 1, {}},
  };
  // A constant curve marks a started slow motion.
  const auto marker = Engine::AnimationCurve::Linear(0.f, 0.25f, 1.f, 0.25f);
  for (const auto& c : cases) {
    auto* manager = Engine::SceneObject::Create("Kills")->AddComponent<KillsSlowmoManager>();
    manager->_triggerSlowmoEachNKills = c.everyN;
    manager->_killSlowmoConfig.timescaleOverDuration = marker;
    std::vector<int> starting;
    for (int death = 1; death <= 9; ++death) {
      // Clears what the previous death left, so a scale of 0.25 after the next one can only come
      // from that death.
      TimeScaleController::Stop();
      Engine::Time::SetTimeScale(1.f);
      RaiseDeath();
      // No frame is needed, as a slow motion applies its first value on starting, and the exact
      // comparison works because the curve is flat.
      if (Scale() == 0.25f) starting.push_back(death);
    }
    EXPECT_EQ(starting, c.starting) << "N = " << c.everyN;
    EXPECT_EQ(manager->killsCount(), 9);
    // Destroyed and given a frame to go, so this manager does not hear the deaths of the next
    // case.
    Engine::Destroy(manager->gameObject());
    Frames(1, 0.01f);
  }
}

// With N = 2 the second death falls into the pause. It counts, but its slow motion is lost and not
// postponed, so the third death starts nothing and the fourth does.
TEST_F(TimeScaleTest, DeathsDuringAPauseStillCountAndADisabledManagerHearsNone) {
  auto* manager = Engine::SceneObject::Create("Kills")->AddComponent<KillsSlowmoManager>();
  manager->_triggerSlowmoEachNKills = 2;
  manager->_killSlowmoConfig.timescaleOverDuration = Engine::AnimationCurve::Linear(0.f, 0.25f, 1.f, 0.25f);
  int menu = 0;
  RaiseDeath();
  TimeScaleController::AddTimeLocker(&menu);
  RaiseDeath();  // the 2nd: its slow motion is dropped
  EXPECT_EQ(Scale(), 0.f);
  TimeScaleController::RemoveTimeLocker(&menu);
  EXPECT_EQ(Scale(), 1.f);
  RaiseDeath();
  EXPECT_EQ(Scale(), 1.f);
  RaiseDeath();
  EXPECT_EQ(Scale(), 0.25f) << "the 4th death";
  EXPECT_EQ(manager->killsCount(), 4);

  manager->SetEnabled(false);
  RaiseDeath();
  EXPECT_EQ(manager->killsCount(), 4);
  manager->SetEnabled(true);
  RaiseDeath();
  // A leftover subscription from before the disabling would count this death twice and give 6.
  EXPECT_EQ(manager->killsCount(), 5) << "one subscription after enabling again";
}

}  // namespace
