/*
 * Steps coroutines through the player's frames and checks when each kind of wait ends: next frame,
 * seconds, a predicate, a physics step, a nested routine and an async scene load. The routines
 * report progress by writing to the test's locals through references, so those locals must outlive
 * the routine's last step. A routine runs inside StartCoroutine up to its first wait and goes on
 * only while a frame runs, which is why the tests compare results between calls to Frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/internal/time_state.hpp"
#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"

using namespace Engine;

namespace {

// Empty because the tests only need some component to start routines on.
struct Host : Component {};

void Frame() { Player::Current().RunFrame(); }

// Callers pass doneFrame as 0, and it stays 0 until the wait ends, so 0 also means not finished.
Routine WaitSeconds(float s, std::uint64_t& doneFrame) {
  co_await Seconds(s);
  doneFrame = Time::frameCount();
}

Routine Steps(std::vector<int>& out) {
  out.push_back(0);
  co_await NextFrame{};
  out.push_back(1);
  co_await NextFrame{};
  out.push_back(2);
}

TEST(RoutineTest, RunsAtOnceUpToTheFirstWait) {
  auto* host = SceneObject::Create("h")->AddComponent<Host>();
  std::vector<int> out;
  RoutineHandle h = host->StartCoroutine(Steps(out));
  EXPECT_EQ(out, (std::vector<int>{0}));
  EXPECT_TRUE(h.IsRunning());
  Frame();
  EXPECT_EQ(out, (std::vector<int>{0, 1}));
  Frame();
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(h.IsRunning());
}

TEST(RoutineTest, ZeroSecondsWaitsOneFrame) {
  auto* host = SceneObject::Create("h")->AddComponent<Host>();
  std::uint64_t done = 0;
  const auto start = Time::frameCount();
  host->StartCoroutine(WaitSeconds(0.f, done));
  EXPECT_EQ(done, 0u);
  Frame();
  EXPECT_EQ(done, start + 1);
}

TEST(RoutineTest, SecondsFollowScaledTime) {
  auto* host = SceneObject::Create("h")->AddComponent<Host>();
  std::uint64_t done = 0;
  host->StartCoroutine(WaitSeconds(0.5f, done));
  Time::SetTimeScale(0.f);
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(done, 0u) << "paused time does not advance scaled waits";
  Time::SetTimeScale(1.f);
  // The wait must end in the 30th or 31st unpaused frame. That fits a frame of about 1/60 s and
  // leaves one frame for rounding in the summed floats.
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_EQ(done, 0u);
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_NE(done, 0u);
}

TEST(RoutineTest, StopsWithItsObjectDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    SceneObject* obj = SceneObject::Create("h");
    auto* host = obj->AddComponent<Host>();
    std::vector<int> out;
    RoutineHandle h = host->StartCoroutine(Steps(out));
    if (destroy) Destroy(obj);
    else obj->SetActive(false);
    // The handle reports the stop at once, before a frame has run. The two frames after it show
    // that the rest of Steps stays unrun.
    EXPECT_FALSE(h.IsRunning());
    Frame();
    Frame();
    EXPECT_EQ(out, (std::vector<int>{0}));
  }
}

TEST(RoutineTest, StartOnInactiveObjectIsAnError) {
  LogCapture log;
  SceneObject* obj = SceneObject::Create("h");
  auto* host = obj->AddComponent<Host>();
  obj->SetActive(false);
  std::vector<int> out;
  EXPECT_FALSE(host->StartCoroutine(Steps(out)));
  // Even the push before the first wait has not happened: calling Steps only creates the routine,
  // and StartCoroutine is what runs its body.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

Routine Throws(int& reached) {
  reached = 1;
  co_await NextFrame{};
  reached = 2;
  throw std::logic_error("routine failed");
}

Routine Parent(int& reached, std::vector<std::string>& order) {
  order.push_back("parent start");
  co_await Throws(reached);
  order.push_back("parent resumed");
}

TEST(RoutineTest, ExceptionEndsOnlyThatRoutineAndTheParentResumes) {
  LogCapture log;
  auto* host = SceneObject::Create("h")->AddComponent<Host>();
  int reached = 0;
  std::vector<std::string> order;
  std::vector<int> other;
  host->StartCoroutine(Parent(reached, order));
  host->StartCoroutine(Steps(other));
  Frame();
  // One frame covers the whole chain: the child resumes, sets 2 and throws, the exception is
  // logged, and the parent continues after its co_await. The exception is not rethrown into the
  // parent, or its second entry would be missing.
  EXPECT_EQ(reached, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"parent start", "parent resumed"}));
  EXPECT_TRUE(log.Contains("routine failed", LogLevel::Exception));
  Frame();
  EXPECT_EQ(other, (std::vector<int>{0, 1, 2}));
}

Routine WaitFor(bool& flag, int& seen) {
  // The flag is captured by reference so that a later change by the test is seen at the next
  // check.
  co_await Until([&flag] { return flag; });
  seen = 1;
}

TEST(RoutineTest, UntilIsTestedOncePerFrame) {
  auto* host = SceneObject::Create("h")->AddComponent<Host>();
  bool flag = false;
  int seen = 0;
  host->StartCoroutine(WaitFor(flag, seen));
  Frame();
  EXPECT_EQ(seen, 0);
  flag = true;
  // Setting the flag does not resume the routine by itself; the predicate is looked at when a
  // frame runs.
  EXPECT_EQ(seen, 0);
  Frame();
  EXPECT_EQ(seen, 1);
}

TEST(RoutineTest, StopThroughHandle) {
  auto* host = SceneObject::Create("h")->AddComponent<Host>();
  std::vector<int> out;
  RoutineHandle h = host->StartCoroutine(Steps(out));
  host->StopCoroutine(h);
  Frame();
  EXPECT_EQ(out, (std::vector<int>{0}));
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

// What ran, in which frame and after how many physics steps.
struct Mark {
  std::string what;
  std::uint64_t frame;
  std::uint64_t step;
  // Compares all three fields, so a matching Mark also proves the frame and the step count.
  friend bool operator==(const Mark&, const Mark&) = default;
};
void Note(std::vector<Mark>& out, const char* what) { out.push_back({what, Time::frameCount(), Time::fixedStepCount()}); }

struct StepCounter : Component {
  std::vector<Mark>* marks = nullptr;
  // The pointer is used unchecked, so marks must be set before the first physics step; the test
  // sets it right after AddComponent.
  void FixedUpdate() override { Note(*marks, "fixed update"); }
};

// One frame, then one physics step, then one more frame.
Routine FrameStepFrame(std::vector<Mark>& marks) {
  co_await NextFrame{};
  Note(marks, "frame");
  co_await FixedStep{};
  Note(marks, "step");
  co_await NextFrame{};
  Note(marks, "frame");
}

TEST(RoutineTest, FixedStepWaitsForTheNextPhysicsStep) {
  // A step every three frames, so that frames without one come between.
  Time::State::SetFixedDeltaTime(3.f * Player::Current().settings().frameDelta);
  std::vector<Mark> marks;
  SceneObject* obj = SceneObject::Create("h");
  obj->AddComponent<StepCounter>()->marks = &marks;
  Frame();
  marks.clear();
  obj->AddComponent<Host>()->StartCoroutine(FrameStepFrame(marks));
  for (int i = 0; i < 8; ++i) Frame();
  // The step after the first frame's wait, whose FixedUpdate runs first.
  std::vector<Mark> routine;
  std::uint64_t stepFrame = 0;
  // Picks the first fixed update recorded after the routine's first mark. With marks frame at 10,
  // fixed update at 12, step at 12 and frame at 13, stepFrame becomes 12 and routine holds the
  // other three. Here 0 means not found yet.
  for (const Mark& m : marks) {
    if (m.what == "fixed update" && stepFrame == 0 && !routine.empty()) stepFrame = m.frame;
    if (m.what != "fixed update") routine.push_back(m);
  }
  ASSERT_EQ(routine.size(), 3u);
  const Mark& first = routine[0];
  EXPECT_GT(stepFrame, first.frame) << "the frame's own steps ran before the wait began";
  EXPECT_LE(stepFrame, first.frame + 3);
  // The wait ends in the same frame as that fixed update and exactly one step after the first
  // mark. The last wait then adds a frame but no step, since steps are three frames apart.
  EXPECT_EQ(routine[1], (Mark{"step", stepFrame, first.step + 1}));
  EXPECT_EQ(routine[2], (Mark{"frame", stepFrame + 1, first.step + 1}));

  // While the time scale is 0 no step runs, so the wait holds.
  marks.clear();
  Time::SetTimeScale(0.f);
  obj->AddComponent<Host>()->StartCoroutine(FrameStepFrame(marks));
  for (int i = 0; i < 30; ++i) Frame();
  // The single mark is the routine's first frame wait, which ends even at time scale 0.
  // StepCounter writes to the same list, so a size of 1 also shows that no physics step ran.
  ASSERT_EQ(marks.size(), 1u);
  Time::SetTimeScale(1.f);
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return m.what != "fixed update"; }), 3);
}

Routine AwaitLoad(std::vector<std::string>& order) {
  auto op = SceneManager::LoadSceneAsync("second", LoadSceneMode::Additive);
  // The operation is held in a local of the coroutine, so its result can still be read after the
  // wait.
  co_await op;
  order.push_back(op->failed() ? "routine failed" : "routine resumed");
}

TEST(RoutineTest, AsyncLoadRaisesSceneLoadedBeforeWaitersResume) {
  SceneManager::SetBuildList({{"first", nullptr}, {"second", [](Scene s) { SceneObject::Create("in second", s); }}});
  SceneManager::LoadScene("first");
  std::vector<std::string> order;
  SceneManager::sceneLoaded().Add([&order](Scene s, LoadSceneMode) { order.push_back("loaded " + s.name()); });
  auto* host = SceneObject::Create("h")->AddComponent<Host>();
  DontDestroyOnLoad(host);
  host->StartCoroutine(AwaitLoad(order));
  EXPECT_TRUE(order.empty());
  Frame();
  // Both entries come from one frame, with the sceneLoaded listener ahead of the waiting routine,
  // so a resumed routine can rely on listeners having run.
  EXPECT_EQ(order, (std::vector<std::string>{"loaded second", "routine resumed"}));
  // The host sits in the persistent scene, which is not counted, so 2 stands for first and second.
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

}  // namespace
