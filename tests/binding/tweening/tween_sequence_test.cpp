/*
 * Runs tween sequences through an engine, one frame at a time, and compares what their callbacks
 * write to a log with the exact expected order and frame numbers. Tests build tweens, often with
 * Noted, hand them to TweenSequence::Create or Append, push the sequence to the Update engine and
 * step it with Frame. Push starts the first tween, or both tweens of a parallel pair, at once,
 * which is why starts are logged at frame 0 before a frame has run. The sequence's own completion
 * is logged through NoteSequence, so its place after the tweens' events is checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_sequence.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;
using Log = std::vector<std::string>;

namespace {

// Frames of 0.25 s keep every sum exact.
void Frame() { Engine::Player::Current().RunFrame(0.25f); }

// A tween built through a handle that notes "<name> start", "<name> done"
// with the frame number.
TweenHandle Noted(Log& log, const std::string& name, float duration, float delay = 0.f) {
  // The callbacks hold the log by reference and the name by value, so the log has to outlive every
  // frame or stop that can still raise them. The frame number is read when the event fires, not
  // when the tween is built.
  return Tween::Create(duration, delay)
      .AddOnStart([&log, name] { log.push_back(name + " start @" + std::to_string(Engine::Time::frameCount())); })
      .AddOnComplete([&log, name] { log.push_back(name + " done @" + std::to_string(Engine::Time::frameCount())); });
}

void NoteSequence(TweenSequenceHandle& sequence, Log& log) {
  sequence.AddOnComplete([&log] { log.push_back("sequence done @" + std::to_string(Engine::Time::frameCount())); });
}

}  // namespace

class SequenceTest : public TweenEngineTest {
 protected:
  // The engines must exist before a test pushes, because Push hands the sequence to the one for
  // its UpdateType.
  void SetUp() override {
    TweenEngineTest::SetUp();
    CreateEngines();
  }
};

TEST_F(SequenceTest, SequentialTweensStartTheFrameAfterTheirPredecessorCompletes) {
  Log log;
  auto a = Noted(log, "A", 1.f);
  auto b = Noted(log, "B", 1.f, 0.5f);
  auto sequence = TweenSequence::Create({a, b});
  NoteSequence(sequence, log);
  sequence.Push(UpdateType::Update);
  // Three frames more than the nine needed, so a late or repeated event would show up in the log.
  for (int i = 0; i < 12; ++i) Frame();
  // A runs frames 1-4; B's delay counts from frame 5 and ends on frame 6;
  // B's time then runs 0.25 per frame from 0.25 on frame 6 to 1 on frame 9.
  EXPECT_EQ(log, (Log{"A start @0", "A done @4", "B start @6", "B done @9", "sequence done @9"}));
  EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, SequentialAtSixtyFramesPerSecond) {
  Log log;
  auto sequence = TweenSequence::Create({Noted(log, "A", 1.f), Noted(log, "B", 1.f)});
  sequence.Push(UpdateType::Update);
  int aDoneFrame = -1;
  Tween& a = *sequence.GetValue()->tweens()[0];
  // Sums of 1/60 are not exact, so the finishing frame is found by polling instead of being
  // written down. The cap of 200 frames ends the loop if A never stops.
  for (int i = 0; i < 200 && aDoneFrame < 0; ++i) {
    Engine::Player::Current().RunFrame(1.f / 60.f);
    if (a.Stopped()) aDoneFrame = static_cast<int>(Engine::Time::frameCount());
  }
  ASSERT_GT(aDoneFrame, 0);
  EXPECT_GE(a.Time(), 1.f);
  EXPECT_LT(a.Time() - 1.f / 60.f, 1.f);  // it completed on the frame its time reached 1 s
  // B has no delay, so one more frame is enough to log its start.
  Engine::Player::Current().RunFrame(1.f / 60.f);
  EXPECT_EQ(log.back(), "B start @" + std::to_string(aDoneFrame + 1));
}

TEST_F(SequenceTest, ParallelEndsWithItsLongestTween) {
  Log log;
  auto sequence = TweenSequence::Create(SequenceMode::Parallel, {Noted(log, "A", 1.f), Noted(log, "B", 3.f)});
  // B's 3 s beat A's 1 s. At 0.25 s a frame that makes 12 frames, and the sequence ends on the
  // same frame as B.
  EXPECT_EQ(sequence.GetValue()->longestTweenIndex(), 1);
  NoteSequence(sequence, log);
  sequence.Push(UpdateType::Update);
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(log, (Log{"A start @0", "B start @0", "A done @4", "B done @12", "sequence done @12"}));
}

TEST_F(SequenceTest, ParallelStopsTheOthersWhenTheLongestCompletes) {
  Log log;
  std::vector<std::string> modules;
  auto b = Noted(log, "B", 0.f).AddModule(RecordingModule::Get(&modules));  // never finishes by itself
  auto sequence = TweenSequence::Create(SequenceMode::Parallel, {Noted(log, "A", 2.f), b});
  // B's zero duration gives it the shorter span, so A decides the end: 2 s / 0.25 s is frame 8. B
  // gets its Completed on that frame too, ahead of the sequence's own.
  EXPECT_EQ(sequence.GetValue()->longestTweenIndex(), 0);
  NoteSequence(sequence, log);
  sequence.Push(UpdateType::Update);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(log, (Log{"A start @0", "B start @0", "A done @8", "B done @8", "sequence done @8"}));
  EXPECT_EQ(modules.back(), "update 0");  // left where it was
}

TEST_F(SequenceTest, TheFirstOfEqualSpansIsTheLongest) {
  // Spans include the delay: 1 + 1 = 2 s, 2 s and 1 + 0.5 = 1.5 s. The tie goes to the lower
  // index, so a later tween must be strictly longer to take over.
  auto sequence = TweenSequence::Create(SequenceMode::Parallel,
                                        {Tween::Create(1.f, 1.f), Tween::Create(2.f), Tween::Create(1.f, 0.5f)});
  EXPECT_EQ(sequence.GetValue()->longestTweenIndex(), 0);
  auto empty = TweenSequence::Create();
  // With no tweens there is no longest one, which is reported as -1.
  EXPECT_EQ(empty.GetValue()->longestTweenIndex(), -1);
  EXPECT_EQ(empty.GetValue()->mode(), SequenceMode::Sequential);
  auto looping = Tween::Create(1.f).SetLoopType(LoopType::Repeat).SetMaxLoopCount(3);
  empty.Append(looping);
  empty.Append(looping = Tween::Create(2.5f));
  EXPECT_EQ(empty.GetValue()->longestTweenIndex(), 0);  // 3 passes of 1 s beat 2.5 s
}

TEST_F(SequenceTest, AZeroDurationTweenHoldsASequentialSequence) {
  auto sequence = TweenSequence::Create({Tween::Create(0.f), Tween::Create(1.f)});
  sequence.Push(UpdateType::Update);
  // 20 frames are 5 s, far more than the second tween needs, yet the index stays at 0: the first
  // tween never completes and so never hands over.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(sequence.IsAlive());
  EXPECT_EQ(sequence.GetValue()->currentTweenIndex(), 0);
  sequence.StopIfAlive();
  Frame();
  EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, CompleteOnASequentialSequenceEndsItWithItsOwnCompleted) {
  Log log;
  std::vector<std::string> modules;
  auto a = Noted(log, "A", 1.f).AddModule(RecordingModule::Get(&modules));
  auto b = Noted(log, "B", 1.f).AddModule(RecordingModule::Get(&modules));
  auto sequence = TweenSequence::Create({a, b});
  int updated = 0;
  sequence.AddOnUpdate([&] { ++updated; });
  NoteSequence(sequence, log);
  sequence.Push(UpdateType::Update);
  Frame();
  // Drops the entries from adding the modules and from frame 1, leaving just what CompleteIfAlive
  // causes.
  modules.clear();

  sequence.CompleteIfAlive();
  // Both tweens finish inside the call, B being started and ended without waiting for a frame. The
  // sequence's own Completed is not there yet; it comes with the next frame.
  EXPECT_EQ(log, (Log{"A start @0", "A done @1", "B start @1", "B done @1"}));
  // Each tween adds "update 1", "loop", "update 1". The two modules share one vector, so A's three
  // entries precede B's.
  EXPECT_EQ(modules, (Log{"update 1", "loop", "update 1", "update 1", "loop", "update 1"}));

  const int updatesBefore = updated;
  Frame();
  // The closing frame still raises the sequence's Updated, exactly once.
  EXPECT_EQ(updated, updatesBefore + 1);
  EXPECT_EQ(log.back(), "sequence done @2");
  EXPECT_EQ(std::count(log.begin(), log.end(), "sequence done @2"), 1);
  EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, CompleteOnAParallelSequenceEndsItOnTheNextWalk) {
  Log log;
  auto sequence = TweenSequence::Create(SequenceMode::Parallel, {Noted(log, "A", 1.f), Noted(log, "B", 2.f)});
  NoteSequence(sequence, log);
  sequence.Push(UpdateType::Update);
  // No frame has run since the push, so the tweens complete at frame 0 and the sequence follows on
  // frame 1.
  sequence.CompleteIfAlive();
  Frame();
  EXPECT_EQ(log, (Log{"A start @0", "B start @0", "A done @0", "B done @0", "sequence done @1"}));
  EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, StopWithoutCallbacksIsSilent) {
  Log log;
  std::vector<std::string> modules;
  auto a = Noted(log, "A", 1.f).AddModule(RecordingModule::Get(&modules));
  auto sequence = TweenSequence::Create(SequenceMode::Parallel, {a, Noted(log, "B", 2.f)});
  NoteSequence(sequence, log);
  sequence.Push(UpdateType::Update);
  Frame();
  log.clear();
  modules.clear();
  sequence.StopIfAlive(false);
  // The tween is already stopped when the call returns; the sequence's handle is expected to be
  // dead only after the next frame.
  EXPECT_TRUE(a.GetValue()->Stopped());
  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(modules.empty());
  EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, StopWithCallbacksCompletesTheRunningTweensThenTheSequence) {
  Log log;
  auto sequence = TweenSequence::Create({Noted(log, "A", 1.f), Noted(log, "B", 1.f)});
  NoteSequence(sequence, log);
  sequence.Push(UpdateType::Update);
  log.clear();
  sequence.StopIfAlive(true);
  // B had not started when the sequence was stopped, but it gets its Completed all the same, with
  // no Started before it. All three events are raised inside the call.
  EXPECT_EQ(log, (Log{"A done @0", "B done @0", "sequence done @0"}));
}

TEST_F(SequenceTest, MisuseIsReported) {
  auto sequence = TweenSequence::Create();
  try {
    sequence.Push(UpdateType::Update);
    // FAIL returns from the test, so reaching it means Push did not throw. The failed push leaves
    // the sequence usable: the Append and Push below succeed.
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "TweenSequence cannot start without tweens!");
  }
  auto first = Tween::Create(1.f);
  sequence.Append(first);
  // Append takes away the handle's strong reference, so the handle now only watches a tween that
  // the sequence owns.
  EXPECT_FALSE(first.strongReferenceExist());
  EXPECT_TRUE(first.IsAlive());  // the sequence holds it
  sequence.Push(UpdateType::Update);
  try {
    // A second push of a sequence throws, whereas a late Append and a second push of a tween are
    // only logged.
    sequence.GetValue()->Push(UpdateType::Update);
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "TweenSequence already pushed.");
  }

  Engine::LogCapture capture;
  auto late = Tween::Create(1.f);
  sequence.Append(late);
  EXPECT_TRUE(capture.Contains("TWEENING: Cannot Append Tween if TweenSequence already pushed.",
                               Engine::LogLevel::Error));
  // A refused Append leaves the strong reference in place, so the caller still owns the tween.
  EXPECT_TRUE(late.strongReferenceExist());
  EXPECT_EQ(sequence.GetValue()->tweens().size(), 1u);

  // Its tweens count as pushed: they cannot run on their own.
  first.GetValue()->Push(UpdateType::Update);
  EXPECT_TRUE(capture.Contains("TWEENING: Tween already pushed.", Engine::LogLevel::Error));
  // Only the sequence is registered with the engine; its tween is not counted separately.
  EXPECT_EQ(TweenEngines::GetEngine(UpdateType::Update).RunningCount(), 1);
}

TEST_F(SequenceTest, TheEngineDisposesTheSequenceWithItsTweens) {
  auto& pool = RecordingModule::Pool();
  auto sequence = TweenSequence::Create(
      {Tween::Create(0.25f).AddModule(RecordingModule::Get(nullptr)),
       Tween::Create(0.25f).AddModule(RecordingModule::Get(nullptr))});
  sequence.Push(UpdateType::Update);
  // A shared pointer of its own keeps the tween readable after the sequence has been disposed.
  std::shared_ptr<Tween> second = sequence.GetValue()->tweens()[1];
  // Counted after both modules were taken from the pool, so the + 2 below is exactly the two that
  // come back.
  const int before = pool.CountInactive();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(pool.CountInactive(), before + 2);
  EXPECT_TRUE(second->disposed());
}
