/*
 * Checks what a tween handle passes on to its tween and how long it keeps that tween alive. Before
 * a push the handle owns the tween, and afterwards it merely observes it while the engine keeps
 * it. The IfAlive calls are silent on a handle without a tween, where the plain ones throw. Tests
 * of settings and callbacks take the tween from GetValue and call Update with chosen deltas, while
 * those on pushing use the fixture's engines and run frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_sequence.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;
using Log = std::vector<std::string>;

namespace {
// A frame lasts a quarter second, so the 0.5 s tween below needs two of them.
void Frame() { Engine::Player::Current().RunFrame(0.25f); }
}  // namespace

TEST(TweenHandle, EmptyHandlesDoNothingIfAliveAndRefuseTheRest) {
  // Both handle kinds are tested through their common base. They are raw allocations, and the
  // EXPECT macros do not leave the loop on failure, so each round reaches its delete.
  for (ITweenHandleBase* handle :
       std::initializer_list<ITweenHandleBase*>{new TweenHandle(TweenHandle::Empty()), new TweenSequenceHandle()}) {
    EXPECT_FALSE(handle->IsAlive());
    EXPECT_EQ(handle->Value(), nullptr);
    handle->StopIfAlive(true);
    handle->SetPauseIfAlive(true);
    handle->ResetValuesIfAlive();
    handle->CompleteIfAlive();
    handle->AddOnStartIfAlive([](ITween&) {});
    handle->AddOnCompleteIfAlive([](ITween&) {});
    handle->AddOnUpdateIfAlive([](ITween&) {});
    EXPECT_THROW(handle->Push(), Engine::NullReferenceError);
    delete handle;
  }
  TweenHandle empty;
  EXPECT_THROW(empty.SetLoopType(LoopType::Repeat), Engine::NullReferenceError);
  EXPECT_THROW(empty.AddOnComplete([] {}), Engine::NullReferenceError);
  // A different error from the calls above: what is missing here is the strong reference to give
  // up, the same error a second push raises.
  EXPECT_THROW(empty.DisposeStrongReference(), Engine::InvalidOperationError);
}

TEST(TweenHandle, AnUnpushedTweenIsHeldStronglyAndCanBeCompleted) {
  int completed = 0;
  auto handle = Tween::Create(2.f).AddOnComplete([&] { ++completed; });
  EXPECT_TRUE(handle.IsAlive());
  EXPECT_TRUE(handle.strongReferenceExist());
  // Completing needs no engine: the handle still owns the tween and acts on it directly.
  handle.CompleteIfAlive();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(handle.GetValue()->Stopped());
}

TEST(TweenHandle, FluentSettingsReachTheTween) {
  Log log;
  auto handle = Tween::Create(1.f)
                    .SetEase(EaseAggregator(4))
                    .SetLoopType(LoopType::PingPong)
                    .SetIgnoreTimescale(true)
                    .SetMaxLoopCount(2)
                    .AddModule(RecordingModule::Get(&log));
  auto tween = handle.GetValue();
  EXPECT_EQ(tween->loopType(), LoopType::PingPong);
  EXPECT_TRUE(tween->ignoreTimescale());
  EXPECT_EQ(tween->maxLoopCount(), 2);
  EXPECT_EQ(tween->moduleCount(), 1u);
  tween->SetTime(0.5f);
  EXPECT_FLOAT_EQ(tween->Progress(), 0.125f);  // Cubic.In
  // Replacing the ease changes Progress without an update in between. At time 0.5 the cubic gives
  // 0.5^3 = 0.125 and the quadratic 0.5^2 = 0.25.
  handle.SetEase(&Easing::Quadratic::In);
  EXPECT_FLOAT_EQ(tween->Progress(), 0.25f);
}

TEST(TweenHandle, EveryCallbackFormIsCalledWithItsArguments) {
  Log log;
  auto handle = Tween::Create(1.f).SetLoopType(LoopType::Repeat).SetMaxLoopCount(2);
  handle.AddOnStart([&](ITween&) { log.push_back("start(tween)"); })
      .AddOnStart([&] { log.push_back("start()"); })
      .AddOnUpdate([&](ITween&) { log.push_back("update(tween)"); })
      .AddOnUpdate([&](Tween& t) { log.push_back("update(Tween) " + std::to_string(t.Time())); })
      .AddOnUpdate([&](float p, float r) { log.push_back("update(p, r) " + std::to_string(p + r)); })
      .AddOnUpdate([&](float p) { log.push_back("update(p) " + std::to_string(p)); })
      .AddOnUpdate([&] { log.push_back("update()"); })
      .AddOnPauseChanged([&](ITween&, bool paused) { log.push_back(paused ? "paused" : "resumed"); })
      .AddOnNewLoop([&](ITween&) { log.push_back("loop"); })
      .AddOnComplete([&](ITween&) { log.push_back("done(tween)"); })
      .AddOnComplete([&](Tween&) { log.push_back("done(Tween)"); })
      .AddOnComplete([&] { log.push_back("done()"); });
  auto tween = handle.GetValue();
  tween->Update(0.5f, 0.5f);
  tween->SetPause(true);
  // A direct Update advances even a paused tween, since leaving paused tweens alone is up to the
  // engines. This one ends the first pass at 0.5 + 0.5 = 1 s, so the next update of 1 s ends the
  // second and last.
  tween->Update(0.5f, 0.5f);
  log.clear();
  tween->Update(1.f, 1.f);
  // Callbacks of one event run in the order they were added, and updates come before completion.
  // Progress and raw progress are both 1 at the end, hence the sum of 2.
  EXPECT_EQ(log, (Log{"update(tween)", "update(Tween) 1.000000", "update(p, r) 2.000000", "update(p) 1.000000",
                      "update()", "done(tween)", "done(Tween)", "done()"}));
}

TEST(TweenHandle, RawProgressIsNotReversedOnBackwardPasses) {
  std::vector<std::pair<float, float>> seen;
  auto handle = Tween::Create(1.f).SetLoopType(LoopType::PingPong).SetMaxLoopCount(2).AddOnUpdate(
      [&](float progress, float raw) { seen.emplace_back(progress, raw); });
  auto tween = handle.GetValue();
  tween->Update(1.f, 1.f);  // into the second pass
  seen.clear();
  tween->Update(0.25f, 0.25f);
  ASSERT_EQ(seen.size(), 1u);
  // A quarter into the backward pass the progress is 1 - 0.25 = 0.75, while the raw value still
  // counts up from 0.
  EXPECT_FLOAT_EQ(seen[0].first, 0.75f);
  EXPECT_FLOAT_EQ(seen[0].second, 0.25f);
}

TEST(TweenHandle, LoopCountsFromTheHandleAreExact) {
  auto handle = Tween::Create(1.f).SetLoopType(LoopType::Repeat).SetMaxLoopCount(-1);
  handle.GetValue()->Update(1.f, 1.f);
  EXPECT_TRUE(handle.GetValue()->Stopped());  // one pass

  // Built from data whose loop count is left at its default, the tween repeats without a limit,
  // unlike the one above that was given -1 through its handle.
  BaseTweenData data = BaseTweenData::Default();
  data.duration = 1.f;
  data.loopType = LoopType::Repeat;
  auto unbounded = Tween::Create(data);
  for (int i = 0; i < 20; ++i) unbounded.GetValue()->Update(1.f, 1.f);
  EXPECT_FALSE(unbounded.GetValue()->Stopped());
}

TEST_F(TweenEngineTest, APushedHandleIsWeakAndDiesWithItsTween) {
  CreateEngines();
  int started = 0;
  auto handle = Tween::Create(0.5f);
  TweenHandle copy = handle;  // shares the handle's state
  handle.AddOnStartIfAlive([&](ITween&) { ++started; });
  handle.Push(UpdateType::Update);
  // The start callback has already run when Push returns, before any frame.
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(copy.strongReferenceExist());
  EXPECT_TRUE(copy.IsAlive());  // the engine keeps it

  // The two paused frames add up to the full 0.5 s. The tween survives them, so paused time does
  // not count.
  copy.SetPauseIfAlive(true);
  Frame();
  Frame();
  EXPECT_TRUE(handle.IsAlive());
  copy.SetPauseIfAlive(false);
  Frame();
  Frame();
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_FALSE(copy.IsAlive());
  EXPECT_EQ(handle.Value(), nullptr);
  handle.CompleteIfAlive();
  handle.StopIfAlive(true);
}

TEST_F(TweenEngineTest, PushingTwiceThroughAHandle) {
  CreateEngines();
  auto handle = Tween::Create(1.f);
  handle.Push(UpdateType::Update);
  Engine::LogCapture capture;
  // Caught by hand because the message is compared as well. The second push both logs an error and
  // throws.
  try {
    handle.Push(UpdateType::Update);
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Strong reference is already dispossed");
  }
  EXPECT_TRUE(capture.Contains("TWEENING: Tween already pushed.", Engine::LogLevel::Error));

  auto sequence = TweenSequence::Create({Tween::Create(1.f)});
  sequence.Push(UpdateType::Update);
  EXPECT_THROW(sequence.Push(UpdateType::Update), Engine::InvalidOperationError);
}

TEST(TweenHandle, IfAliveOperationsOnADisposedTweenDoNotReachItsFormerModules) {
  Log log;
  auto handle = Tween::Create(1.f).AddModule(RecordingModule::Get(&log));
  auto sequence = TweenSequence::Create({handle});  // the handle keeps its strong reference
  // Disposing the sequence disposes its tween too, but the handle's strong reference keeps the
  // object in memory, so IsAlive is still true for a disposed tween.
  sequence.GetValue()->Dispose();
  log.clear();
  ASSERT_TRUE(handle.IsAlive());
  handle.ResetValuesIfAlive();
  handle.CompleteIfAlive();
  EXPECT_TRUE(log.empty());
}
