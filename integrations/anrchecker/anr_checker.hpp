#pragma once
// The not-responding watchdog: creates the publisher's native watchdog
// through the native bridge, starts and stops it, relays its two callbacks
// and asks it once for the trace it kept from the previous session.
//
// The native side calls back on its own thread. OnPossibleAnrDetected and
// OnFalseAnrDetected are raised there (safe to subscribe to from any
// thread); game code listens to the ...OnMainThread pair, raised from the
// main-thread dispatcher in the next frame.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "platform/anrchecker/native_anr_checker.hpp"

namespace VelmoraSDK::Module::AnrChecker {

enum class LogLevel { Debug = 0, Production = 1 };
ENGINE_ENUM_TYPE(LogLevel)

struct Constants {
  static constexpr int CheckIntervalDefault = 1500;
  static constexpr int CheckTimeoutDefault = 2000;
  static constexpr int HealthCheckTimeoutDefault = 800;
  static constexpr int DefaultMaxLinesNumberForStackTraceCache = 3;
  static constexpr LogLevel LogLevelDefault = LogLevel::Production;
};

struct CheckerSettings {
  ENGINE_TYPE(CheckerSettings)
 public:
  CheckerSettings() = default;
  CheckerSettings(int checkInterval, int checkTimeout, int healthCheckTimeout, LogLevel logLevel, bool useAutoKilling,
                  bool useAutoRestart, int maxLinesNumberForStackTraceCache)
      : CheckInterval(checkInterval),
        CheckTimeout(checkTimeout),
        HealthCheckTimeout(healthCheckTimeout),
        LogLevel(logLevel),
        UseAutoKilling(useAutoKilling),
        UseAutoRestart(useAutoRestart),
        MaxLinesNumberForStackTraceCache(maxLinesNumberForStackTraceCache) {}

  int CheckInterval = Constants::CheckIntervalDefault;            // ms
  int CheckTimeout = Constants::CheckTimeoutDefault;              // ms
  int HealthCheckTimeout = Constants::HealthCheckTimeoutDefault;  // ms
  AnrChecker::LogLevel LogLevel = Constants::LogLevelDefault;
  bool UseAutoKilling = true;
  bool UseAutoRestart = true;
  int MaxLinesNumberForStackTraceCache = Constants::DefaultMaxLinesNumberForStackTraceCache;
};

// Settings asset "AnrChecker/AnrCheckerSettings" of the resources.
class CheckerSettingsSO final : public Engine::Asset {
  ENGINE_OBJECT(CheckerSettingsSO, Engine::Asset)
 public:
  static constexpr std::string_view ResourcesPath = "AnrChecker/AnrCheckerSettings";
  // Loaded on first use and kept; none when there is no such asset.
  static CheckerSettingsSO* Instance();
  const CheckerSettings& Settings() const { return _settings; }

  CheckerSettings _settings;
};

// The delegate of a native callback proxy: nothing, an action, or an action
// with a text.
class AndroidCallback {
 public:
  using Delegate = std::variant<std::monostate, std::function<void()>, std::function<void(const std::string&)>>;
  void SetupCallback(Delegate callback);
  // An action with a text gets an empty one; an action without ignores the text.
  void DynamicInvoke();
  void DynamicInvoke(const std::string& text);

 private:
  Delegate Current();
  std::mutex _mutex;
  Delegate _callback;
};

// Implements "com.velmora.anrchecker.ICallback" for the native side.
class AndroidJavaProxyCallback final : public Platform::AnrChecker::ICallback {
 public:
  // Made with the thread attached to the native virtual machine when it is not the main thread.
  static std::shared_ptr<AndroidJavaProxyCallback> ProxyCallback(std::function<void()> action);
  static std::shared_ptr<AndroidJavaProxyCallback> ProxyCallback(std::function<void(const std::string&)> action);

  void OnCallback() override { _callback.DynamicInvoke(); }
  void OnCallback(const std::string& text) override { _callback.DynamicInvoke(text); }
  AndroidCallback& Callback() { return _callback; }

 private:
  AndroidCallback _callback;
};

// Records the main thread on the hidden persistent object
// "ANRChecker - AndroidCallbackDispatcher".
class AndroidCallbackDispatcher final : public Engine::Component {
  ENGINE_OBJECT(AndroidCallbackDispatcher, Engine::Component)
 public:
  static constexpr std::string_view ObjectName = "ANRChecker - AndroidCallbackDispatcher";

  // Creates the dispatcher once (before the first scene).
  static void Initialize();
  static AndroidCallbackDispatcher* Instance();
  // The dispatcher's recorded main thread, or the engine's before it woke.
  static bool IsMainThread(std::thread::id thread);
  // Runs the action, with the calling thread attached to the native virtual
  // machine around it when that is not the main thread.
  static void CheckThreadAttach(const std::function<void()>& action);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::optional<std::thread::id> _mainThread;
};

class AnrChecker {
 public:
  // Default settings.
  AnrChecker();
  // Throws Platform::Native::NativeError when the native watchdog cannot be made.
  explicit AnrChecker(const CheckerSettings& settings);
  // Stops the native watchdog: its thread never outlives this object.
  ~AnrChecker();
  AnrChecker(const AnrChecker&) = delete;
  AnrChecker& operator=(const AnrChecker&) = delete;

  void StartChecking();
  void StopChecking();
  void GenerateTestAnr();
  // Asks the native side once; true when the kept trace is not empty.
  bool WasAnrInPreviousSession(std::string& stackTrace);

  static Engine::Event<const std::string&>& OnPossibleAnrDetected();
  static Engine::Event<const std::string&>& OnFalseAnrDetected();
  static Engine::Event<const std::string&>& OnPossibleAnrDetectedOnMainThread();
  static Engine::Event<const std::string&>& OnFalseAnrDetectedOnMainThread();
  static void ResetEvents();

 private:
  std::shared_ptr<Platform::AnrChecker::INativeAnrChecker> _anrChecker;
  std::optional<std::string> _cashedAnrStackTrace;
};

}  // namespace VelmoraSDK::Module::AnrChecker
