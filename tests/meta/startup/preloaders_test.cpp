// The connectivity preloader: offline and online starts, the time-out of a
// check nobody answers, the focus rule, the back-off between failed tests and
// the work that waits for a connection after the first level; the first
// showing of the transition screen; the preloading canvas hidden at the first
// level load.
#include "meta/startup/preloaders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/log.hpp"
#include "platform/network/reachability.hpp"
#include "platform/web/web_request.hpp"
#include "tests/meta/startup/startup_support.hpp"

using namespace StartupTests;
using Game::Scripts::Runtime::Preloading::EnableTransitionScreenPreloader;
using Game::Scripts::Runtime::Preloading::InternetConnectionPreloader;
using Game::Scripts::Runtime::Preloading::PreloadingDisabler;
using Platform::Web::Answer;
using Platform::Web::Reply;
using Platform::Web::Result;
using Tarnwick::SceneManagement::Runtime::PreloadingModulesManager;

namespace {

// The frame counts in these tests follow from this step: a 2 s time-out is 120 frames, the 10 s
// one is 600.
constexpr double FrameSeconds = 1.0 / 60.0;

// A web client whose answers the test scripts; it notes when each GET was sent.
class ScriptedWeb final : public Platform::Web::IWebClient {
 public:
  // The URL and the time are stored before the hook runs, so onSend sees a count that includes the
  // current request. The reply is read from `next` after the hook, and a change made to `next`
  // once Get has returned only reaches the following request.
  Reply Get(const std::string& url) override {
    urls.push_back(url);
    sentAt.push_back(Engine::Time::timeAsDouble());
    if (onSend) onSend();
    return next;
  }
  // `frames` is how long the answer takes to arrive. The status is 200 for a success and 0 for the
  // failures. A reply that never comes is not built here but as a Reply with an empty answer.
  static Reply Answering(Result result, int frames = 1) {
    Reply r;
    r.frames = frames;
    r.answer = Answer{result, result == Result::Success ? 200 : 0, "", ""};
    return r;
  }
  // Requests fail unless a test sets another reply, which is what the back-off tests rely on.
  Reply next = Answering(Result::ConnectionError);
  std::vector<std::string> urls;
  std::vector<double> sentAt;
  std::function<void()> onSend;
};

class ConnectionTest : public StartupTest {
 protected:
  // The table tests call this again after resetting the statics, so it has to rebuild everything
  // the tests use. The scripted client is registered before the module is created. The host is
  // persistent, so a level load does not take the module away.
  void SetUp() override {
    StartupTest::SetUp();
    web = std::make_shared<ScriptedWeb>();
    Platform::Services::Clients::Set<Platform::Web::IWebClient>(web);
    auto* host = Persistent("modules[preloader]");
    owner = host->AddComponent<PreloadingModulesManager>();
    preloader = owner->AddNewModule<InternetConnectionPreloader>();
  }
  static void Offline() {
    Platform::Network::Reachability::Set(Platform::Network::NetworkReachability::NotReachable);
  }
  // Starts the module's load; the frames until it ends (-1: not within the limit).
  int LoadFrames(int limit = 1000) {
    // FramesUntil checks its condition before it runs a frame, so a load that finishes inside
    // StartCoroutine counts as 0 frames.
    const Engine::RoutineHandle load = owner->StartCoroutine(preloader->Load());
    return FramesUntil([load] { return !load.IsRunning(); }, limit);
  }
  // Raises only the event, with no manager, handle or scene behind it, so the module is tested
  // without a real level load. The frame afterwards lets work started by the event take its first
  // step.
  void FirstLevelLoaded() {
    Manager::Level().AfterLoad.Raise(nullptr, nullptr, Engine::Scene());
    Frame();
  }

