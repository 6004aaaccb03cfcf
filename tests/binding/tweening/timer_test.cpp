#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "binding/tweening/timer.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;

namespace {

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

void Frames(int count, float delta = 1.f / 60.f) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(delta);
}

}  // namespace

class TimerTest : public TweenEngineTest {
 protected:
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
  ASSERT_EQ(r.ticks.size(), 1u);
  EXPECT_EQ(r.ticks[0], 0.f);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_FALSE(timer->Start());  // already running

  Frames(70);
  EXPECT_EQ(r.ends, 1);
  EXPECT_FALSE(timer->IsRunning());
  ASSERT_GE(r.ticks.size(), 61u);
  EXPECT_LE(r.ticks.size(), 62u);
  for (std::size_t i = 1; i < r.ticks.size(); ++i) EXPECT_GT(r.ticks[i], r.ticks[i - 1]);
  EXPECT_GE(r.ticks.back(), 1.f);  // not clamped to the duration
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
  EXPECT_FALSE(timer->Restart());  // not running: started, but false
  EXPECT_TRUE(timer->IsRunning());
  Frames(30);
  r.ticks.clear();
  EXPECT_TRUE(timer->Restart());
  EXPECT_EQ(r.ticks, (std::vector<float>{0.f}));
  Frames(50);
  EXPECT_EQ(r.ends, 0);  // started over
  Frames(20);
  EXPECT_EQ(r.ends, 1);
}

TEST_F(TimerTest, DurationCannotChangeWhileRunning) {
  Record r;
  auto timer = Timer::Create(1.f, r.End());
  timer->Start();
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
  Frames(16);
  EXPECT_EQ(r.ends, 1);
}

TEST_F(TimerTest, AZeroDurationTimerTicksAndNeverEnds) {
  Record r;
  auto timer = Timer::Create(0.f, r.End(), r.Tick());
  timer->Start();
  Frames(100);
  EXPECT_EQ(r.ends, 0);
  EXPECT_EQ(r.ticks.size(), 101u);
  EXPECT_TRUE(timer->IsRunning());
}

TEST_F(TimerTest, OtherEnginesAndTimescales) {
  Record fixed, unscaled;
  auto onFixed = Timer::Create(0.1f, fixed.End(), fixed.Tick(), UpdateType::FixedUpdate);
  auto onUnscaled = Timer::Create(0.5f, unscaled.End(), unscaled.Tick(), UpdateType::Update, true);
  onFixed->Start();
  onUnscaled->Start();
  Engine::Time::SetTimeScale(0.5f);
  Frames(2, 0.25f);  // 0.25 s of scaled time: twelve fixed steps
  EXPECT_EQ(fixed.ends, 1);
  // 0 on the push, then one tick per step of 0.02 s until 0.1 s is reached.
  EXPECT_GE(fixed.ticks.size(), 6u);
  EXPECT_LE(fixed.ticks.size(), 7u);
  EXPECT_EQ(unscaled.ends, 1);
}

TEST_F(TimerTest, APooledTimerEndsAndGoesBackToThePool) {
  std::vector<Timer*> ended;
  Timer::Start(0.5f, [&](Timer& t) { ended.push_back(&t); });
  Frames(40);
  ASSERT_EQ(ended.size(), 1u);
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
  const std::size_t ticks = r.ticks.size();
  timer.reset();
  Frames(60);
  EXPECT_EQ(r.ticks.size(), ticks);
  EXPECT_EQ(r.ends, 0);
  EXPECT_EQ(TweenEngines::GetEngine(UpdateType::Update).RunningCount(), 0);
}

TEST(Timer, StartingWithoutEnginesFailsAndLeavesTheTimerStopped) {
  auto timer = Timer::Create(1.f, nullptr);
  EXPECT_THROW(timer->Start(), Engine::KeyNotFoundError);
  EXPECT_FALSE(timer->IsRunning());
}
