#pragma once
// The publisher's native not-responding watchdog,
// "com.velmora.anrchecker.AnrChecker", with its callback interface
// "com.velmora.anrchecker.ICallback".
//
// The stand-in is a real watchdog: after "start" a thread of its own asks the
// main loop for a heartbeat every check interval (a task posted to the main
// thread, answered when the next frame runs). No answer within the check
// time-out is a possible hang: the possible-hang callback gets a trace naming
// the main thread's last known place (the frame of its last heartbeat), the
// trace is kept for the next session, and kill and restart requests are
// recorded instead of carried out. An answer later than the health-check
// time-out (also one that ends a reported hang) is a false alarm. Callbacks
// run on the watchdog's thread. "stop" (and the object's end) joins it.
//
// Stand-in answers: platform/anr_checker.json
//   { "classMissing": false,               true: creating the object fails
//     "cachedStackTrace": "..." }          the previous session's trace when none was kept

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/native/native_bridge.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::AnrChecker {

inline constexpr std::string_view WatchdogClass = "com.velmora.anrchecker.AnrChecker";
inline constexpr std::string_view CallbackInterface = "com.velmora.anrchecker.ICallback";
// In the persistent data folder: the trace kept for the next session.
inline constexpr std::string_view TraceFileName = "anr-stack-trace.txt";

// "com.velmora.anrchecker.ICallback". Called on the watchdog's thread.
class ICallback {
 public:
  virtual ~ICallback() = default;
  virtual void OnCallback() = 0;
  virtual void OnCallback(const std::string& text) = 0;
};

struct WatchdogArguments {
  int checkInterval = 0;       // ms
  int checkTimeout = 0;        // ms
  int healthCheckTimeout = 0;  // ms
  int logLevel = 0;
  bool useAutoKilling = false;
  bool useAutoRestart = false;
  int maxLinesNumberForStackTraceCache = 0;
  std::shared_ptr<ICallback> possibleAnrCallback;
  std::shared_ptr<ICallback> falseAnrCallback;
};

// An instance of the native class.
class INativeAnrChecker {
 public:
  virtual ~INativeAnrChecker() = default;
  virtual void setContext(std::shared_ptr<Native::NativeObject> context) = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void generateTestAnr() = 0;
  virtual std::string getCashedStackTrace() = 0;
};

// The native class: `new AnrChecker(...)` with the nine constructor
// arguments. Throws Native::NativeError when the class cannot be made.
class INativeAnrCheckerClass {
 public:
  virtual ~INativeAnrCheckerClass() = default;
  virtual std::shared_ptr<INativeAnrChecker> New(WatchdogArguments arguments) = 0;
};

class NativeAnrCheckerClassStandIn final : public INativeAnrCheckerClass, Services::StandIn {
 public:
  NativeAnrCheckerClassStandIn() : StandIn(std::string(WatchdogClass), "anr_checker") {}
  std::shared_ptr<INativeAnrChecker> New(WatchdogArguments arguments) override;
};

}  // namespace Platform::AnrChecker
