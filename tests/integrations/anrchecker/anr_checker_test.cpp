// The watchdog over its native stand-in: the constructor arguments in order,
// the callback proxies and thread attach, the kept trace, and the real
// watchdog thread: a stalled main thread, a late heartbeat, a healthy run and
// a clean stop. Also built under ThreadSanitizer (scripts/tsan.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "integrations/anrchecker/anr_checker.hpp"
#include "platform/services/call_record.hpp"

using namespace VelmoraSDK::Module::AnrChecker;
using Platform::Services::CallRecord;
using namespace std::chrono_literals;

namespace {

// Tests the watchdog both through its recorded native calls and as a real thread that times the
// main thread. The main thread plays its part by running frames, which answer heartbeats, or by
// blocking, which lets them time out. Reports arrive on the watchdog's thread and are gathered in
// Notices under a mutex, and a separate event repeats them on the main thread. Timing checks
// therefore wait for a condition with a generous limit, or compare counts before and after a stop.
constexpr std::string_view Native = Platform::AnrChecker::WatchdogClass;

// Notices from any thread, with the thread they came on.
struct Notices {
  // Guards `possible` and `falseAlarms`, which the watchdog's thread fills while the test reads
  // them. `possibleOnMain` needs no lock, as it is written and read on the main thread.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<std::string, std::thread::id>> possible, falseAlarms;
  std::vector<std::string> possibleOnMain;

  // The handlers hold `this`, so a test declares its Notices before the checker. Locals are
  // destroyed in reverse order, and the watchdog's thread is then gone before the vectors it
  // writes to.
  void Listen() {
    AnrChecker::OnPossibleAnrDetected().Add([this](const std::string& trace) { Add(possible, trace); });
    AnrChecker::OnFalseAnrDetected().Add([this](const std::string& trace) { Add(falseAlarms, trace); });
    AnrChecker::OnPossibleAnrDetectedOnMainThread().Add([this](const std::string& trace) {
      EXPECT_TRUE(Engine::MainThread::IsMainThread());
      possibleOnMain.push_back(trace);
    });
  }
  void Add(std::vector<std::pair<std::string, std::thread::id>>& to, const std::string& trace) {
    std::lock_guard lock(mutex);
    to.emplace_back(trace, std::this_thread::get_id());
    changed.notify_all();
  }
  // Waits without running frames: the main thread stalls meanwhile.
  bool StallUntilPossible(std::size_t count) {
    std::unique_lock lock(mutex);
    // The predicate covers a report that came before the wait began as well as spurious wake-ups.
    // The mutex is released during the wait, so Add can get in. After 10 s without enough reports
    // the result is false.
    return changed.wait_for(lock, 10s, [&] { return possible.size() >= count; });
  }
  // Takes the mutex itself, so it must not be called while the caller holds it: std::mutex cannot
  // be locked twice by one thread.
  std::size_t Count(const std::vector<std::pair<std::string, std::thread::id>>& of) {
    std::lock_guard lock(mutex);
    return of.size();
  }
};

// Frames with a short pause each, for about `duration`, or until `done`.
template <typename Done>
void RunFramesFor(std::chrono::milliseconds duration, Done done) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // `done` is asked before each frame, so no frame runs if it is already true. The steady clock
  // keeps the limit free from changes to the system time.
  while (std::chrono::steady_clock::now() < end && !done()) {
    Engine::Player::Current().RunFrame();
    std::this_thread::sleep_for(1ms);
  }
}

