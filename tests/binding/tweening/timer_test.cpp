/*
 * Runs timers by advancing the player a chosen number of frames and compares what their callbacks
 * recorded with the arithmetic of frame time. Starting a timer pushes a tween to an engine and
 * ticks once with 0 straight away; later ticks come as the player runs frames. A stopped tween
 * stays counted in its engine until the next walk, so RunningCount can exceed the number of live
 * runs. Most tests build their engines in the fixture; the last two need a tiny engine or none,
 * and so avoid it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "binding/tweening/timer.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "tween_test_support.hpp"

#if TW_ALLOC_COUNTER
#include "bench/alloc_counter.hpp"
#endif

using namespace TweenTests;

namespace {

// Both callbacks capture this, so a Record must stay at one address and outlive the timer. The
// tests declare it before the timer, which makes it the later of the two to be destroyed.
struct Record {
  std::vector<float> ticks;
  int ends = 0;
  Timer::TimerEndCallback End() {
    return [this](Timer&) { ++ends; };
  }
  Timer::TimerTickCallback Tick() {
    return [this](Timer&, float elapsed) { ticks.push_back(elapsed); };
  }
};

// At the default delta 60 frames make one second, so Frames(70) covers a one-second timer with ten
// frames to spare.
void Frames(int count, float delta = 1.f / 60.f) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(delta);
}

}  // namespace

class TimerTest : public TweenEngineTest {
 protected:
  // Engines are built here, after the base set-up. A test that has to change engine settings
  // beforehand must use the base fixture instead.
  void SetUp() override {
    TweenEngineTest::SetUp();
    CreateEngines();
  }
};

TEST_F(TimerTest, AOneSecondTimerTicksEveryFrameAndEndsOnce) {
  Record r;
  auto timer = Timer::Create(1.f, r.End(), r.Tick());
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_TRUE(timer->Start());
  // No frame has run yet: this tick comes from inside Start.
  ASSERT_EQ(r.ticks.size(), 1u);
  EXPECT_EQ(r.ticks[0], 0.f);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_FALSE(timer->Start());  // already running

  Frames(70);
  EXPECT_EQ(r.ends, 1);
  EXPECT_FALSE(timer->IsRunning());
  // One tick from the start plus 60 frames of 1/60 s make 61. Rounding in the summed time can push
  // the end one frame later, which makes 62.
  ASSERT_GE(r.ticks.size(), 61u);
  EXPECT_LE(r.ticks.size(), 62u);
  for (std::size_t i = 1; i < r.ticks.size(); ++i) EXPECT_GT(r.ticks[i], r.ticks[i - 1]);
  EXPECT_GE(r.ticks.back(), 1.f);  // not clamped to the duration
  // The overshoot is at most one frame: 1 + 1/60 is about 1.0167.
  EXPECT_LE(r.ticks.back(), 1.017f);
  EXPECT_EQ(timer->ElapsedTime(), r.ticks.back());
}

TEST_F(TimerTest, StopHalfWaySkipsTheEndAndAStartBeginsAgain) {
  Record r;
  auto timer = Timer::Create(1.f, r.End(), r.Tick());
  timer->Start();
  Frames(30);
  EXPECT_TRUE(timer->Stop());
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_FALSE(timer->Stop());
  // Together with the 30 frames before the stop this makes 90, enough for an end if the stop had
  // not taken hold.
  Frames(60);
  EXPECT_EQ(r.ends, 0);

  r.ticks.clear();
  EXPECT_TRUE(timer->Start());
  EXPECT_EQ(r.ticks, (std::vector<float>{0.f}));
  Frames(70);
  EXPECT_EQ(r.ends, 1);
}

TEST_F(TimerTest, RestartReportsWhetherBothHalvesSucceeded) {
  Record r;
  auto timer = Timer::Create(1.f, r.End(), r.Tick());
  // The result is true when both the stop and the start succeed. The start must still be made
  // after a failed stop, as the next check shows.
  EXPECT_FALSE(timer->Restart());  // not running: started, but false
  EXPECT_TRUE(timer->IsRunning());
  Frames(30);
  r.ticks.clear();
  EXPECT_TRUE(timer->Restart());
  EXPECT_EQ(r.ticks, (std::vector<float>{0.f}));
  // The first run would be 80 frames old by now and finished, while the new one has had 50 frames,
  // or 0.833 s.
  Frames(50);
  EXPECT_EQ(r.ends, 0);  // started over
  Frames(20);
  EXPECT_EQ(r.ends, 1);
}

TEST_F(TimerTest, DurationCannotChangeWhileRunning) {
  Record r;
  auto timer = Timer::Create(1.f, r.End());
  timer->Start();
  // Caught by hand rather than with EXPECT_THROW, because the text of the message is checked too.
  try {
    timer->SetDuration(2.f);
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Can't set timer duration while it running");
  }
  timer->Stop();
  timer->SetDuration(0.25f);
  EXPECT_EQ(timer->Duration(), 0.25f);
  timer->Start();
  // 0.25 s is 15 frames; the sixteenth allows for rounding.
  Frames(16);
  EXPECT_EQ(r.ends, 1);
}

TEST_F(TimerTest, AZeroDurationTimerTicksAndNeverEnds) {
  Record r;
  auto timer = Timer::Create(0.f, r.End(), r.Tick());
  timer->Start();
  Frames(100);
  EXPECT_EQ(r.ends, 0);
  // One tick from the start and one for each of the 100 frames. A duration of 0 means no end, not
  // an end at once.
  EXPECT_EQ(r.ticks.size(), 101u);
  EXPECT_TRUE(timer->IsRunning());
}

TEST_F(TimerTest, OtherEnginesAndTimescales) {
  Record fixed, unscaled;
  auto onFixed = Timer::Create(0.1f, fixed.End(), fixed.Tick(), UpdateType::FixedUpdate);
  // The last argument ignores the time scale, so two frames of 0.25 s reach 0.5 s exactly,
  // although just 0.25 s of scaled time passes.
  auto onUnscaled = Timer::Create(0.5f, unscaled.End(), unscaled.Tick(), UpdateType::Update, true);
  onFixed->Start();
  onUnscaled->Start();
  Engine::Time::SetTimeScale(0.5f);
  Frames(2, 0.25f);  // 0.25 s of scaled time: twelve fixed steps
  EXPECT_EQ(fixed.ends, 1);
  // 0 on the push, then one tick per step of 0.02 s until 0.1 s is reached.
  EXPECT_GE(fixed.ticks.size(), 6u);
  // Five steps of 0.02 s and the push make six ticks; a seventh appears if the rounded sum falls
  // just short of 0.1 s.
  EXPECT_LE(fixed.ticks.size(), 7u);
  EXPECT_EQ(unscaled.ends, 1);
}

TEST_F(TimerTest, APooledTimerEndsAndGoesBackToThePool) {
  std::vector<Timer*> ended;
  Timer::Start(0.5f, [&](Timer& t) { ended.push_back(&t); });
  Frames(40);
  ASSERT_EQ(ended.size(), 1u);
  // Both are started before any frame runs, so one pooled timer cannot serve the two of them.
  Timer::Start(0.5f, [&](Timer& t) { ended.push_back(&t); });
  Timer::Start(0.5f, [&](Timer& t) { ended.push_back(&t); });
  Frames(40);
  ASSERT_EQ(ended.size(), 3u);
  // The first timer came back and was handed out again; the third is new.
  EXPECT_TRUE(ended[1] == ended[0] || ended[2] == ended[0]);
  EXPECT_NE(ended[1], ended[2]);
}

TEST_F(TimerTest, ATimerDestroyedWhileRunningNeverCallsBack) {
  Record r;
  auto timer = Timer::Create(0.5f, r.End(), r.Tick());
  timer->Start();
  Frames(5);
  // Counted before the timer goes, so any tick from a tween left in the engine would show as a
  // difference.
  const std::size_t ticks = r.ticks.size();
  timer.reset();
  Frames(60);
  EXPECT_EQ(r.ticks.size(), ticks);
  EXPECT_EQ(r.ends, 0);
  EXPECT_EQ(TweenEngines::GetEngine(UpdateType::Update).RunningCount(), 0);
}

// Includes stopped tweens that the engine has not yet removed.
int Running(UpdateType type = UpdateType::Update) { return TweenEngines::GetEngine(type).RunningCount(); }

// A timer reuses its tweens from run to run: a run after any earlier one,
// however it ended, ticks exactly as the first, at either time scale.
TEST_F(TimerTest, ARunAfterAnEarlierOneTicksAsTheFirst) {
  struct Case {
    const char* name;
    std::function<void(Timer&)> endFirstRun;
  };
  // Each case leaves the reused tweens in another state when the next start comes: finished,
  // removed, still awaiting removal, or two of them awaiting removal at once.
  const Case cases[] = {
      {"ended", [](Timer&) { Frames(20); }},
      {"stopped, its tween removed", [](Timer& t) {
         Frames(3);
         t.Stop();
         // This extra frame lets the engine walk its list and drop the stopped tween. The next
         // case leaves it out on purpose.
         Frames(1);
       }},
      {"stopped in the frame of the start", [](Timer& t) {
         Frames(3);
         t.Stop();
       }},
      {"stopped twice over in one frame", [](Timer& t) {
         Frames(3);
         t.Restart();
         t.Stop();
       }},
  };
  for (const bool ignoreTimescale : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (ignoreTimescale ? ", unscaled" : ", scaled"));
      Engine::Time::SetTimeScale(0.5f);
      Record r;
      auto timer = Timer::Create(0.1f, r.End(), r.Tick(), UpdateType::Update, ignoreTimescale);
      timer->Start();
      // At half speed a scaled 0.1 s takes 12 frames and an unscaled one 6, so 20 frames finish
      // either.
      Frames(20);
      ASSERT_EQ(r.ends, 1);
      const std::vector<float> first = r.ticks;
      ASSERT_GE(first.size(), 4u);

      timer->Start();
      c.endFirstRun(*timer);
      r.ticks.clear();
      r.ends = 0;
      EXPECT_TRUE(timer->Start());
      EXPECT_TRUE(timer->IsRunning());
      Frames(20);
      // Floats are compared exactly: equal deltas summed from 0 give equal values, so any time
      // carried over from the earlier run would show.
      EXPECT_EQ(r.ticks, first);
      EXPECT_EQ(r.ends, 1);
      EXPECT_FALSE(timer->IsRunning());
      EXPECT_EQ(Running(), 0);
      Engine::Time::SetTimeScale(1.f);
    }
  }
}

TEST_F(TimerTest, RestartsWithinOneFrameLeaveOnlyTheLastRunning) {
  Record r;
  auto timer = Timer::Create(0.25f, r.End(), r.Tick());
  timer->Start();
  Frames(5);
  r.ticks.clear();
  EXPECT_TRUE(timer->Restart());
  EXPECT_TRUE(timer->Restart());
  EXPECT_TRUE(timer->Restart());
  EXPECT_EQ(r.ticks, (std::vector<float>{0.f, 0.f, 0.f}));
  // The original run and the first two restarts are stopped, and the third restart is live: 3 + 1
  // = 4.
  EXPECT_EQ(Running(), 4);  // the stopped ones wait for the next walk
  Frames(1);
  EXPECT_EQ(Running(), 1);
  // Three pushes and one tick from the live run. Ticks from the stopped tweens would raise this
  // number.
  EXPECT_EQ(r.ticks.size(), 4u);
  // Counted from the first start this is frame 19, or 0.317 s, so a restart that kept the old
  // elapsed time would already have ended.
  Frames(13);  // 0.233 s after the restarts
  EXPECT_EQ(r.ends, 0);
  Frames(4);
  EXPECT_EQ(r.ends, 1);
  // One run's ticks only: each later than the one before.
  for (std::size_t i = 3; i < r.ticks.size(); ++i) EXPECT_GT(r.ticks[i], r.ticks[i - 1]);
  EXPECT_EQ(Running(), 0);
}

TEST_F(TimerTest, ARestartFromItsOwnTickRunsAFullDurationFromThere) {
  std::vector<float> ticks;
  int ends = 0;
  bool restarted = false;
  auto timer = Timer::Create(
      0.5f, [&](Timer&) { ++ends; },
      [&](Timer& t, float elapsed) {
        ticks.push_back(elapsed);
        // The second run passes 0.25 s as well; without the flag it would restart again and again
        // and never reach its end.
        if (!restarted && elapsed > 0.25f) {
          restarted = true;
          EXPECT_TRUE(t.Restart());
          EXPECT_TRUE(t.IsRunning());
        }
      });
  timer->Start();
  // 16 frames make 0.267 s. The restart has to fall on the last of them, or a later tick would
  // follow the 0 checked below.
  Frames(16);
  ASSERT_TRUE(restarted);
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_EQ(ticks.back(), 0.f);  // the restart's push
  const std::size_t restartAt = ticks.size() - 1;
  Frames(28);  // 0.467 s after the restart
  EXPECT_EQ(ends, 0);
  Frames(3);
  EXPECT_EQ(ends, 1);
  for (std::size_t i = restartAt + 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i], ticks[i - 1]);
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, ARestartFromItsEndCallbackRunsItAgain) {
  std::vector<int> endFrames;
  int frame = 0;
  auto timer = Timer::Create(0.1f, [&](Timer& t) {
    endFrames.push_back(frame);
    // Already stopped by its completion: the stop half fails, the start not.
    if (endFrames.size() < 3) {
      EXPECT_FALSE(t.Restart());
      EXPECT_TRUE(t.IsRunning());
    }
  });
  timer->Start();
  // Uses the outer variable, which the end callback reads. A loop variable of its own would leave
  // that one at 0.
  for (frame = 1; frame <= 30; ++frame) Frames(1);
  // Each run lasts its 0.1 s: the ends are evenly spaced.
  ASSERT_EQ(endFrames.size(), 3u);
  // The timer started at frame 0, so the first end frame is also the length of one run in frames.
  EXPECT_EQ(endFrames[1] - endFrames[0], endFrames[0]);
  EXPECT_EQ(endFrames[2] - endFrames[1], endFrames[0]);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_EQ(Running(), 0);
}

TEST_F(TimerTest, ATimerDestroyedWhileItsTweensAwaitRemovalNeverCallsBack) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "the last run going" : "every run stopped");
    Record r;
    auto timer = Timer::Create(0.5f, r.End(), r.Tick());
    timer->Start();
    Frames(3);
    // Leaves the first run's stopped tween in the engine beside the new one, so the timer is
    // destroyed with two tweens still held there.
    timer->Restart();
    if (!running) timer->Stop();
    const std::size_t ticks = r.ticks.size();
    timer.reset();
    Frames(40);
    EXPECT_EQ(r.ticks.size(), ticks);
    EXPECT_EQ(r.ends, 0);
    EXPECT_EQ(Running(), 0);
  }
}

TEST_F(TimerTest, PooledTimersAreReusedOnceTheyEndOrAreStopped) {
  std::set<Timer*> used;
  int ends = 0;
  const auto start = [&] {
    Timer::Start(0.05f, [&](Timer& t) {
      ++ends;
      used.insert(&t);
    });
  };
  // Three at a time, twenty times over: never more than three timers.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 3; ++i) start();
    // 5 frames are 0.083 s, past the 0.05 s duration, so all three timers are back in the pool
    // before the next round.
    Frames(5);
  }
  EXPECT_EQ(ends, 60);
  EXPECT_LE(used.size(), 3u);

  // Stopped from outside without its end: handed out again all the same.
  std::vector<Timer*> stopped;
  // The start itself ticks once and no frame runs before the stop, so the address is recorded a
  // single time.
  Timer::Start(1.f, nullptr, [&](Timer& t, float) { stopped.push_back(&t); });
  TweenEngines::StopAllTweens(false);
  Frames(2);
  ASSERT_EQ(stopped.size(), 1u);
  start();
  Frames(5);
  EXPECT_EQ(ends, 61);
  EXPECT_TRUE(used.count(stopped[0]));
  EXPECT_LE(used.size(), 3u);
}

TEST_F(TimerTest, APooledTimerStartedFromAnEndCallbackIsAnotherTimer) {
  std::vector<Timer*> ended;
  std::vector<std::string> notes;
  // Held by the callback: replacing it while it runs would free this.
  const std::string note(64, 'x');
  Timer::Start(0.05f, [&, note](Timer& first) {
    Timer::Start(0.05f, [&](Timer& second) { ended.push_back(&second); });
    // Reads the captured copy after the nested start. Had the pool handed out this same timer, its
    // callback would have been replaced by then.
    notes.push_back(note);
    ended.push_back(&first);
  });
  Frames(10);
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_NE(ended[0], ended[1]);
  EXPECT_EQ(notes, (std::vector<std::string>{note}));
}

// Once warmed, restarting timers allocates nothing, whatever the pattern.
TEST_F(TimerTest, RestartsAllocateNothingOnceWarmed) {
#if !TW_ALLOC_COUNTER
  GTEST_SKIP() << "no allocation counter in this build (the sanitizer's allocator)";
#else
  int ends = 0;
  auto fromEnd = Timer::Create(0.05f, [&](Timer& t) {
    ++ends;
    t.Restart();
  });
  auto every = Timer::Create(0.2f, nullptr);
  auto twice = Timer::Create(0.2f, nullptr);
  auto stopStart = Timer::Create(0.2f, nullptr);
  int pooledEnds = 0;
  fromEnd->Start();
  const auto frame = [&](int i) {
    every->Restart();
    twice->Restart();
    twice->Restart();
    stopStart->Stop();
    // The duration may change only while the timer is stopped, hence its place between Stop and
    // Start. It cycles through 0.10, 0.11 and 0.12 s.
    stopStart->SetDuration(0.1f + 0.01f * static_cast<float>(i % 3));
    stopStart->Start();
    if (i % 2 == 0) Timer::Start(0.05f, [&pooledEnds](Timer&) { ++pooledEnds; });
    Frames(1);
  };
  // Warm-up: whatever storage these patterns need has to reach its full size before counting
  // begins.
  for (int i = 0; i < 30; ++i) frame(i);
  const int endsBefore = ends;
  const int pooledBefore = pooledEnds;
  const std::size_t before = Bench::ThreadAllocationCount();
  for (int i = 0; i < 120; ++i) frame(i);
  EXPECT_EQ(Bench::ThreadAllocationCount() - before, 0u);
  // A 0.05 s run takes three or four frames, and 120 / 4 = 30 is the lower bound.
  EXPECT_GE(ends - endsBefore, 30);
  // One start every second frame gives 60; the margin covers timers still running when the count
  // is read.
  EXPECT_GE(pooledEnds - pooledBefore, 55);
  EXPECT_TRUE(every->IsRunning());
  EXPECT_TRUE(twice->IsRunning());
#endif
}

// A full engine drops the pushed tween: the start is not refused, but the
// timer does not run, and it starts once there is room.
TEST_F(TweenEngineTest, ATimerDroppedByAFullEngineIsNotRunning) {
  // Must be set before CreateEngines, which is why this test uses the base fixture.
  settings->_updateCapacity = 1;
  CreateEngines();
  Record r;
  auto occupant = Timer::Create(0.05f, nullptr);
  auto timer = Timer::Create(0.05f, r.End(), r.Tick());
  occupant->Start();
  EXPECT_TRUE(timer->Start());
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_FALSE(timer->Stop());
  // Long enough for the occupant to end and free the only slot, and for a wrongly kept tween to
  // show itself by an end.
  Frames(5);
  EXPECT_EQ(r.ends, 0);
  EXPECT_FALSE(occupant->IsRunning());
  EXPECT_TRUE(timer->Start());
  EXPECT_TRUE(timer->IsRunning());
  Frames(5);
  EXPECT_EQ(r.ends, 1);
}

// With no fixture there is no engine to find. The failed lookup must not leave the timer marked as
// running.
TEST(Timer, StartingWithoutEnginesFailsAndLeavesTheTimerStopped) {
  auto timer = Timer::Create(1.f, nullptr);
  EXPECT_THROW(timer->Start(), Engine::KeyNotFoundError);
  EXPECT_FALSE(timer->IsRunning());
}
