/*
 * Watches the main loop from a thread of its own. Run posts numbered tasks through PostHeartbeat;
 * a task running on the main thread writes its number, time and frame into the shared Heartbeat
 * and signals the condition variable Run sleeps on. Silence past the time-out leads to
 * ReportPossibleAnr, a late answer to ReportFalseAnr. The heartbeat's mutex guards what both
 * threads touch, and is released around reports. The kept trace is read once, at construction, so
 * getCashedStackTrace still returns the earlier session's text after a new trace has been written.
 */
#include "platform/anrchecker/native_anr_checker.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/time.hpp"

namespace Platform::AnrChecker {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// The kept trace is a few lines; a larger file is not one of ours.
constexpr std::size_t kMaxTraceBytes = std::size_t{1} << 20;

// What the watchdog's thread and the heartbeat tasks on the main thread share;
// the tasks hold it, so a late task never touches a stopped watchdog.
struct Heartbeat {
  std::mutex mutex;
  std::condition_variable changed;
  std::uint64_t answered = 0;  // the last heartbeat the main loop answered
  Clock::time_point answeredAt;
  std::uint64_t lastFrame = 0;  // the main loop's frame at that answer
  bool stopping = false;
  bool testRequested = false;
};

class WatchdogStandIn final : public INativeAnrChecker, Services::StandIn {
 public:
  explicit WatchdogStandIn(WatchdogArguments arguments)
      : StandIn(std::string(WatchdogClass), "anr_checker"),
        args_(std::move(arguments)),
        traceFile_(std::filesystem::path(Engine::Application::persistentDataPath()) / TraceFileName),
        previousTrace_(ReadPreviousTrace()) {}
  ~WatchdogStandIn() override { Join(); }

  void setContext(std::shared_ptr<Native::NativeObject> context) override {
    Record("setContext", {{"context", context ? context->className : std::string("null")}});
    context_ = std::move(context);
  }

  void start() override {
    Record("start");
    std::lock_guard lock(startStop_);
    // joinable stays true until Join has joined or detached the thread, so a second start in
    // between changes nothing.
    if (thread_.joinable()) return;
    {
      std::lock_guard state(beat_->mutex);
      // An earlier Join leaves this true. It is cleared before the thread exists, or Run would
      // leave its loop at once.
      beat_->stopping = false;
    }
    thread_ = std::thread([this] { Run(); });
  }

  void stop() override {
    Record("stop");
    Join();
  }

  void generateTestAnr() override {
    Record("generateTestAnr");
    std::lock_guard lock(beat_->mutex);
    beat_->testRequested = true;
    beat_->changed.notify_all();
  }

  std::string getCashedStackTrace() override {
    Record("getCashedStackTrace");
    return previousTrace_;
  }