TEST(AnrChecker, NativeClassReceivesItsNineArgumentsInOrder) {
  {
    // The last argument, -4, is no usable number of lines and reaches the native class as 3, the
    // same value as the default.
    AnrChecker checker(CheckerSettings(10, 20, 30, LogLevel::Debug, false, true, -4));
    const auto calls = CallRecord::Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].client, "NativeBridge");
    EXPECT_EQ(calls[0].args["field"], "currentActivity");
    auto made = CallRecord::Calls(Native, "new");
    ASSERT_EQ(made.size(), 1u);
    // Comparing the dumped text checks the order of the arguments along with their values.
    // LogLevel::Debug arrives as 0.
    EXPECT_EQ(made[0].args.dump(),
              R"({"checkInterval":10,"checkTimeout":20,"healthCheckTimeout":30,"logLevel":0,"useAutoKilling":false,)"
              R"("useAutoRestart":true,"maxLinesNumberForStackTraceCache":3,)"
              R"("possibleAnrCallback":"com.velmora.anrchecker.ICallback",)"
              R"("falseAnrCallback":"com.velmora.anrchecker.ICallback"})");
    auto context = CallRecord::Calls(Native, "setContext");
    ASSERT_EQ(context.size(), 1u);
    // The context can be set only on an object that exists, so its call must carry a later
    // sequence number than the constructor's.
    EXPECT_GT(context[0].sequence, made[0].sequence);
    EXPECT_EQ(context[0].args["context"], "android.app.Activity");
  }
  // Drops the first checker's calls, so that the single "new" found below belongs to the default
  // settings.
  CallRecord::Clear();
  AnrChecker defaults;
  auto made = CallRecord::Calls(Native, "new");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].args["checkInterval"], 1500);
  EXPECT_EQ(made[0].args["checkTimeout"], 2000);
  EXPECT_EQ(made[0].args["healthCheckTimeout"], 800);
  EXPECT_EQ(made[0].args["logLevel"], 1);
  EXPECT_EQ(made[0].args["useAutoKilling"], true);
  EXPECT_EQ(made[0].args["useAutoRestart"], true);
  EXPECT_EQ(made[0].args["maxLinesNumberForStackTraceCache"], 3);
  EXPECT_EQ(CallRecord::Count(Native, "start"), 0u) << "created, not started";
}

TEST(AnrChecker, ProxiesInvokeTheirDelegate) {
  int plain = 0;
  std::vector<std::string> texts;
  // A proxy takes either kind of delegate and can be called either way. A text delegate called
  // without a text gets "", and a plain one ignores the text it is given.
  auto withText = AndroidJavaProxyCallback::ProxyCallback([&](const std::string& t) { texts.push_back(t); });
  auto without = AndroidJavaProxyCallback::ProxyCallback([&] { ++plain; });
  withText->OnCallback("trace");
  withText->OnCallback();
  without->OnCallback();
  without->OnCallback("ignored");
  EXPECT_EQ(texts, (std::vector<std::string>{"trace", ""}));
  EXPECT_EQ(plain, 2);
  AndroidJavaProxyCallback empty;
  empty.OnCallback("nothing happens");
  EXPECT_EQ(CallRecord::Count("NativeBridge", "AttachCurrentThread"), 0u) << "made on the main thread";
}

