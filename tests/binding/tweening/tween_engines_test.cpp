/*
 * Drives the tween engines one frame at a time and checks what they accept, the order they update
 * in, the time they hand out and when they let a tween go. A test adjusts the fixture's settings
 * first, then calls CreateEngines so the engines are built with them, pushes tweens and runs
 * frames through the player. Tests that need exact deltas skip the player and call UpdateTweens on
 * an engine directly. Callbacks write to a log local to the test, which is emptied after pushing
 * so that it holds just the entries of the walks under test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;
using Engine::LogLevel;
using Log = std::vector<std::string>;

namespace {

// Destroyed objects can still be in the world's list, so they are skipped. The first match wins,
// and the caller gets a non-owning pointer, or nullptr if there is no match.
Engine::SceneObject* FindObject(const std::string& name) {
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed() && object->name() == name) return object.get();
  return nullptr;
}

// A running tween that logs its name on every update.
std::shared_ptr<Tween> Named(Log& log, std::string name, float duration = 100.f) {
  // The default of 100 s outlasts the few frames a test runs, so a tween made without a duration
  // does not complete by itself.
  auto tween = MakeTween(duration);
  // The log is captured by reference and must outlive the tween, while the name is copied into the
  // callback.
  tween->Updated().Add([&log, name](ITween&) { log.push_back(name); });
  return tween;
}

// The delta is real time before scaling: at time scale 0.5, Frame(0.1f) gives the Update engine
// 0.05 s.
void Frame(float delta = 1.f / 60.f) { Engine::Player::Current().RunFrame(delta); }

}  // namespace

TEST_F(TweenEngineTest, StartUpCreatesFourEnginesOnAPersistentObject) {
  // Just the late capacity is changed, so the other numbers expected below are the defaults.
  settings->_lateCapacity = 7;
  CreateEngines();
  Engine::SceneObject* host = FindObject("tween_engine");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->scene(), Engine::SceneManager::PersistentScene());

  const std::vector<ITweenEngine*> engines = TweenEngines::EnumerateEngines();
  ASSERT_EQ(engines.size(), 4u);
  const UpdateType order[] = {UpdateType::Update, UpdateType::FixedUpdate, UpdateType::LateUpdate,
                              UpdateType::Segmented};
  // The segmented engine's limit is the segment size times the number of segments, here 50 tweens
  // in each of 100 segments.
  const int capacities[] = {500, 500, 7, 50 * 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(engines[i]->updateType(), order[i]);
    EXPECT_EQ(engines[i]->MaxCount(), capacities[i]);
    EXPECT_EQ(engines[i]->RunningCount(), 0);
    // Compares addresses: the lookup by type must return the very engine that is listed, not
    // another of the same kind.
    EXPECT_EQ(&TweenEngines::GetEngine(order[i]), engines[i]);
  }
  EXPECT_NE(host->GetComponent<TweenEngines::UpdateEngine>(), nullptr);
  EXPECT_NE(host->GetComponent<SegmentedEngine>(), nullptr);

  // A second engine of a type already present is refused.
  EXPECT_THROW(TweenEngines::CreateEngine<TweenEngines::UpdateEngine>(host, 3), Engine::ArgumentError);
}

TEST_F(TweenEngineTest, WithoutEnginesPushFails) {
  // The fixture supplies settings but no engines until CreateEngines is called, so the lookup
  // fails, and a push runs into the same error.
  EXPECT_THROW(TweenEngines::GetEngine(UpdateType::Update), Engine::KeyNotFoundError);
  auto handle = Tween::Create(1.f);
  EXPECT_THROW(handle.Push(UpdateType::Update), Engine::KeyNotFoundError);
}

// A plain TEST without the fixture, so there are no settings when the engines are initialised.
TEST(TweenEnginesStartUp, WithoutSettingsItReportsAnErrorAndCreatesNoEngine) {
  Engine::LogCapture capture;
  TweenEngines::InitRuntimeEngines();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(TweenEngines::EnumerateEngines().empty());
  EXPECT_THROW(TweenEngines::GetEngine(UpdateType::Segmented), Engine::KeyNotFoundError);
}

TEST_F(TweenEngineTest, TheFirstPushBeyondCapacityIsLoggedAndDropped) {
  CreateEngines();
  ITweenEngine& engine = TweenEngines::GetEngine(UpdateType::Update);
  std::vector<TweenHandle> handles;
  for (int i = 0; i < 500; ++i) {
    // The first tween lasts 0.01 s, less than one frame of 1/60 s (about 0.017 s), so a single
    // frame frees exactly one slot. The other 499 keep running.
    handles.push_back(Tween::Create(i == 0 ? 0.01f : 100.f));
    handles.back().Push(UpdateType::Update);
  }
  EXPECT_EQ(engine.RunningCount(), 500);

  // Capturing starts after the 500 accepted pushes, so the one entry expected belongs to the
  // 501st.
  Engine::LogCapture capture;
  bool started = false;
  auto overflow = Tween::Create(1.f).AddOnStart([&] { started = true; });
  overflow.Push(UpdateType::Update);
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].message, "TWEENING: Tweening engine \"Update\" exceeded its capacity!");
  EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
  // The start callback normally runs inside Push, so a false flag shows that the tween was refused
  // before it was started.
  EXPECT_FALSE(started);
  EXPECT_FALSE(overflow.IsAlive());  // nothing holds it any more
  EXPECT_EQ(engine.RunningCount(), 500);

  Frame();  // the short tween completes and frees its slot
  EXPECT_EQ(engine.RunningCount(), 499);
  auto next = Tween::Create(1.f).AddOnStart([&] { started = true; });
  next.Push(UpdateType::Update);
  EXPECT_TRUE(started);
  EXPECT_EQ(engine.RunningCount(), 500);
  // Still the one entry from the overflow: a push into the freed slot is accepted without a
  // message.
  EXPECT_EQ(capture.entries().size(), 1u);
}

TEST_F(TweenEngineTest, OtherEnginesLogTheirOwnName) {
  // With capacity 0 the first fixed push is already refused. With capacity 1 the first late push
  // fits and the second is refused, which makes two errors in all.
  settings->_fixedCapacity = 0;
  settings->_lateCapacity = 1;
  CreateEngines();
  Engine::LogCapture capture;
  Tween::Create(1.f).Push(UpdateType::FixedUpdate);
  Tween::Create(1.f).Push(UpdateType::LateUpdate);
  Tween::Create(1.f).Push(UpdateType::LateUpdate);
  EXPECT_TRUE(capture.Contains("TWEENING: Tweening engine \"FixedUpdate\" exceeded its capacity!", LogLevel::Error));
  EXPECT_TRUE(capture.Contains("TWEENING: Tweening engine \"LateUpdate\" exceeded its capacity!", LogLevel::Error));
  EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST_F(TweenEngineTest, TheWalkUpdatesTheMostRecentlyPushedFirst) {
  CreateEngines();
  Log log;
  // The shared pointer from Named is a temporary, so after each push the engine alone keeps the
  // tween alive.
  for (const char* name : {"a", "b", "c"}) Named(log, name)->Push(UpdateType::Update);
  log.clear();
  Frame();
  EXPECT_EQ(log, (Log{"c", "b", "a"}));
}

TEST_F(TweenEngineTest, PausedTweensAreLeftAloneUntilStoppedOrResumed) {
  CreateEngines();
  ITweenEngine& engine = TweenEngines::GetEngine(UpdateType::Update);
  Log log;
  auto stopped = Named(log, "stopped");
  auto finished = Named(log, "finished", 1.f);
  stopped->Push(UpdateType::Update);
  finished->Push(UpdateType::Update);
  stopped->SetPause(true);
  finished->SetPause(true);
  // At 5 s of a 1 s tween the clock is past the end. The pause still keeps the engine from
  // updating or removing it.
  finished->SetTime(5.f);  // complete, but paused
  log.clear();

  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.RunningCount(), 2);

  // A stop outranks the pause: the tween is still paused, yet the next frame removes it.
  stopped->Stop();
  Frame();
  EXPECT_EQ(engine.RunningCount(), 1);
  EXPECT_TRUE(finished->IsCompleted());

  // Once resumed, the tween gets one last update, which is logged, and is removed and disposed in
  // the same frame.
  finished->SetPause(false);
  Frame();
  EXPECT_EQ(log, (Log{"finished"}));
  EXPECT_EQ(engine.RunningCount(), 0);
  EXPECT_TRUE(finished->disposed());
}

TEST_F(TweenEngineTest, ATweenThatCompletesInAWalkIsDisposedInThatWalk) {
  CreateEngines();
  auto& pool = RecordingModule::Pool();
  auto handle = Tween::Create(0.01f).AddModule(RecordingModule::Get(nullptr));
  handle.Push(UpdateType::LateUpdate);
  // Read after the module was taken from the pool, so its return shows up as exactly one more
  // inactive instance.
  const int before = pool.CountInactive();
  // The cast gives access to UpdateTweens, which runs a single walk with chosen deltas and no
  // player frame around it.
  auto& late = static_cast<TweenEngines::EngineBase&>(TweenEngines::GetEngine(UpdateType::LateUpdate));
  late.UpdateTweens(0.02f, 0.02f);
  // The handle no longer owns the tween after the push, so disposal is observed through the module
  // going back to its pool.
  EXPECT_EQ(pool.CountInactive(), before + 1);
  EXPECT_EQ(late.RunningCount(), 0);
}

TEST_F(TweenEngineTest, AThrowingTweenDoesNotStallTheOthers) {
  CreateEngines();
  ITweenEngine& engine = TweenEngines::GetEngine(UpdateType::Update);
  Log log;
  auto first = Named(log, "first");
  auto thrower = MakeTween(100.f);
  auto last = Named(log, "last");
  first->Push(UpdateType::Update);
  thrower->Push(UpdateType::Update);
  last->Push(UpdateType::Update);
  // Added after the pushes, so that the exception can come from the frame's walk and not from
  // Push.
  thrower->Updated().Add([](ITween&) { throw std::runtime_error("target destroyed"); });
  log.clear();

  Engine::LogCapture capture;
  Frame();
  // The walk goes from the last pushed to the first, so the thrower sits between the two. Seeing
  // "first" shows that the walk went on after the exception.
  EXPECT_EQ(log, (Log{"last", "first"}));
  EXPECT_TRUE(capture.Contains("TWEENING: A tween threw during its update and was removed: target destroyed",
                               LogLevel::Error));
  EXPECT_TRUE(thrower->Stopped());
  EXPECT_TRUE(thrower->disposed());
  EXPECT_EQ(engine.RunningCount(), 2);

  Frame();
  // A second frame adds no error because the thrower is gone, and two more entries from the others
  // bring the log to four.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(TweenEngineTest, StopAllTweensStopsEveryEngineAndTheNextWalkRemovesThem) {
  CreateEngines();
  int completed = 0;
  for (UpdateType type : {UpdateType::Update, UpdateType::FixedUpdate, UpdateType::LateUpdate, UpdateType::Segmented})
    Tween::Create(100.f).AddOnComplete([&] { ++completed; }).Push(type);
  // The argument true completes the tweens as they are stopped, so the callbacks have run before
  // any frame does.
  TweenEngines::StopAllTweens(true);
  EXPECT_EQ(completed, 4);
  EXPECT_EQ(TweenEngines::GetEngine(UpdateType::Segmented).RunningCount(), 0);  // removed at once
  EXPECT_EQ(TweenEngines::GetEngine(UpdateType::Update).RunningCount(), 1);
  // A default frame of about 0.017 s is shorter than a fixed step of 0.02 s and might leave the
  // FixedUpdate engine without a walk. 0.05 s covers at least one step.
  Frame(0.05f);
  for (ITweenEngine* engine : TweenEngines::EnumerateEngines()) EXPECT_EQ(engine->RunningCount(), 0);
  // Removing a stopped tween must not raise its completion a second time.
  EXPECT_EQ(completed, 4);
}

TEST_F(TweenEngineTest, EachEngineTicksInItsPhaseWithItsDeltas) {
  CreateEngines();
  Engine::Time::SetTimeScale(0.5f);
  struct Case {
    UpdateType type;
    bool ignoreTimescale;
    float expected;
  };
  // One frame of 0.1 s at time scale 0.5: 0.05 s of scaled time, two fixed
  // steps of 0.02 s (each 0.04 s unscaled).
  const Case cases[] = {
      {UpdateType::Update, false, 0.05f},     {UpdateType::Update, true, 0.1f},
      {UpdateType::LateUpdate, false, 0.05f}, {UpdateType::LateUpdate, true, 0.1f},
      {UpdateType::FixedUpdate, false, 0.04f}, {UpdateType::FixedUpdate, true, 0.08f},
  };
  std::vector<std::shared_ptr<Tween>> tweens;
  for (const Case& c : cases) {
    auto tween = MakeTween(100.f, 0.f, 1, LoopType::None, &Easing::Linear, c.ignoreTimescale);
    tween->Push(c.type);
    tweens.push_back(tween);
  }
  // The 0.05 s of scaled time hold two steps of 0.02 s, and the remaining 0.01 s runs none. That
  // gives 2 x 0.02 = 0.04 s scaled and 2 x 0.04 = 0.08 s unscaled.
  Frame(0.1f);
  for (std::size_t i = 0; i < tweens.size(); ++i)
    EXPECT_NEAR(tweens[i]->Time(), cases[i].expected, 1e-6f) << static_cast<int>(cases[i].type);
}

TEST_F(TweenEngineTest, SegmentsFillUpToTheirLimit) {
  settings->_segmentSize = 50;
  settings->_segmentedCapacity = 3;
  CreateEngines();
  auto& engine = static_cast<SegmentedEngine&>(TweenEngines::GetEngine(UpdateType::Segmented));
  EXPECT_EQ(engine.MaxCount(), 150);
  std::vector<TweenHandle> handles;
  for (int i = 0; i < 150; ++i) {
    handles.push_back(Tween::Create(100.f));
    handles.back().Push(UpdateType::Segmented);
  }
  // Segments are added as the earlier ones fill: 150 tweens at 50 each need three.
  EXPECT_EQ(engine.segmentCount(), 3);
  EXPECT_EQ(engine.RunningCount(), 150);

  Engine::LogCapture capture;
  auto dropped = Tween::Create(100.f);
  dropped.Push(UpdateType::Segmented);
  EXPECT_TRUE(capture.Contains("TWEENING: SegmentedEngine: segements capacity exceeded!", LogLevel::Error));
  EXPECT_FALSE(dropped.IsAlive());
  EXPECT_EQ(engine.RunningCount(), 150);

  // With room for more segments a fourth one is made.
  engine.Init(100);
  for (auto& handle : handles) handle.StopIfAlive();
  handles.clear();
  // 151 tweens fill three segments of 50 and put one in the fourth. No frame runs after the stops
  // above, so the old tweens must no longer take up room at this point.
  for (int i = 0; i < 151; ++i) Tween::Create(100.f).Push(UpdateType::Segmented);
  EXPECT_EQ(engine.segmentCount(), 4);
  EXPECT_EQ(engine.segment(3).Count(), 1);
}

TEST_F(TweenEngineTest, SegmentsTakeTurnsAndAnEmptiedSegmentIsDeletedOnItsTurn) {
  settings->_segmentSize = 2;
  CreateEngines();
  auto& engine = static_cast<SegmentedEngine&>(TweenEngines::GetEngine(UpdateType::Segmented));
  Log log;
  // Tweens in the same segment share a name, so the log tells which segment ran, not the order
  // inside it.
  auto a1 = Named(log, "A"), a2 = Named(log, "A"), b1 = Named(log, "B"), b2 = Named(log, "B");
  for (auto& t : {a1, a2, b1, b2}) t->Push(UpdateType::Segmented);
  ASSERT_EQ(engine.segmentCount(), 2);
  log.clear();

  // One segment is updated per frame, so four frames make two rounds of A then B, with two entries
  // each time.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(log, (Log{"A", "A", "B", "B", "A", "A", "B", "B"}));

  a1->Stop();
  a2->Stop();
  log.clear();
  Frame();  // A's turn: emptied and deleted
  EXPECT_EQ(engine.segmentCount(), 1);
  // Deleting the emptied segment uses up the frame: B is not updated in its place.
  EXPECT_TRUE(log.empty());
  // B is now the sole segment and has a turn in every frame, so three frames give six entries.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(log, (Log{"B", "B", "B", "B", "B", "B"}));
  // Stopped tweens leave their segment without being disposed.
  EXPECT_FALSE(a1->disposed());
}

TEST_F(TweenEngineTest, ASegmentAdvancesItsTweensByTheTimeSinceItsLastUpdate) {
  settings->_segmentSize = 2;
  CreateEngines();
  // Segment 0 holds x and y, segment 1 holds z; all pushed at game time 0.
  auto x = MakeTween(100.f), y = MakeTween(100.f), z = MakeTween(100.f);
  for (auto& t : {x, y, z}) t->Push(UpdateType::Segmented);

  Frame(0.25f);  // segment 0 at 0.25
  Frame(0.25f);  // segment 1 at 0.5
  Frame(0.25f);  // segment 0 at 0.75
  // Two updates add up: 0.25 s on the first turn, then 0.75 - 0.25 = 0.5 s on the second.
  EXPECT_FLOAT_EQ(x->Time(), 0.75f);
  EXPECT_FLOAT_EQ(z->Time(), 0.5f);

  // w joins segment 1 at 0.75 and gets the whole time since its last update.
  auto w = MakeTween(100.f);
  w->Push(UpdateType::Segmented);
  Frame(0.25f);  // segment 1 at 1.0
  // Segment 1 was last updated at 0.5, so its tweens get 1.0 - 0.5 = 0.5 s, although w has been in
  // it for just 0.25 s.
  EXPECT_FLOAT_EQ(w->Time(), 0.5f);
  EXPECT_FLOAT_EQ(z->Time(), 1.f);
}

TEST_F(TweenEngineTest, TheSegmentedEngineAdvancesByGameTimeWhateverTheTimescaleChoice) {
  CreateEngines();
  auto scaled = MakeTween(100.f);
  auto unscaled = MakeTween(100.f, 0.f, 1, LoopType::None, &Easing::Linear, true);
  scaled->Push(UpdateType::Segmented);
  unscaled->Push(UpdateType::Segmented);
  Engine::Time::SetTimeScale(0.5f);
  // Both tweens fit in one segment, so a single frame reaches both. Each gets 0.25 x 0.5 = 0.125
  // s, whether or not it ignores the time scale.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(scaled->Time(), 0.125f);
  EXPECT_FLOAT_EQ(unscaled->Time(), 0.125f);
}

TEST_F(TweenEngineTest, ACompletedSegmentedTweenIsDisposed) {
  CreateEngines();
  auto& pool = RecordingModule::Pool();
  auto handle = Tween::Create(0.1f).AddModule(RecordingModule::Get(nullptr));
  handle.Push(UpdateType::Segmented);
  const int before = pool.CountInactive();
  Frame(0.25f);
  EXPECT_EQ(pool.CountInactive(), before + 1);
  EXPECT_EQ(TweenEngines::GetEngine(UpdateType::Segmented).RunningCount(), 0);
}

// The walks take a tween's steady update inline: a callback that moves the
// clock during it still decides whether the tween completes in that walk.
TEST_F(TweenEngineTest, ACallbackMovingTheClockDuringASteadyUpdateDecidesCompletion) {
  CreateEngines();
  struct Case {
    UpdateType type;
    float setTo;
    bool completes;
  };
  // Setting the clock to 10 puts it at the end of the 10 s tween, so the walk completes it.
  // Setting it to 0.5 holds it short of the end, so it must keep running.
  for (const Case& c : {Case{UpdateType::Update, 10.f, true}, Case{UpdateType::LateUpdate, 10.f, true},
                        Case{UpdateType::Segmented, 10.f, true}, Case{UpdateType::Update, 0.5f, false}}) {
    auto tween = MakeTween(10.f);
    tween->Push(c.type);
    Frame();  // steady from here on
    const float setTo = c.setTo;
    // The callback refers to the local variable, so the tween must be out of the engine before the
    // round ends.
    tween->Updated().Add([&tween, setTo](ITween&) { tween->SetTime(setTo); });
    Frame();
    Frame();
    EXPECT_EQ(tween->disposed(), c.completes) << static_cast<int>(c.type) << " to " << c.setTo;
    EXPECT_EQ(TweenEngines::GetEngine(c.type).RunningCount(), c.completes ? 0 : 1);
    // Stops the tween that is still running in the last case. The frame after it lets the engine
    // remove it while the variable its callback uses still exists.
    TweenEngines::StopAllTweens(false);
    Frame();
  }
}

TEST_F(TweenEngineTest, SequencesRunToTheirEndInEveryEngine) {
  CreateEngines();
  for (UpdateType type : {UpdateType::Update, UpdateType::FixedUpdate, UpdateType::LateUpdate, UpdateType::Segmented})
    for (SequenceMode mode : {SequenceMode::Sequential, SequenceMode::Parallel}) {
      // One after the other these take 0.15 s, in parallel 0.1 s, the length of the longer one.
      std::vector<std::shared_ptr<Tween>> tweens{MakeTween(0.05f), MakeTween(0.1f)};
      auto sequence = std::make_shared<TweenSequence>(tweens, mode);
      int completed = 0;
      sequence->Completed().Add([&completed](ITween&) { ++completed; });
      sequence->Push(type);
      // The limit of 60 frames, about one second, makes a sequence that never ends fail the checks
      // below instead of hanging the test.
      for (int i = 0; i < 60 && TweenEngines::GetEngine(type).RunningCount() > 0; ++i) Frame();
      EXPECT_EQ(completed, 1) << static_cast<int>(type) << " mode " << static_cast<int>(mode);
      EXPECT_TRUE(tweens[0]->Stopped() && tweens[1]->Stopped());
      EXPECT_EQ(TweenEngines::GetEngine(type).RunningCount(), 0);
    }
}