  std::shared_ptr<ScriptedWeb> web;
  PreloadingModulesManager* owner = nullptr;
  InternetConnectionPreloader* preloader = nullptr;
};

// Zero frames means that the load ended within the call that started it, and the empty URL list
// shows that the device state was looked at before a request was sent.
TEST_F(ConnectionTest, AnOfflineDeviceEndsAtOnceWithoutARequest) {
  Offline();
  EXPECT_EQ(LoadFrames(), 0);
  EXPECT_FALSE(preloader->IsPreloadingReachability());
  EXPECT_FALSE(preloader->IsProcessPreloadingReachability());
  EXPECT_TRUE(web->urls.empty());
}

TEST_F(ConnectionTest, AnOnlineCheckWaitsForItsAnswerAndANeverAnsweredOneForItsTimeOut) {
  struct Case {
    const char* name;
    Reply reply;
    float timeout;
    // The expected length of the load: the reply's own delay when an answer comes, otherwise the
    // time-out in frames, such as 2 s * 60 = 120.
    int frames;
    bool reachable;
  };
  const Case cases[] = {
      {"success", ScriptedWeb::Answering(Result::Success, 3), 10.f, 3, true},
      {"protocol error", ScriptedWeb::Answering(Result::ProtocolError, 2), 10.f, 2, false},
      {"data error", ScriptedWeb::Answering(Result::DataProcessingError, 2), 10.f, 2, false},
      {"no answer", Reply{1, std::nullopt}, 2.f, 120, false},
      // A time-out that would let the check wait for ever reads as 10 s.
      {"no answer, no time-out", Reply{1, std::nullopt}, 0.f, 600, false},
      {"no answer, negative time-out", Reply{1, std::nullopt}, -5.f, 600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases must not share a module or a registered client, so the statics are cleared first
    // and the fixture is then built anew.
    Engine::Statics::ResetAll();
    SetUp();
    web->next = c.reply;
    preloader->_timeout = c.timeout;
    // One frame of tolerance covers whether the starting or the finishing frame is counted.
    EXPECT_NEAR(LoadFrames(), c.frames, 1);
    EXPECT_EQ(preloader->IsPreloadingReachability(), c.reachable);
    EXPECT_FALSE(preloader->IsProcessPreloadingReachability());
    EXPECT_EQ(web->urls, (std::vector<std::string>{"https://connectivity.example.com/generate_204"}));
    EXPECT_EQ(Platform::Web::WebRequest::RunningCount(), 0u) << "the request is released";
  }
}

TEST_F(ConnectionTest, RegainingFocusRestartsOnlyASuccessfulCheckBeforeTheFirstLevel) {
  struct Case {
    const char* name;
    Result first;
    bool levelLoaded;
    // The total over the whole case: 1 for the load itself, and 2 when the regained focus sends
    // another.
    std::size_t requests;
  };
  const Case cases[] = {
      {"after a success", Result::Success, false, 2},
      {"after a failure", Result::ConnectionError, false, 1},
      {"after the first level", Result::Success, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Statics::ResetAll();
    SetUp();
    web->next = ScriptedWeb::Answering(c.first, 1);
    // FramesUntil returns -1 past its limit, so this stops the case if the first check never
    // finishes.
    ASSERT_GE(LoadFrames(), 0);
    if (c.levelLoaded) FirstLevelLoaded();
    // No frame runs between these calls and the checks below, so the new request and the busy flag
    // must come from the focus change itself, not from a later update.
    Engine::Player::Current().SetFocus(false);
    Engine::Player::Current().SetFocus(true);
    EXPECT_TRUE(preloader->IsFocusRegained());
    EXPECT_EQ(web->urls.size(), c.requests);
    // Modules that wait on the result wait for the fresh one.
    EXPECT_EQ(preloader->IsProcessPreloadingReachability(), c.requests == 2);
    Frame();
    EXPECT_FALSE(preloader->IsFocusRegained()) << "the flag lasts one frame";
  }
}

// The waits between failed tests: from one test's answer to the next test.
std::vector<double> Waits(const ScriptedWeb& web) {
  std::vector<double> waits;
  // The scripted failure takes one frame to arrive, and that frame is not part of the wait. Sends
  // 121 frames apart therefore give a wait of 120 frames, or 2.0 s. Six sends yield five waits.
  for (std::size_t i = 1; i < web.sentAt.size(); ++i) waits.push_back(web.sentAt[i] - web.sentAt[i - 1] - FrameSeconds);
  return waits;
}

TEST_F(ConnectionTest, FailedTestsBackOffAndAFocusRegainResetsTheWait) {
  const Engine::RoutineHandle waiting = preloader->StartCoroutine(preloader->WaitForReachability());
  const double start = Engine::Time::timeAsDouble();
  // The fourth test fails in a frame in which the focus comes back.
  bool focusNextFrame = false;
  // Assigned at every send, so the flag is true only after the fourth request. The loop then
  // raises the focus before the next frame, the one in which that request's failure arrives.
  web->onSend = [&] { focusNextFrame = web->urls.size() == 4; };
  // The waits add up to 1 + 2 + 4 + 8 + 1 + 2 = 18 s, so the limit of 40 s is reached only if the
  // sequence stalls.
  for (int frame = 0; frame < 60 * 40 && web->urls.size() < 6; ++frame) {
    // The exchange clears the flag as it reads it, so the focus comes back once only.
    if (std::exchange(focusNextFrame, false)) Engine::Player::Current().SetFocus(true);
    Frame();
    // The fifth request already took its failing reply when it was sent. The success set here goes
    // to the sixth, which leaves a fifth wait to measure.
    if (web->urls.size() == 5) web->next = ScriptedWeb::Answering(Result::Success);
  }
  ASSERT_GE(web->sentAt.size(), 6u);
  EXPECT_NEAR(web->sentAt[0] - start, 1.0, 2 * FrameSeconds) << "the first test a second after the start";
  const std::vector<double> waits = Waits(*web);
  // The wait doubles from 2 to 8 s. The focus regained after the fourth failure puts it back to 1
  // s, and the fifth failure doubles that to 2 s.
  const double expected[] = {2.0, 4.0, 8.0, 1.0, 2.0};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(waits[i], expected[i], 2 * FrameSeconds) << "wait " << i;
  // The sixth answer needs a frame to arrive before the waiting routine can end.
  Engine::Player::Current().RunFrames(2);
  EXPECT_FALSE(waiting.IsRunning()) << "reached";
}

TEST_F(ConnectionTest, ARegainedFocusEndsALongWaitEarly) {
  preloader->StartCoroutine(preloader->WaitForReachability());
  // The fourth request goes out after about 1 + 2 + 4 + 8 = 15 s, inside the limit of 20 s.
  ASSERT_GE(FramesUntil([&] { return web->urls.size() == 4; }, 60 * 20), 0);  // then a wait of 8 s
  Engine::Player::Current().RunFrames(60);
  Engine::Player::Current().SetFocus(true);
  // Only three frames are allowed, so the request must come from the focus and not from the wait
  // running out.
  ASSERT_GE(FramesUntil([&] { return web->urls.size() == 5; }, 3), 0);
}

TEST_F(ConnectionTest, WorkWaitingForAConnectionRunsOnceAfterTheFirstLevelInTurn) {
  web->next = ScriptedWeb::Answering(Result::Success);
  std::vector<std::string> log;
  // Builds a piece of work that logs its start when called and its end `frames` frames later. The
  // gap between the two entries would show if a second piece started before the first had ended.
  auto work = [&](const char* name, int frames) {
    return [&log, this, name, frames]() -> Engine::RoutineHandle {
      log.push_back(std::string(name) + " starts");
      // The routine takes its data as parameters and captures nothing. Parameters are copied into
      // the coroutine, whereas captures would live in the temporary lambda, which is gone once
      // this statement ends while the routine still runs.
      return owner->StartCoroutine([](std::vector<std::string>* l, const char* n, int f) -> Engine::Routine {
        for (int i = 0; i < f; ++i) co_await Engine::NextFrame{};
        l->push_back(std::string(n) + " ends");
      }(&log, name, frames));
    };
  };
  preloader->WaitSecondarySequenceReachability(work("first", 30));
  preloader->WaitSecondarySequenceReachability(work("second", 5));
  Engine::Player::Current().RunFrames(120);
  EXPECT_TRUE(log.empty()) << "nothing before the first level";

  FirstLevelLoaded();
  EXPECT_TRUE(preloader->IsFirstLevelLoaded());
  EXPECT_TRUE(preloader->IsSecondaryStarted());
  // The lower bound of 55 frames is a second less a little slack: the first piece must not start
  // straight from the level event.
  ASSERT_GE(FramesUntil([&] { return log.size() == 1; }, 120), 55) << "a test a second later, then the work";
  // By now the queue is being worked through. Work added at this point is refused with a log line,
  // and the full log below has no entry for it.
  Engine::LogCapture captured;
  preloader->WaitSecondarySequenceReachability(work("late", 1));
  EXPECT_TRUE(captured.Contains("dropped"));
  ASSERT_GE(FramesUntil([&] { return log.size() == 4; }, 300), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"first starts", "first ends", "second starts", "second ends"}));
  EXPECT_EQ(web->urls.size(), 2u) << "one test before each piece of work";
  // A level loaded later starts nothing again.
  Manager::Level().AfterLoad.Raise(nullptr, nullptr, Engine::Scene());
  Engine::Player::Current().RunFrames(300);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(ConnectionTest, WorkQueuedOnlyAfterTheFirstLevelNeverRuns) {
  web->next = ScriptedWeb::Answering(Result::Success);
  FirstLevelLoaded();
  EXPECT_FALSE(preloader->IsSecondaryStarted()) << "an empty queue starts nothing";
  int ran = 0;
  Engine::LogCapture captured;
  // The returned handle is empty because this callable must not be reached; the counter would
  // reveal a call.
  preloader->WaitSecondarySequenceReachability([&] {
    ++ran;
    return Engine::RoutineHandle();
  });
  EXPECT_EQ(captured.Count(Engine::LogLevel::Warning), 1u) << "said, not silent";
  // Five seconds, well beyond the one-second delay before a test.
  Engine::Player::Current().RunFrames(300);
  EXPECT_EQ(ran, 0);
  // The entry stays in the queue although nothing will take it out.
  EXPECT_EQ(preloader->QueuedCount(), 1u);
}

// --- the transition screen's first showing and the preloading canvas --------------------------

using StartupScreensTest = StartupTest;

TEST_F(StartupScreensTest, TheTransitionPreloaderEndsOnceTheViewIsCoveredAndTheFirstLoadUncovers) {
  TransitionRig rig = MakeTransition(0.2f, 0.1f);
  auto* owner = Persistent("modules[preloader]")->AddComponent<PreloadingModulesManager>();
  auto* module = owner->AddNewModule<EnableTransitionScreenPreloader>();
  const Engine::RoutineHandle load = owner->StartCoroutine(module->Load());
  // A cover of 0.2 s is 12 frames and an indicator fade of 0.1 s is 6, which makes 18 one after
  // the other.
  EXPECT_NEAR(FramesUntil([&] { return !load.IsRunning(); }), 18, 2) << "the cover, then the indicator";
  EXPECT_TRUE(rig.Active());
  // The preloader leaves the screen up with an uncovering armed; the level loaded by StartUp is
  // what releases it.
  EXPECT_TRUE(rig.loader->IsWaitingForLevel());
  StartUp();
  ASSERT_GE(FramesUntil([&] { return !rig.Active(); }), 0);

  // Without a transition screen the step does not wait.
  Engine::Destroy(rig.loader->gameObject());
  Frame();
  Engine::LogCapture log;
  const Engine::RoutineHandle again = owner->StartCoroutine(module->Load());
  // The load ends inside StartCoroutine, with one error logged, so a start-up sequence cannot hang
  // on a missing screen.
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(StartupScreensTest, ThePreloadingCanvasGoesAtTheFirstLevelLoadOnly) {
  auto* object = Persistent("PreloadingScreen");
  auto* canvas = object->AddComponent<Engine::UI::Canvas>();
  // The object is inactive while it is put together, so `_canvas` is set before the component
  // becomes active.
  object->SetActive(false);
  object->AddComponent<PreloadingDisabler>()->_canvas = canvas;
  object->SetActive(true);
  StartUp();
  EXPECT_FALSE(canvas->enabled());
  EXPECT_FALSE(object->activeSelf());
  // Gone with its object, it no longer listens.
  canvas->SetEnabled(true);
  // The canvas was switched on again by hand. If the component still listened, this second load
  // would switch it off.
  manager->LoadNextLevel();
  Settle();
  EXPECT_TRUE(canvas->enabled());
}

}  // namespace