TEST(AnrChecker, OtherThreadsAreAttachedWhileTheyMakeProxies) {
  bool ran = false;
  std::thread other([&] {
    EXPECT_FALSE(AndroidCallbackDispatcher::IsMainThread(std::this_thread::get_id()))
        << "no dispatcher: the engine's main thread decides";
    // The action runs between attach and detach: inside it one attach and no detach have been
    // recorded, and the detach is there once the thread is joined.
    AndroidCallbackDispatcher::CheckThreadAttach([&] {
      ran = true;
      EXPECT_EQ(CallRecord::Count("NativeBridge", "AttachCurrentThread"), 1u);
      EXPECT_EQ(CallRecord::Count("NativeBridge", "DetachCurrentThread"), 0u);
    });
  });
  // Joining first makes it valid to read `ran`, which the other thread wrote without a lock.
  other.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(CallRecord::Count("NativeBridge", "DetachCurrentThread"), 1u);
  AndroidCallbackDispatcher::CheckThreadAttach(nullptr);

  AndroidCallbackDispatcher::Initialize();
  AndroidCallbackDispatcher::Initialize();
  ASSERT_NE(AndroidCallbackDispatcher::Instance(), nullptr);
  EXPECT_EQ(AndroidCallbackDispatcher::Instance()->gameObject()->name(), "ANRChecker - AndroidCallbackDispatcher");
  EXPECT_TRUE(AndroidCallbackDispatcher::IsMainThread(std::this_thread::get_id()));
  // On the main thread the action runs directly, and the attach count stays at the 1 left by the
  // other thread.
  AndroidCallbackDispatcher::CheckThreadAttach([&] { ran = false; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(CallRecord::Count("NativeBridge", "AttachCurrentThread"), 1u);
}

TEST(AnrChecker, PreviousSessionIsAskedOnceAndAnEmptyAnswerStaysCached) {
  AnrChecker checker;
  // Starts with a text in it to show that a negative answer also clears the output. One native
  // call for two questions means that the empty answer is remembered too.
  std::string trace = "stale";
  EXPECT_FALSE(checker.WasAnrInPreviousSession(trace));
  EXPECT_EQ(trace, "");
  EXPECT_FALSE(checker.WasAnrInPreviousSession(trace));
  EXPECT_EQ(CallRecord::Count(Native, "getCashedStackTrace"), 1u);
}

TEST(AnrChecker, ARealStallRaisesPossibleAnrOnTheWatchdogThreadThenAFalseAlarm) {
  Notices notices;
  notices.Listen();
  {
    // The main thread is checked every 2 ms and has 40 ms to answer; killing and restarting are
    // on, and two lines of the trace are kept.
    AnrChecker checker(CheckerSettings(2, 40, 20, LogLevel::Production, true, true, 2));
    checker.StartChecking();
    // Answers some heartbeats first, so the trace has a last answered frame to name.
    RunFramesFor(20ms, [] { return false; });
    ASSERT_TRUE(notices.StallUntilPossible(1)) << "no report while the main thread stalled";
    {
      std::lock_guard lock(notices.mutex);
      EXPECT_NE(notices.possible[0].second, std::this_thread::get_id()) << "raised on the watchdog's thread";
      EXPECT_NE(notices.possible[0].first.find("did not answer within 40 ms"), std::string::npos);
      EXPECT_NE(notices.possible[0].first.find("last answered in frame "), std::string::npos);
    }
    // Running frames again lets the late heartbeat be answered, which raises the false alarm, and
    // delivers the main-thread event. Both are waited for, as they need not come in the same
    // frame.
    RunFramesFor(10s, [&] { return notices.Count(notices.falseAlarms) > 0 && !notices.possibleOnMain.empty(); });
    // A loaded machine may stall a frame more; each report is counted the same way.
    EXPECT_GE(notices.Count(notices.falseAlarms), 1u) << "the late heartbeat";
    EXPECT_GE(notices.possibleOnMain.size(), 1u) << "handed to the main thread";
    auto kill = CallRecord::Calls(Native, "killProcess");
    // Each possible report asks for one kill and one restart. The kill is only recorded, with
    // "carriedOut" false, so the test process lives on.
    ASSERT_EQ(kill.size(), notices.Count(notices.possible));
    EXPECT_EQ(kill[0].args["carriedOut"], false);
    EXPECT_EQ(CallRecord::Count(Native, "restartApplication"), kill.size());
    checker.StopChecking();
    const std::size_t reports = notices.Count(notices.possible);
    std::this_thread::sleep_for(60ms);  // a stall past the time-out, after the stop
    EXPECT_EQ(notices.Count(notices.possible), reports) << "nothing after the stop";
  }
  // The next session finds the first lines of the trace.
  AnrChecker next;
  std::string trace;
  EXPECT_TRUE(next.WasAnrInPreviousSession(trace));
  // The first and last newline being at the same place rules out a third line, in keeping with the
  // limit of 2 given above.
  EXPECT_EQ(trace.find('\n'), trace.rfind('\n')) << "two lines kept";
  EXPECT_NE(trace.find("did not answer within 40 ms"), std::string::npos);
}

TEST(AnrChecker, AHealthyRunReportsNothing) {
  Notices notices;
  notices.Listen();
  // The time-out of 5 s is far above the 150 ms run, so a slow machine does not turn a delayed
  // frame into a report.
  AnrChecker checker(CheckerSettings(1, 5000, 2500, LogLevel::Production, true, true, 3));
  checker.StartChecking();
  RunFramesFor(150ms, [] { return false; });
  checker.StopChecking();
  EXPECT_EQ(notices.Count(notices.possible), 0u);
  EXPECT_EQ(notices.Count(notices.falseAlarms), 0u);
  EXPECT_EQ(CallRecord::Count(Native, "killProcess"), 0u);
}

TEST(AnrChecker, StopsCleanlyAlsoWhenDestroyedMidCheck) {
  Notices notices;
  notices.Listen();
  {
    AnrChecker checker(CheckerSettings(1, 30, 10, LogLevel::Production, false, false, 3));
    checker.StartChecking();
    checker.StartChecking();
    std::this_thread::sleep_for(5ms);  // a heartbeat waits for an answer
    checker.StopChecking();
    checker.StopChecking();
    checker.StartChecking();  // starts again after a stop
    std::this_thread::sleep_for(3ms);
  }  // destroyed while checking: the thread is joined
  const std::size_t reports = notices.Count(notices.possible);
  std::this_thread::sleep_for(50ms);
  Engine::Player::Current().RunFrame();  // late heartbeats find no watchdog
  EXPECT_EQ(notices.Count(notices.possible), reports);
  // Starts are recorded even when the watchdog already runs: two in a row and one after the stop
  // make 3.
  EXPECT_EQ(CallRecord::Count(Native, "start"), 3u);
}

TEST(AnrChecker, TestAnrIsReportedFromTheWatchdog) {
  Notices notices;
  notices.Listen();
  // With 5 s for each interval the ordinary check is slow to act, and the text looked for below is
  // that of the test report. The request made before the start is kept and reported once the
  // thread runs.
  AnrChecker checker(CheckerSettings(5000, 5000, 5000, LogLevel::Debug, false, false, 3));
  checker.GenerateTestAnr();
  EXPECT_EQ(notices.Count(notices.possible), 0u) << "not started: nothing runs";
  checker.StartChecking();
  ASSERT_TRUE(notices.StallUntilPossible(1));
  // Declared after the checker, so it is released before the checker's destructor joins the
  // thread, which may itself be waiting for this mutex.
  std::lock_guard lock(notices.mutex);
  EXPECT_NE(notices.possible[0].first.find("Test ANR"), std::string::npos);
}

TEST(AnrChecker, AMissingNativeClassFailsTheConstructor) {
  const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "answers";
  std::filesystem::create_directories(folder / "platform");
  std::ofstream(folder / "platform" / "anr_checker.json") << R"({"classMissing": true})";
  Engine::Content::SetFolder(folder);
  EXPECT_THROW(AnrChecker(), Platform::Native::NativeError);
}

}  // namespace

namespace {

TEST(AnrChecker, SettingsAssetLoadsOnceFromTheResources) {
  const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "answers";
  Engine::Content::SetFolder(folder);
  EXPECT_EQ(CheckerSettingsSO::Instance(), nullptr) << "none authored";
  // The first lookup found no asset. Resetting the statics makes the next one start afresh, and
  // the content folder is set again after the reset.
  Engine::Statics::ResetAll();
  Engine::Content::SetFolder(folder);
  std::filesystem::create_directories(folder / "resources" / "AnrChecker");
  std::ofstream(folder / "resources" / "AnrChecker" / "AnrCheckerSettings.json")
      << R"({"type": "VelmoraSDK.Module.AnrChecker.CheckerSettingsSO", "fields": {"_settings": {"CheckInterval": 100,
            "LogLevel": "Debug"}}})";
  CheckerSettingsSO* asset = CheckerSettingsSO::Instance();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->Settings().CheckInterval, 100);
  EXPECT_EQ(asset->Settings().CheckTimeout, 2000) << "unauthored fields keep their defaults";
  EXPECT_EQ(asset->Settings().LogLevel, LogLevel::Debug);
  // The same pointer on a second call shows that the asset is not loaded again.
  EXPECT_EQ(CheckerSettingsSO::Instance(), asset);
}

}  // namespace
