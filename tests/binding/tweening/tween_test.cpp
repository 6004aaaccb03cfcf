/*
 * Checks single tweens by calling Update by hand, so the test controls deltas, passes and callback
 * order; only the test of refused pushes needs an engine. RecordingModule and RecordEvents can
 * write into one vector, so the expected logs fix the order of value updates and events relative
 * to each other. A module logs "activate" as soon as it is added, which is why many tests clear
 * the log between setup and the part they check. Within an Update the logs show values applied
 * first, then Updated, then Completed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/log.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;
using Log = std::vector<std::string>;

TEST(Tween, DelayIsWaitedOutAndItsOvershootCountsAgain) {
  Log log;
  auto tween = MakeTween(1.f, 0.5f);
  tween->AddModule(RecordingModule::Get(&log));
  RecordEvents(*tween, log);
  log.clear();

  // The waits add up to 0.2, 0.4 and 0.6 s against a delay of 0.5 s, so the third call starts the
  // tween. Its whole delta then counts as tween time, not just the part past the delay.
  tween->Update(0.2f, 0.2f);
  tween->Update(0.2f, 0.2f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tween->Time(), 0.f);

  tween->Update(0.2f, 0.2f);
  EXPECT_EQ(log, (Log{"Started", "update 0.2", "Updated"}));
  EXPECT_FLOAT_EQ(tween->Time(), 0.2f);  // not 0.1
}

TEST(Tween, ModulesCaptureStartValuesWhenAddedAndTheDelayDoesNotWait) {
  Log log;
  auto tween = MakeTween(1.f, 2.f);
  tween->AddModule(RecordingModule::Get(&log));
  // Activation happens inside AddModule, before any Update and with the 2 s delay still ahead.
  EXPECT_EQ(log, (Log{"activate"}));
  EXPECT_EQ(tween->moduleCount(), 1u);
}

TEST(Tween, ALargeDeltaEndsOnlyTheCurrentPass) {
  Log log;
  auto tween = MakeTween(1.f, 0.f, 3, LoopType::Repeat);
  tween->AddModule(RecordingModule::Get(&log));
  RecordEvents(*tween, log);
  log.clear();

  tween->Update(5.f, 5.f);
  // The 5 s would cover all three passes, but the 4 s beyond the first are dropped and time
  // restarts at 0. The end value is applied before "loop", the new start value after NewLoop.
  EXPECT_EQ(log, (Log{"Started", "update 1", "loop", "NewLoop", "update 0", "Updated"}));
  // Passes are counted from 1, so 2 means that the second one is running.
  EXPECT_EQ(tween->currentLoopCount(), 2);
  EXPECT_EQ(tween->Time(), 0.f);
  EXPECT_FALSE(tween->Stopped());

  // Ends the second pass, so that the next call finds no pass left to start.
  tween->Update(5.f, 5.f);
  log.clear();
  tween->Update(5.f, 5.f);  // the third and last pass
  EXPECT_EQ(log, (Log{"update 1", "loop", "update 1", "Updated", "Completed"}));
  EXPECT_TRUE(tween->Stopped());
  EXPECT_TRUE(tween->IsCompleted());
  EXPECT_GE(tween->Time(), tween->Duration);  // not reset at the end
}

TEST(Tween, PingPongRunsBackwardsOnItsSecondPass) {
  Log log;
  auto tween = MakeTween(1.f, 0.f, 2, LoopType::PingPong);
  tween->AddModule(RecordingModule::Get(&log));
  RecordEvents(*tween, log);
  log.clear();

  for (int i = 0; i < 4; ++i) tween->Update(0.5f, 0.5f);
  // The flip sets time back to 0 and turns the direction, so raw 0 now maps to 1 - 0 = 1. That is
  // why "update 1" appears on both sides of NewLoop.
  EXPECT_EQ(log, (Log{"Started", "update 0.5", "Updated",                          //
                      "update 1", "loop", "NewLoop", "update 1", "Updated",         // the flip
                      "update 0.5", "Updated",                                      //
                      "update 0", "loop", "update 0", "Updated", "Completed"}));    // ends on the start value
  EXPECT_EQ(tween->Direction(), -1);
}

TEST(Tween, BackwardPassesRunTheSameEaseInReverse) {
  auto tween = MakeTween(1.f, 0.f, 2, LoopType::PingPong, &Easing::Quadratic::In);
  tween->Update(1.f, 1.f);  // first pass ends
  tween->Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(tween->RawProgress(), 0.25f);
  // Running backwards, the ease is given 1 - 0.25 = 0.75 and returns 0.5625. Reversing the eased
  // value instead would give 1 - 0.0625 = 0.9375.
  EXPECT_FLOAT_EQ(tween->Progress(), Easing::Quadratic::In(0.75f));  // not 1 - Ease(0.25)
}

TEST(Tween, RelativeModulesRecaptureAtEachPassEndExceptOnPingPongAndTheLastPass) {
  struct Case {
    LoopType loopType;
    // Includes the activation made by AddModule.
    int expectedActivations;
  };
  for (const Case c : {Case{LoopType::Repeat, 3}, Case{LoopType::PingPong, 1}}) {
    Log log;
    auto tween = MakeTween(1.f, 0.f, 3, c.loopType);
    auto* relative = RecordingModule::Get(&log, true);
    auto* absolute = RecordingModule::Get(&log, false);
    tween->AddModule(relative);
    tween->AddModule(absolute);
    // Each update ends one pass. Repeat recaptures after the first and second, which with the
    // activation on adding makes 3; PingPong travels back over the same values and keeps its first
    // capture.
    for (int i = 0; i < 3; ++i) tween->Update(1.f, 1.f);
    EXPECT_TRUE(tween->Stopped());
    // The module pointers are still good here because the tween is alive and holds them; its
    // destruction returns them to the pool.
    EXPECT_EQ(relative->activations, c.expectedActivations) << static_cast<int>(c.loopType);
    EXPECT_EQ(absolute->activations, 1);
  }
}

TEST(Tween, ZeroDurationNeverEndsAPass) {
  Log log;
  // The shifted ease tells an eased zero, 0.25, from a raw 0.
  auto tween = MakeTween(0.f, 0.f, 1, LoopType::None, [](float k) { return k + 0.25f; });
  tween->AddModule(RecordingModule::Get(&log));
  RecordEvents(*tween, log);
  log.clear();

  tween->Update(10.f, 10.f);
  tween->Update(10.f, 10.f);
  // Even Complete only applies the value again: raw progress stays at 0 with a zero duration, so
  // neither "loop" nor "Completed" is logged.
  tween->Complete();
  EXPECT_EQ(log, (Log{"Started", "update 0.25", "Updated", "update 0.25", "Updated", "update 0.25", "Updated"}));
  EXPECT_EQ(tween->RawProgress(), 0.f);
  EXPECT_FALSE(tween->IsCompleted());
  EXPECT_FALSE(tween->Stopped());
}

TEST(Tween, StopFromAnUpdatedSubscriberOnTheFinishingUpdateCompletesOnce) {
  auto tween = MakeTween(1.f);
  int completed = 0;
  tween->Updated().Add([&](ITween& t) {
    // Updated is raised before Completed, so on the finishing update this Stop raises Completed
    // itself. The update still in progress must then not raise it a second time.
    if (static_cast<Tween&>(t).RawProgress() >= 1.f) t.Stop(true);
  });
  tween->Completed().Add([&](ITween&) { ++completed; });
  tween->Update(1.f, 1.f);
  EXPECT_EQ(completed, 1);
}

// The update's completion answer follows the clock a callback moved.
TEST(Tween, UpdateAnswersCompletionAfterItsCallbacksMovedTheClock) {
  struct Case {
    float delta;
    float timeSetByCallback;
    bool completed;
  };
  // The delta alone takes the 1 s tween only halfway. Moving the time to 1 in the callback
  // completes it; 0.25 or an unchanged 0.5 does not.
  for (const Case c : {Case{0.5f, 1.f, true}, Case{0.5f, 0.25f, false}, Case{0.5f, 0.5f, false}}) {
    auto tween = MakeTween(1.f, 0.f, 1, LoopType::None);
    tween->Updated().Add([&](ITween& t) { static_cast<Tween&>(t).SetTime(c.timeSetByCallback); });
    EXPECT_EQ(tween->UpdateAndCheckCompleted(c.delta, c.delta), c.completed) << c.timeSetByCallback;
    EXPECT_EQ(tween->IsCompleted(), c.completed);
  }
  auto untouched = MakeTween(1.f);
  EXPECT_FALSE(untouched->UpdateAndCheckCompleted(0.5f, 0.5f));
  EXPECT_TRUE(untouched->UpdateAndCheckCompleted(0.5f, 0.5f));
  // Time 0 is numerically past a duration of -1, yet it does not count as completed.
  EXPECT_FALSE(MakeTween(-1.f)->IsCompleted());  // time 0
}

TEST(Tween, ResetValuesAppliesRawZeroWithoutMovingTime) {
  Log log;
  auto tween = MakeTween(1.f, 0.f, 1, LoopType::None, [](float k) { return k + 0.25f; });
  tween->AddModule(RecordingModule::Get(&log));
  tween->Update(0.5f, 0.5f);
  log.clear();
  // The reset bypasses the ease, hence "update 0" and not "update 0.25".
  tween->ResetValues();
  EXPECT_EQ(log, (Log{"update 0"}));
  EXPECT_EQ(tween->Time(), 0.5f);
  // A zero delta applies the current time again: 0.5 + 0.25 = 0.75, so the reset left the clock
  // alone.
  tween->Update(0.f, 0.f);
  EXPECT_EQ(log.back(), "update 0.75");
}

TEST(Tween, LoopCountsAtCreation) {
  struct Case {
    int given;
    int stored;
  };
  // Negative counts are stored as the largest int, which serves as unbounded; 0 and positive
  // counts are kept as given.
  for (const Case c : {Case{-1, 2147483647}, Case{-100, 2147483647}, Case{2147483647, 2147483647}, Case{0, 0},
                       Case{5, 5}}) {
    EXPECT_EQ(MakeTween(1.f, 0.f, c.given, LoopType::Repeat)->maxLoopCount(), c.stored) << c.given;
  }
  // A count of 0 runs one pass.
  auto once = MakeTween(1.f, 0.f, 0, LoopType::Repeat);
  once->Update(1.f, 1.f);
  EXPECT_TRUE(once->Stopped());
  // Unbounded keeps looping.
  auto unbounded = MakeTween(1.f, 0.f, -1, LoopType::Repeat);
  // The count starts at 1 and rises with each ended pass, so 50 passes leave it at 51.
  for (int i = 0; i < 50; ++i) unbounded->Update(1.f, 1.f);
  EXPECT_FALSE(unbounded->Stopped());
  EXPECT_EQ(unbounded->currentLoopCount(), 51);
}

TEST(Tween, CompleteEndsTheCurrentPassOnly) {
  {  // passes left: the next one starts
    Log log;
    auto tween = MakeTween(1.f, 0.f, 3, LoopType::Repeat);
    RecordEvents(*tween, log);
    tween->Update(0.25f, 0.25f);
    log.clear();
    // Two passes remain, so no Completed is raised. With no module attached, only the events are
    // logged.
    tween->Complete();
    EXPECT_EQ(log, (Log{"NewLoop", "Updated"}));
    EXPECT_FALSE(tween->Stopped());
    EXPECT_EQ(tween->currentLoopCount(), 2);
  }
  {  // still in its delay: Started first, then the end value and Completed
    Log log;
    auto tween = MakeTween(2.f, 5.f);
    tween->AddModule(RecordingModule::Get(&log));
    RecordEvents(*tween, log);
    log.clear();
    // Complete skips the 5 s delay but still raises Started, so subscribers see a start before the
    // end.
    tween->Complete();
    EXPECT_EQ(log, (Log{"Started", "update 1", "loop", "update 1", "Updated", "Completed"}));
    EXPECT_TRUE(tween->Stopped());
  }
  {  // stopped: nothing is raised
    Log log;
    auto tween = MakeTween(1.f);
    RecordEvents(*tween, log);
    // Stop without an argument is silent; otherwise "Completed" would be in the log below.
    tween->Stop();
    tween->Complete();
    EXPECT_TRUE(log.empty());
  }
}

TEST(Tween, PauseAndStopRaiseOnlyOnChange) {
  Log log;
  auto tween = MakeTween(1.f);
  RecordEvents(*tween, log);
  // Four pause calls give two events, because the first and third ask for the state the tween is
  // already in.
  tween->SetPause(false);
  tween->SetPause(true);
  tween->SetPause(true);
  tween->SetPause(false);
  tween->Stop(false);
  // The first stop was silent, and a later Stop(true) does not make up for the Completed it left
  // out.
  tween->Stop(true);  // already stopped
  tween->Update(1.f, 1.f);
  EXPECT_EQ(log, (Log{"Paused", "Resumed"}));

  auto other = MakeTween(1.f);
  RecordEvents(*other, log);
  log.clear();
  // Completed is raised even though this tween was never updated, and no Started comes before it.
  other->Stop(true);
  EXPECT_EQ(log, (Log{"Completed"}));
}

TEST(Tween, IgnoreTimescalePicksTheUnscaledDelta) {
  auto scaled = MakeTween(10.f);
  auto unscaled = MakeTween(10.f, 0.f, 1, LoopType::None, &Easing::Linear, true);
  // The first argument is the scaled delta, the second the unscaled one.
  scaled->Update(0.5f, 2.f);
  unscaled->Update(0.5f, 2.f);
  EXPECT_EQ(scaled->Time(), 0.5f);
  EXPECT_EQ(unscaled->Time(), 2.f);
}

TEST(Tween, DerivedProgressValues) {
  auto tween = MakeTween(2.f, 0.5f, 3, LoopType::Repeat);
  // The delay counts once and the loops multiply only the duration: 0.5 + 3 * 2 = 6.5. With
  // LoopType::None the count of 3 is ignored, giving 0.5 + 2 = 2.5.
  EXPECT_FLOAT_EQ(tween->MaxDuration(), 6.5f);
  EXPECT_FLOAT_EQ(MakeTween(2.f, 0.5f, 3, LoopType::None)->MaxDuration(), 2.5f);
  // Raw progress is clamped to 0..1: -1 / 2 gives 0 and 3 / 2 gives 1.
  tween->SetTime(-1.f);
  EXPECT_EQ(tween->RawProgress(), 0.f);
  tween->SetTime(3.f);
  EXPECT_EQ(tween->RawProgress(), 1.f);
  EXPECT_TRUE(tween->IsCompleted());

  // Overshooting eases are not clamped while a pass runs.
  auto back = MakeTween(1.f, 0.f, 1, LoopType::None, &Easing::Back::Out);
  back->SetTime(0.6f);
  EXPECT_GT(back->Progress(), 1.f);
}

TEST(Tween, DisposeReleasesModulesOnceAndLogsASecondCall) {
  Log log;
  auto tween = MakeTween(1.f);
  tween->AddModule(RecordingModule::Get(&log));
  tween->AddModule(RecordingModule::Get(&log));
  const int before = RecordingModule::Pool().CountInactive();
  tween->Dispose();
  EXPECT_EQ(RecordingModule::Pool().CountInactive(), before + 2);

  Engine::LogCapture capture;
  tween->Dispose();
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].message, "Tween.Dispose() called multiple times");
  EXPECT_EQ(capture.entries()[0].level, Engine::LogLevel::Error);
  // The second call returns nothing more to the pool; a module put back twice could end up with
  // two users.
  EXPECT_EQ(RecordingModule::Pool().CountInactive(), before + 2);

  // A released tween has nothing left to drive.
  log.clear();
  tween->Update(1.f, 1.f);
  tween->ResetValues();
  EXPECT_TRUE(log.empty());
}

TEST(Tween, DestroyingAnUndisposedTweenReleasesItsModulesSilently) {
  Engine::LogCapture capture;
  int before = 0;
  {
    auto tween = MakeTween(1.f);
    tween->AddModule(RecordingModule::Get(nullptr));
    // Counted while the tween still owns the module. Leaving the scope destroys the tween, and
    // unlike a second Dispose this logs nothing.
    before = RecordingModule::Pool().CountInactive();
  }
  EXPECT_EQ(RecordingModule::Pool().CountInactive(), before + 1);
  EXPECT_TRUE(capture.entries().empty());
}

TEST_F(TweenEngineTest, AddingAModuleOrPushingAfterThePushIsRefused) {
  // Push needs an engine to register with, so this test uses the fixture.
  CreateEngines();
  Log log;
  auto tween = MakeTween(1.f);
  tween->Push(UpdateType::Update);
  EXPECT_TRUE(tween->Pushed());

  Engine::LogCapture capture;
  auto* module = RecordingModule::Get(&log);
  tween->AddModule(module);
  EXPECT_TRUE(capture.Contains("TWEENING: Cannot AddModule module if Tween already pushed.", Engine::LogLevel::Error));
  EXPECT_EQ(tween->moduleCount(), 0u);
  EXPECT_TRUE(log.empty());  // not activated
  module->Dispose();         // still the caller's

  // A second push is logged, not thrown, and the engine keeps a single entry for the tween.
  tween->Push(UpdateType::Update);
  EXPECT_TRUE(capture.Contains("TWEENING: Tween already pushed.", Engine::LogLevel::Error));
  EXPECT_EQ(TweenEngines::GetEngine(UpdateType::Update).RunningCount(), 1);
}

TEST(Tween, CreateFromData) {
  BaseTweenData data = BaseTweenData::Default();
  data.delay = 0.25f;
  data.duration = 2.f;
  data.ease = EaseAggregator(1);  // Quadratic.In
  data.loopType = LoopType::PingPong;
  data.maxLoopsCount = 4;
  data.ignoreTimescale = true;
  auto tween = Tween::Create(data).GetValue();
  EXPECT_EQ(tween->delay(), 0.25f);
  EXPECT_EQ(tween->Duration, 2.f);
  EXPECT_EQ(tween->loopType(), LoopType::PingPong);
  EXPECT_EQ(tween->maxLoopCount(), 4);
  EXPECT_TRUE(tween->ignoreTimescale());
  // 1 s of 2 s is raw 0.5, which the quadratic ease turns into 0.25.
  tween->SetTime(1.f);
  EXPECT_FLOAT_EQ(tween->Progress(), 0.25f);

  auto plain = Tween::Create(1.5f, 0.5f).GetValue();
  EXPECT_EQ(plain->delay(), 0.5f);
  EXPECT_EQ(plain->loopType(), LoopType::None);
  // Without a given count the unbounded maximum is stored, although LoopType::None has just one
  // pass.
  EXPECT_EQ(plain->maxLoopCount(), 2147483647);
  plain->SetTime(0.75f);
  // 0.75 / 1.5 = 0.5 comes back unchanged, as expected of a linear default ease.
  EXPECT_FLOAT_EQ(plain->Progress(), 0.5f);
}