 private:
  // A kept file wins over the configured answer. If the file exists but reading it throws, the
  // result is empty text and the configured answer is not used; an error while looking for the
  // file counts as no file.
  std::string ReadPreviousTrace() const {
    std::error_code ec;
    if (std::filesystem::is_regular_file(traceFile_, ec)) {
      try {
        return Engine::ReadFile(traceFile_, kMaxTraceBytes);
      } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("The previous stack trace cannot be read: ") + e.what());
        return {};
      }
    }
    return Answer<std::string>({"cachedStackTrace"}, "");
  }

  void Join() {
    std::lock_guard lock(startStop_);
    {
      std::lock_guard state(beat_->mutex);
      // Set under the heartbeat's mutex, so the change cannot fall between Run testing its wait
      // condition and going to sleep, which would lose the wake-up.
      beat_->stopping = true;
      beat_->changed.notify_all();
    }
    if (!thread_.joinable()) return;
    // A callback that stops its own watchdog cannot wait for itself.
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
  }

  // Asks the main loop for heartbeat `number`.
  void PostHeartbeat(std::uint64_t number) {
    std::shared_ptr<Heartbeat> beat = beat_;
    Engine::MainThread::Post([beat, number] {
      std::lock_guard lock(beat->mutex);
      // Keeps the answered number from going backwards: with 5 answered, a late task for 3 changes
      // neither the time nor the frame.
      if (number <= beat->answered) return;
      beat->answered = number;
      // Taken inside the task, so the measured delay is the main loop's and leaves out the time
      // the watchdog needs to wake up.
      beat->answeredAt = Clock::now();
      beat->lastFrame = Engine::Time::frameCount();
      beat->changed.notify_all();
    });
  }

  std::string Trace(std::string_view first, std::uint64_t lastFrame) const {
    return std::string(first) + "\n" + fmt::format("main thread last answered in frame {0}", lastFrame) +
           "\n\tat Engine.Player.RunFrame";
  }

  // Keeps the first lines of the trace for the next session.
  void KeepTrace(const std::string& trace) const {
    std::istringstream lines(trace);
    std::string line, kept;
    // Lines are joined without a trailing newline. Trace builds three lines, so a limit of 2 keeps
    // the reason and the frame and drops the "at" line. A limit of 0 or less keeps nothing, yet
    // the file is still written, empty.
    for (int i = 0; i < args_.maxLinesNumberForStackTraceCache && std::getline(lines, line); ++i)
      kept += (i ? "\n" : "") + line;
    std::ofstream(traceFile_, std::ios::binary | std::ios::trunc) << kept;
  }

  // The trace is written to disk before the callback runs, so it is already kept if the callback
  // ends the process. The callback gets the full trace, not the shortened one.
  void ReportPossibleAnr(const std::string& trace) {
    Record("possibleAnr", {{"trace", trace}});
    KeepTrace(trace);
    // Asked for, never carried out: the stand-in only records them.
    if (args_.useAutoKilling) Record("killProcess", {{"carriedOut", false}});
    if (args_.useAutoRestart) Record("restartApplication", {{"carriedOut", false}});
    if (args_.possibleAnrCallback) args_.possibleAnrCallback->OnCallback(trace);
  }

  void ReportFalseAnr(const std::string& trace) {
    Record("falseAnr", {{"trace", trace}});
    if (args_.falseAnrCallback) args_.falseAnrCallback->OnCallback(trace);
  }

  // Runs with the lock released, so the main thread can answer meanwhile.
  template <typename F>
  void Unlocked(std::unique_lock<std::mutex>& lock, F&& report) {
    // The report may also call stop or generateTestAnr, which lock this same non-recursive mutex.
    // The lock is taken again before returning, because Run goes on to read the heartbeat.
    lock.unlock();
    report();
    lock.lock();
  }

  void Run() {
    // Zero or negative settings become 1 ms, so the loop cannot spin without waiting. The health
    // limit may be 0: then an answer a full millisecond late already counts as a false alarm.
    const Milliseconds interval(std::max(args_.checkInterval, 1));
    const Milliseconds timeout(std::max(args_.checkTimeout, 1));
    const Milliseconds health(std::max(args_.healthCheckTimeout, 0));
    Heartbeat& beat = *beat_;
    std::uint64_t sent = 0;
    std::unique_lock lock(beat.mutex);
    auto testRequested = [&] {
      if (!beat.testRequested) return false;
      // Cleared before the report, so a request made while the report runs gets a report of its
      // own. Requests that arrive before the thread wakes merge into one.
      beat.testRequested = false;
      Unlocked(lock, [&] { ReportPossibleAnr(Trace("Test ANR (generateTestAnr)", beat.lastFrame)); });
      return true;
    };
    while (!beat.stopping) {
      // The wait comes first, so no heartbeat is sent until one interval after start. A test
      // request ends the wait early and takes the place of that round's heartbeat.
      beat.changed.wait_for(lock, interval, [&] { return beat.stopping || beat.testRequested; });
      if (beat.stopping) break;
      if (testRequested()) continue;
      const std::uint64_t number = ++sent;
      // Read before posting, so the time the task spends queued counts as delay.
      const Clock::time_point sentAt = Clock::now();
      Unlocked(lock, [&] { PostHeartbeat(number); });
      // The condition tests the number, so spurious wake-ups and the signal of a test request do
      // not pass for an answer. Such a request stays flagged until the next round's first wait.
      const bool answered =
          beat.changed.wait_for(lock, timeout, [&] { return beat.stopping || beat.answered >= number; });
      if (beat.stopping) break;
      if (!answered) {
        const std::string trace = Trace(
            fmt::format("Possible ANR: the main thread did not answer within {0} ms", args_.checkTimeout),
            beat.lastFrame);
        Unlocked(lock, [&] { ReportPossibleAnr(trace); });
        // Has no time limit: one hang gives one possible-ANR report, and no further heartbeat is
        // posted until this one is answered or the watchdog stops.
        beat.changed.wait(lock, [&] { return beat.stopping || beat.answered >= number; });
        if (beat.stopping) break;
      }
      // Also reached after a reported hang. With a time-out of 5000 and a health limit of 1000, an
      // answer after 7000 ms gives a possible ANR at 5000 and then a false one; an answer after
      // 2000 ms gives only the false one. Fractions are cut off, so 1000.9 ms is not above 1000.
      const auto late = std::chrono::duration_cast<Milliseconds>(beat.answeredAt - sentAt);
      if (late > health) {
        const std::string trace =
            Trace(fmt::format("False ANR: the main thread answered after {0} ms", late.count()), beat.lastFrame);
        Unlocked(lock, [&] { ReportFalseAnr(trace); });
      }
    }
  }

  WatchdogArguments args_;
  // Declared before previousTrace_, whose initialiser reads this path; members are initialised in
  // declaration order.
  std::filesystem::path traceFile_;
  std::string previousTrace_;
  std::shared_ptr<Native::NativeObject> context_;
  std::shared_ptr<Heartbeat> beat_ = std::make_shared<Heartbeat>();
  // Serialises start and Join. Where both mutexes are needed, this one is taken before the
  // heartbeat's; the opposite order could deadlock.
  std::mutex startStop_;
  std::thread thread_;
};

}  // namespace

// The call is recorded before the configured failure is thrown, so a failed creation leaves a
// record too. The arguments must be read here, before they are moved into the watchdog.
std::shared_ptr<INativeAnrChecker> NativeAnrCheckerClassStandIn::New(WatchdogArguments a) {
  Record("new", {{"checkInterval", a.checkInterval},
                 {"checkTimeout", a.checkTimeout},
                 {"healthCheckTimeout", a.healthCheckTimeout},
                 {"logLevel", a.logLevel},
                 {"useAutoKilling", a.useAutoKilling},
                 {"useAutoRestart", a.useAutoRestart},
                 {"maxLinesNumberForStackTraceCache", a.maxLinesNumberForStackTraceCache},
                 {"possibleAnrCallback", a.possibleAnrCallback ? CallbackInterface : "null"},
                 {"falseAnrCallback", a.falseAnrCallback ? CallbackInterface : "null"}});
  if (Answer<bool>({"classMissing"}, false))
    throw Native::NativeError("java.lang.ClassNotFoundException: " + std::string(WatchdogClass));
  return std::make_shared<WatchdogStandIn>(std::move(a));
}

PLATFORM_STAND_IN(INativeAnrCheckerClass, NativeAnrCheckerClassStandIn)

}  // namespace Platform::AnrChecker
