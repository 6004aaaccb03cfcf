/*
 * Wraps the native watchdog and carries its callbacks from the native thread into engine events.
 * The AnrChecker constructor copies the settings into the watchdog's arguments and gives it two
 * proxies, whose actions come from Relay. When the native side calls a proxy, the action raises an
 * event on that thread at once and posts a second one to the main thread. The dispatcher component
 * records which thread is the main one, and CheckThreadAttach uses that to decide whether a thread
 * has to be attached to the virtual machine first. The events are shared by all checkers in the
 * process.
 */
#include "integrations/anrchecker/anr_checker.hpp"

#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "engine/resources.hpp"
#include "platform/native/native_bridge.hpp"

namespace VelmoraSDK::Module::AnrChecker {

#define LIB "VelmoraSDK.Module.AnrChecker"
ENGINE_REGISTER_ENUM(LogLevel, "VelmoraSDK.Module.AnrChecker.LogLevel", LIB, {"Debug", 0}, {"Production", 1})
ENGINE_REGISTER(CheckerSettings, "VelmoraSDK.Module.AnrChecker.CheckerSettings", LIB,
                .Field("CheckInterval", &CheckerSettings::CheckInterval)
                .Field("CheckTimeout", &CheckerSettings::CheckTimeout)
                .Field("HealthCheckTimeout", &CheckerSettings::HealthCheckTimeout)
                .Field("LogLevel", &CheckerSettings::LogLevel)
                .Field("UseAutoKilling", &CheckerSettings::UseAutoKilling)
                .Field("UseAutoRestart", &CheckerSettings::UseAutoRestart)
                .Field("MaxLinesNumberForStackTraceCache", &CheckerSettings::MaxLinesNumberForStackTraceCache))
ENGINE_REGISTER(CheckerSettingsSO, "VelmoraSDK.Module.AnrChecker.CheckerSettingsSO", LIB,
                .Field("_settings", &CheckerSettingsSO::_settings))
ENGINE_REGISTER(AndroidCallbackDispatcher, "VelmoraSDK.Module.AnrChecker.AndroidCallbackDispatcher", LIB)
#undef LIB

namespace {

struct Statics {
  Engine::Ref<CheckerSettingsSO> settings;
  // Separates "not looked up yet" from "looked up and not there". Without it a missing asset would
  // be searched for again on each Instance call.
  bool settingsTried = false;
  Engine::Ref<AndroidCallbackDispatcher> dispatcher;
};
// Created on first use, so code that runs during static initialisation can already reach it.
Statics& S() {
  static Statics s;
  return s;
}

// Never destroyed: a native thread may raise them while the process exits.
Engine::Event<const std::string&>& LeakedEvent(int which) {
  // Index 0 and 1 are the native-thread events (possible, false), 2 and 3 their main-thread
  // counterparts. The index is not checked, so a new event needs a larger array and a matching
  // bound in ResetEvents.
  static auto* events = new Engine::Event<const std::string&>[4];
  return events[which];
}

// A subscriber's fault must not escape into the native thread.
void RaiseContained(Engine::Event<const std::string&>& event, const std::string& text) {
  try {
    event.Raise(text);
  } catch (...) {
    Engine::Debug::LogCurrentException();
  }
}

// From the native thread: the thread's event now, the main thread's next frame.
std::function<void(const std::string&)> Relay(Engine::Event<const std::string&>& (*onThread)(),
                                              Engine::Event<const std::string&>& (*onMain)()) {
  // Holds the event getters, not the events or the checker, so a late callback doesn't touch a
  // destroyed AnrChecker.
  return [onThread, onMain](const std::string& trace) {
    RaiseContained(onThread(), trace);
    // The trace is copied into the posted action because the reference belongs to the native call,
    // which may have returned by the time the main thread runs it.
    Engine::MainThread::Post([onMain, trace] { onMain().Raise(trace); });
  };
}

}  // namespace

CheckerSettingsSO* CheckerSettingsSO::Instance() {
  Statics& s = S();
  if (!s.settingsTried) {
    s.settingsTried = true;
    s.settings = Engine::Resources::Load<CheckerSettingsSO>(ResourcesPath);
  }
  return s.settings.Get();
}

void AndroidCallback::SetupCallback(Delegate callback) {
  std::lock_guard lock(_mutex);
  _callback = std::move(callback);
}

// Returns a copy made under the lock. The action then runs with the mutex free, so it may call
// SetupCallback itself without a deadlock, and a replacement during the call doesn't destroy the
// running function.
AndroidCallback::Delegate AndroidCallback::Current() {
  std::lock_guard lock(_mutex);
  return _callback;
}

void AndroidCallback::DynamicInvoke() { DynamicInvoke(std::string()); }

void AndroidCallback::DynamicInvoke(const std::string& text) {
  // At most one of the two tests below matches, as the variant holds one alternative. An unset
  // callback matches neither, and a std::function without a target is skipped, since calling it
  // would throw.
  Delegate callback = Current();
  if (auto* action = std::get_if<std::function<void()>>(&callback); action && *action) (*action)();
  if (auto* action = std::get_if<std::function<void(const std::string&)>>(&callback); action && *action)
    (*action)(text);
}

namespace {
// The type of the action picks the variant's alternative, with or without text. CheckThreadAttach
// runs the lambda before it returns, so capturing locals by reference is fine and the proxy is
// filled when it is returned.
template <typename Action>
std::shared_ptr<AndroidJavaProxyCallback> MakeProxy(Action action) {
  std::shared_ptr<AndroidJavaProxyCallback> proxy;
  AndroidCallbackDispatcher::CheckThreadAttach([&] {
    proxy = std::make_shared<AndroidJavaProxyCallback>();
    proxy->Callback().SetupCallback(std::move(action));
  });
  return proxy;
}
}  // namespace

std::shared_ptr<AndroidJavaProxyCallback> AndroidJavaProxyCallback::ProxyCallback(std::function<void()> action) {
  return MakeProxy(std::move(action));
}

std::shared_ptr<AndroidJavaProxyCallback> AndroidJavaProxyCallback::ProxyCallback(
    std::function<void(const std::string&)> action) {
  return MakeProxy(std::move(action));
}

void AndroidCallbackDispatcher::Initialize() {
  // A living dispatcher makes this a no-op, so repeated calls don't pile up persistent objects.
  if (Instance()) return;
  Engine::SceneObject* object = Engine::SceneObject::Create(std::string(ObjectName));
  Engine::DontDestroyOnLoad(object);
  object->AddComponent<AndroidCallbackDispatcher>();
}

AndroidCallbackDispatcher* AndroidCallbackDispatcher::Instance() { return S().dispatcher.Get(); }

void AndroidCallbackDispatcher::Awake() {
  _mainThread = std::this_thread::get_id();
  // The first dispatcher to wake stays registered. OnDestroy clears the entry only for that one,
  // so destroying a duplicate leaves the registered dispatcher in place.
  if (!S().dispatcher) S().dispatcher = this;
}

void AndroidCallbackDispatcher::OnDestroy() {
  if (S().dispatcher.Get() == this) S().dispatcher.Reset();
}

bool AndroidCallbackDispatcher::IsMainThread(std::thread::id thread) {
  // Only ever read on the main thread; a foreign thread compares with the engine's.
  if (Engine::MainThread::IsMainThread())
    if (AndroidCallbackDispatcher* d = Instance(); d && d->_mainThread) return thread == *d->_mainThread;
  return thread == Engine::MainThread::Id();
}

void AndroidCallbackDispatcher::CheckThreadAttach(const std::function<void()>& action) {
  if (!action) return;
  if (IsMainThread(std::this_thread::get_id())) {
    action();
    return;
  }
  auto bridge = Platform::Services::Clients::Get<Platform::Native::INativeBridge>();
  if (bridge) bridge->AttachCurrentThread();
  // Detaches in a destructor so that the thread is released even when the action throws. The
  // bridge pointer above was declared earlier and is therefore destroyed later, so it is still
  // valid here. Without a bridge the action runs unattached.
  struct Detach {
    Platform::Native::INativeBridge* bridge;
    ~Detach() {
      if (bridge) bridge->DetachCurrentThread();
    }
  } detach{bridge.get()};
  action();
}

AnrChecker::AnrChecker() : AnrChecker(CheckerSettings()) {}

AnrChecker::AnrChecker(const CheckerSettings& settings) {
  auto bridge = Platform::Services::Clients::Get<Platform::Native::INativeBridge>();
  auto nativeClass = Platform::Services::Clients::Get<Platform::AnrChecker::INativeAnrCheckerClass>();
  // Checked before anything is created, so a platform without the watchdog fails with an exception
  // and not later on a null pointer.
  if (!bridge || !nativeClass)
    throw Platform::Native::NativeError("java.lang.ClassNotFoundException: " +
                                        std::string(Platform::AnrChecker::WatchdogClass));
  // Handles held here are released on every way out, failures included.
  std::shared_ptr<Platform::Native::NativeObject> activity = bridge->CurrentActivity();
  Platform::AnrChecker::WatchdogArguments args;
  args.checkInterval = settings.CheckInterval;
  args.checkTimeout = settings.CheckTimeout;
  args.healthCheckTimeout = settings.HealthCheckTimeout;
  args.logLevel = static_cast<int>(settings.LogLevel);
  args.useAutoKilling = settings.UseAutoKilling;
  args.useAutoRestart = settings.UseAutoRestart;
  // A negative count selects the default: -1 becomes 3, while 0 is passed on as 0.
  args.maxLinesNumberForStackTraceCache =
      settings.MaxLinesNumberForStackTraceCache < 0 ? Constants::DefaultMaxLinesNumberForStackTraceCache
                                                    : settings.MaxLinesNumberForStackTraceCache;
  args.possibleAnrCallback = AndroidJavaProxyCallback::ProxyCallback(
      Relay(&AnrChecker::OnPossibleAnrDetected, &AnrChecker::OnPossibleAnrDetectedOnMainThread));
  args.falseAnrCallback = AndroidJavaProxyCallback::ProxyCallback(
      Relay(&AnrChecker::OnFalseAnrDetected, &AnrChecker::OnFalseAnrDetectedOnMainThread));
  _anrChecker = nativeClass->New(std::move(args));
  // The context is set here, before the constructor returns, so StartChecking can't run on a
  // watchdog without one.
  _anrChecker->setContext(activity);
}

AnrChecker::~AnrChecker() {
  // Runs even after StopChecking, so the native stop can be called more than once for one
  // watchdog.
  if (_anrChecker) _anrChecker->stop();
}

void AnrChecker::StartChecking() {
  if (_anrChecker) _anrChecker->start();
}

void AnrChecker::StopChecking() {
  if (_anrChecker) _anrChecker->stop();
}

void AnrChecker::GenerateTestAnr() {
  if (_anrChecker) _anrChecker->generateTestAnr();
}

bool AnrChecker::WasAnrInPreviousSession(std::string& stackTrace) {
  // An empty answer is cached too: the optional then holds "", the method returns false and the
  // native side isn't asked again. The caller's string is overwritten in either case.
  if (!_cashedAnrStackTrace && _anrChecker) _cashedAnrStackTrace = _anrChecker->getCashedStackTrace();
  stackTrace = _cashedAnrStackTrace.value_or(std::string());
  return !stackTrace.empty();
}

Engine::Event<const std::string&>& AnrChecker::OnPossibleAnrDetected() { return LeakedEvent(0); }
Engine::Event<const std::string&>& AnrChecker::OnFalseAnrDetected() { return LeakedEvent(1); }
Engine::Event<const std::string&>& AnrChecker::OnPossibleAnrDetectedOnMainThread() { return LeakedEvent(2); }
Engine::Event<const std::string&>& AnrChecker::OnFalseAnrDetectedOnMainThread() { return LeakedEvent(3); }

// Removes the subscribers but keeps the event objects, so references obtained earlier stay valid.
void AnrChecker::ResetEvents() {
  for (int i = 0; i < 4; ++i) LeakedEvent(i).Clear();
}

// Brings the shared state back to its starting point. The flag has to be cleared together with the
// settings; otherwise Instance would return null without trying to load them again. The empty
// dispatcher entry lets Initialize create a new one.
ENGINE_STATIC_RESET([] {
  AnrChecker::ResetEvents();
  S().settings.Reset();
  S().settingsTried = false;
  S().dispatcher.Reset();
})

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &AndroidCallbackDispatcher::Initialize)

}  // namespace VelmoraSDK::Module::AnrChecker
