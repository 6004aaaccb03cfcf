/*
 * Creates the SDK's root on demand and runs its start-up. One process-wide state, reached through
 * S(), holds the instance, locator, configuration, logger, cached web presenter and lifecycle
 * events, and the static accessors fill its empty slots on first use. Initialize and
 * InitializeEnumerator both lead into InitializeRoutine, which raises the started event, processes
 * the installers, awaits the modules and the end of the frame, then sets the initialized flag and
 * raises the final event. Reset empties the state again.
 */
#include "integrations/sdk/velmora.hpp"

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/sdk/app_state.hpp"
#include "integrations/sdk/init_observer.hpp"
#include "integrations/sdk/installers.hpp"
#include "integrations/sdk/utilities.hpp"

namespace VelmoraSDK::Module::Core {

ENGINE_REGISTER(VelmoraBootstrap, "VelmoraSDK.Module.Core.VelmoraBootstrap", "VelmoraSDK.Module.Core")

namespace {

struct RootState {
  std::unique_ptr<Velmora> instance;
  std::unique_ptr<Core::ServiceLocator> serviceLocator;
  std::unique_ptr<Core::Configuration> configuration;
  std::shared_ptr<Core::Logger> logger;
  Ptr<IWebPresenter> webPresenter;
  bool isInitialized = false;
  Engine::Event<> onInstanceCreated;
  Engine::Event<> onInitializationStarted;
  Engine::Event<> onInitialized;
};

RootState& S() {
  static RootState* s = new RootState();  // outlives every user, also at exit
  return *s;
}

// The logging section of the settings asset, or the defaults without one.
Core::LoggingSettings* LoggingSection() {
  // Static, so the returned pointer stays valid after the call; callers never get null.
  static Core::LoggingSettings defaults;
  Core::Settings* settings = Core::Settings::Instance();
  return settings ? &settings->LoggingSettings : &defaults;
}

// Raises a one-time event and clears it; a listener's fault is logged and
// does not stop the start-up.
void RaiseOnce(Engine::Event<>& event) {
  try {
    event.Raise();
  } catch (...) {
    Engine::Debug::LogCurrentException();
  }
  // Cleared even when a listener threw, so no listener is kept for a second raise.
  event.Clear();
}

}  // namespace

Core::ServiceLocator& Velmora::ServiceLocator() {
  RootState& s = S();
  if (s.serviceLocator) return *s.serviceLocator;
  // Stored before it is filled, so a nested ServiceLocator() call finds this locator and does not
  // build another.
  s.serviceLocator = std::make_unique<Core::ServiceLocator>();
  Core::ServiceLocator& locator = *s.serviceLocator;
  locator.Bind<AppUtility>().AsSingleton<AppUtility>(true);
  Logger();  // made first: the installers below log through it
  // Reads s.logger directly, which would still be null without the Logger() call above.
  locator.AddInstaller(std::make_shared<LoggerInstaller>(LoggingSection(), Ptr<ILogger>(s.logger)));
  locator.AddInstaller(std::make_shared<SettingsInstaller>(Core::Settings::Instance()));
  locator.AddInstaller(std::make_shared<ModulesInitializerInstaller>());
  locator.Bind<ILocalizationManager>().AsSingleton<LocalizationManager>(true);
  return locator;
}

// Builds the persistent root object, adds the service components and binds them, mostly under
// their interfaces. Instance() must not be called from here: s.instance stays empty until the
// constructor returns, so the call would construct another root.
Velmora::Velmora() {
  Engine::SceneObject* root = Engine::SceneObject::Create(std::string(RootObjectName));
  Engine::DontDestroyOnLoad(root);
  _root = root;
  auto* mainThread = root->AddComponent<MainThreadDispatcher>();
  auto* appEvents = root->AddComponent<AppEventsDispatcher>();
  auto* runner = root->AddComponent<RoutineRunner>();
  auto* orientation = root->AddComponent<ScreenOrientationService>();
  auto* webPresenter = root->AddComponent<NativeWebPresenter>();

  Core::ServiceLocator& locator = ServiceLocator();
  locator.Bind<Velmora>().FromInstance(Ptr<Velmora>::FromRaw(this));
  locator.Bind<MainThreadDispatcher>().FromInstance(mainThread);
  locator.Bind<ScreenUtility>().AsSingleton<ScreenUtility>(true);
  locator.Bind<IAppEventsDispatcher>().FromInstance(static_cast<IAppEventsDispatcher*>(appEvents));
  locator.Bind<IRoutineRunner>().FromInstance(static_cast<IRoutineRunner*>(runner));
  locator.Bind<IScreenOrientationService>().FromInstance(static_cast<IScreenOrientationService*>(orientation));
  locator.Bind<IWebPresenter>().FromInstance(static_cast<IWebPresenter*>(webPresenter));
}

Velmora& Velmora::Instance() {
  RootState& s = S();
  if (!s.instance) {
    s.instance.reset(new Velmora());
    AppState::Initialize(s.instance->_root.Get());
    // The instance is already stored, so a listener that calls Instance() gets this object. A
    // listener's exception is logged and the caller still receives the instance.
    try {
      s.onInstanceCreated.Raise();
    } catch (...) {
      Engine::Debug::LogCurrentException();
    }
  }
  return *s.instance;
}

Core::Configuration& Velmora::Configuration() {
  RootState& s = S();
  if (!s.configuration) s.configuration = std::make_unique<Core::Configuration>();
  return *s.configuration;
}

ILogger& Velmora::Logger() {
  RootState& s = S();
  // The level is read once, when the logger is made; later calls return the same logger without
  // looking at the settings.
  if (!s.logger) s.logger = std::make_shared<Core::Logger>(LoggingSection()->CurrentLogLevel());
  return *s.logger;
}

Ptr<IWebPresenter> Velmora::WebPresenter() {
  RootState& s = S();
  // Resolved again when the cached one was replaced and destroyed.
  if (!s.webPresenter) s.webPresenter = ServiceLocator().Resolve<IWebPresenter>();
  return s.webPresenter;
}

Ptr<IModulesInitializer> Velmora::ModulesInitializer() { return ServiceLocator().Resolve<IModulesInitializer>(); }

bool Velmora::IsInitialized() { return S().isInitialized; }
Engine::Event<>& Velmora::OnInstanceCreated() { return S().onInstanceCreated; }
Engine::Event<>& Velmora::OnInitializationStarted() { return S().onInitializationStarted; }
Engine::Event<>& Velmora::OnInitialized() { return S().onInitialized; }

void Velmora::Initialize() {
  if (IsInitialized()) {
    Logger().LogWarning("Velmora already initialized");
    return;
  }
  // Must come before the resolve below, because the constructor is what binds IRoutineRunner.
  Velmora& instance = Instance();
  Ptr<IRoutineRunner> runner = ServiceLocator().Resolve<IRoutineRunner>();
  if (!runner) {
    Logger().LogError("The SDK's root object is gone; start-up cannot run");
    return;
  }
  runner->Run(instance.InitializeRoutine());
}

// The awaitable form of Initialize: the caller's own routine drives the start-up, not the root's
// runner.
Engine::Routine Velmora::InitializeEnumerator() {
  if (IsInitialized()) {
    Logger().LogWarning("Velmora already initialized");
    co_return;
  }
  co_await Instance().InitializeRoutine();
}

Engine::Routine Velmora::InitializeRoutine() {
  // The flag covers the time between start and completion. If the bootstrap has begun and a game
  // then awaits InitializeEnumerator, the second routine warns, waits for the first to finish and
  // does no work of its own.
  if (_isInitializationInvoked) {
    Logger().LogWarning("Velmora initialization has already begun");
    co_await Engine::Until([] { return IsInitialized(); });
    co_return;
  }
  _isInitializationInvoked = true;
  Core::ServiceLocator& locator = ServiceLocator();
  auto observer = std::make_shared<InitObserver>(locator.Resolve<ILogger>());
  // Bound before the installers and modules run, so they can resolve it.
  locator.Bind<IInitObserver>().FromInstance(std::shared_ptr<IInitObserver>(observer));
  observer->InitStarted();
  RaiseOnce(S().onInitializationStarted);
  locator.ProcessInstallers();
  // Resolved only after the installers have run. When there is none, the module step is skipped
  // and start-up still completes.
  if (Ptr<IModulesInitializer> modules = ModulesInitializer()) co_await modules->InitializeAllModules();
  co_await Engine::EndOfFrame{};
  observer->InitCompleted();
  // Set before the raise, so a listener that calls InvokeAfterInitialize has its action run at
  // once. With the flag still false, the action would join an event that RaiseOnce is about to
  // clear.
  S().isInitialized = true;
  RaiseOnce(S().onInitialized);
}

void Velmora::InvokeAfterInitialize(std::function<void()> action) {
  if (!action) return;
  if (IsInitialized()) {
    action();
    return;
  }
  // RaiseOnce clears the event after raising it, so a stored action is not kept for another raise;
  // Reset drops those still waiting.
  S().onInitialized.Add(std::move(action));
}

// The flag that start-up was invoked lives in the instance and goes with it, so a later
// Initialize() begins again with new objects.
void Velmora::Reset() {
  RootState& s = S();
  s.webPresenter = nullptr;
  s.instance.reset();
  s.serviceLocator.reset();
  s.configuration.reset();
  s.logger.reset();
  s.isInitialized = false;
  s.onInstanceCreated.Clear();
  s.onInitializationStarted.Clear();
  s.onInitialized.Clear();
}

ENGINE_STATIC_RESET(&Velmora::Reset)

void VelmoraBootstrap::Start() { Velmora::Initialize(); }

}  // namespace VelmoraSDK::Module::Core
