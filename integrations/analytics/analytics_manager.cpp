/*
 * Brings up the analytics services and runs the work that depends on them being ready. The
 * installer binds the module's types, then builds the settings with the list of services, binds
 * them and starts the manager. The manager subscribes to each initialisable service before
 * starting them and keeps those that report success in a map by concrete type. The identifier
 * events read that map to pass Firebase and AppsFlyer ids to Ondrix. Callbacks can outlive their
 * owner, so they share an `_alive` flag that is tested first.
 */
#include "integrations/analytics/analytics_manager.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/scene.hpp"
#include "integrations/att/att_module.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/sdk/init_observer.hpp"

namespace VelmoraSDK::Module::Analytics {

using Core::InitializationStatus;

void IAnalyticsManager::LogEmpty(const std::string& typeName) {
  Velmora::Logger().LogInfo(fmt::format("Service with type {0} is empty", typeName));
}

// ---- manager

void AnalyticsManager::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  // Kept as a plain pointer for the lookups in Initialize, so the container has to outlive the
  // manager.
  _serviceLocator = &serviceLocator;
  _analyticsManagerSettings = serviceLocator.Resolve<IAnalyticsManagerSettings>();
  _mediationAds = serviceLocator.Resolve<IAnalyticsMediationAdsService>();
  _game = serviceLocator.Resolve<IAnalyticsGameService>();
  _user = serviceLocator.Resolve<IAnalyticsUserService>();
  _crossPromo = serviceLocator.Resolve<IAnalyticsCrossPromoAdsService>();
}

void AnalyticsManager::Initialize() {
  // The settings are bound late by the installer, so a manager resolved before that gets a second
  // chance here.
  if (!_analyticsManagerSettings && _serviceLocator)
    _analyticsManagerSettings = _serviceLocator->Resolve<IAnalyticsManagerSettings>();
  std::vector<std::shared_ptr<Core::IInitializable>> services;
  Ptr<Core::IInitObserver> observer =
      _serviceLocator ? _serviceLocator->Resolve<Core::IInitObserver>() : Ptr<Core::IInitObserver>();
  if (_analyticsManagerSettings) {
    for (const Ptr<IAnalytics>& analytics : _analyticsManagerSettings->Services()) {
      // IAnalytics does not imply IInitializable, hence the cast. A service without it is skipped
      // here and does not enter the available map.
      auto* initializable = dynamic_cast<Core::IInitializable*>(analytics.get());
      if (!initializable) continue;
      // Keeps the container's object alive as long as the initialiser holds it.
      services.emplace_back(initializable, [keep = analytics](Core::IInitializable*) {});
      if (observer) observer->SubscribeToInitializer(*initializable, Core::ModuleType::Analytics, analytics->ServiceName());
      // The service keeps this callback: it must not hold the service itself.
      initializable->OnServiceInitialized().Add(
          [this, alive = _alive, raw = analytics.get()](Core::IInitializable* reported, InitializationStatus status) {
            // Tested before any member is touched, because the service may report after the
            // manager has gone.
            if (!*alive) return;
            // typeid of the dereferenced object gives the concrete class, so two services of one
            // class share an entry and the later success replaces the earlier.
            const std::type_index type(typeid(*reported));
            if (status == InitializationStatus::Failed) _availableAnalyticServices.erase(type);
            if (status != InitializationStatus::Success || !_analyticsManagerSettings) return;
            // The callback holds a raw pointer, so the owning one is found again in the settings;
            // a service no longer listed there is not added.
            for (const Ptr<IAnalytics>& service : _analyticsManagerSettings->Services())
              if (service.get() == raw) _availableAnalyticServices.insert_or_assign(type, service);
          });
    }
  }
  // Runs after the subscriptions, so a service that finishes at once is still noticed. Without
  // settings the list is empty and tracking counts as enabled.
  Core::ServicesInitializer::Initialize(services,
                                        _analyticsManagerSettings ? _analyticsManagerSettings->IsTrackingEnabled() : true);
}

void AnalyticsManager::BeforeInitializationCallback(InitializationStatus) {
  // The status is ignored, so the user info is sent after a failed initialisation too.
  if (_user) _user->SendUserInfo();
}

// ---- identifier events

void AnalyticsServicesEvents::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  _serviceLocator = &serviceLocator;
  _routineRunner = serviceLocator.Resolve<Core::IRoutineRunner>();
}

// Clears the flag for a pending id callback and stops the polling routine, since both use `this`.
AnalyticsServicesEvents::~AnalyticsServicesEvents() {
  *_alive = false;
  if (_routineRunner && _appsFlyerCheck) _routineRunner->Stop(_appsFlyerCheck);
}

Ptr<IAnalyticsManager> AnalyticsServicesEvents::Manager() {
  return _serviceLocator ? _serviceLocator->Resolve<IAnalyticsManager>() : Ptr<IAnalyticsManager>();
}

namespace {
// Looked up without the "is empty" line: an absent service is normal here.
template <typename T>
Ptr<T> Available(const Ptr<IAnalyticsManager>& manager) {
  // The first service in the map that casts to T wins; no manager or no match gives an empty
  // pointer.
  if (!manager) return {};
  for (const auto& [type, service] : manager->AvailableAnalyticServices())
    if (T* found = dynamic_cast<T*>(service.get())) return Ptr<T>(service, found);
  return {};
}
}  // namespace

void AnalyticsServicesEvents::SendFirebaseIdIfNeeded() {
  Ptr<IAnalyticsManager> manager = Manager();
  Ptr<IFirebaseAnalytics> firebase = Available<IFirebaseAnalytics>(manager);
  // Both ends are needed: Firebase supplies the id and Ondrix receives it. If either is absent
  // nothing is stored, so a later call can still send it.
  if (!firebase || !Available<IOndrix>(manager)) return;
  if (Engine::PlayerPrefs::GetInt(SdkEventsConstants::FirebaseIdSentKey, 0) == 1) return;
  firebase->GetAnalyticsInstanceId([this, alive = _alive](std::optional<std::string> id) {
    if (!*alive || !id) return;
    // The id arrives through a callback, so Ondrix is looked up again instead of being assumed
    // still available.
    Ptr<IOndrix> ondrix = Available<IOndrix>(Manager());
    auto* analytics = dynamic_cast<IAnalytics*>(ondrix.get());
    if (!analytics) return;
    EventProperties properties{{std::string(SdkEventsConstants::AppInstanceIdParameter), *id}};
    analytics->SendEvent(SdkEventsConstants::FirebaseAppInstanceIdEvent, &properties, true);
    // Written after the send, so an absent id or a vanished service leaves the mark unset and a
    // later call tries again.
    Engine::PlayerPrefs::SetInt(SdkEventsConstants::FirebaseIdSentKey, 1);
  });
}

void AnalyticsServicesEvents::StartAppsFlyerIdCheck() {
  // The handle stays set once the routine runs, so repeated calls do not start a second loop.
  if (!_routineRunner || _appsFlyerCheck) return;
  _appsFlyerCheck = _routineRunner->Run(AppsFlyerIdCheck());
}

Engine::Routine AnalyticsServicesEvents::AppsFlyerIdCheck() {
  std::optional<std::string> last;
  for (;;) {
    Ptr<IAnalyticsManager> manager = Manager();
    Ptr<IAppsFlyerAnalytics> appsFlyer = Available<IAppsFlyerAnalytics>(manager);
    Ptr<IOndrix> ondrix = Available<IOndrix>(manager);
    if (appsFlyer && ondrix) {
      std::string id = appsFlyer->GetUserId();
      // An empty optional differs from any string, so the first non-empty id passes. The readings
      // "", "a", "a", "b" send "a" as Initialized and then "b" as Updated.
      if (!id.empty() && id != last) {
        ondrix->SetAppsFlyerId(id, last ? ServiceStatus::Updated : ServiceStatus::Initialized);
        last = std::move(id);
      }
    }
    co_await Engine::RealSeconds(AppsFlyerIdCheckSeconds);
  }
}

// ---- module

namespace {
// The consent manager reports its forms through the user analytics; the user
// service is looked up on each call, so neither side keeps the other alive.
class CmpAnalyticsForwarder final : public Core::ICmpAnalytics {
 public:
  void SendCmpClosed(const Core::ICmpInfo& info) override {
    // Copies the four values into the analytics module's own CmpInfo, so the consent side does not
    // need to know that type.
    if (auto user = Velmora::ServiceLocator().Resolve<IAnalyticsUserService>())
      user->SendCmpClosed(CmpInfo{info.TcfString(), info.AdditionalConsents(), info.Num(), info.Time()});
  }
  void SendTryShowUpdateCmp(int formNumber) override {
    if (auto user = Velmora::ServiceLocator().Resolve<IAnalyticsUserService>()) user->SendTryShowUpdateCmp(formNumber);
  }
};
}  // namespace

// Binds types without resolving them. The manager settings are absent because they need the
// tracking state and the service list, which Initialize collects.
void AnalyticsModuleInstaller::InstallModule() {
  Core::IServiceLocator& locator = ServiceLocator();
  locator.Bind<IAnalyticsUserService>().AsSingleton<AnalyticsUserService>(true);
  locator.Bind<Core::ICmpAnalytics>().AsSingleton<CmpAnalyticsForwarder>(true);
  locator.Bind<IAnalyticsGameService>().AsSingleton<AnalyticsGameService>(true);
  locator.Bind<IAnalyticsManager>().AsSingleton<AnalyticsManager>(true);
  locator.Bind<IAnalyticsMediationAdsService>().AsSingleton<AnalyticsMediationAdsService>(true);
  locator.Bind<IAnalyticsCrossPromoAdsService>().AsSingleton<AnalyticsCrossPromoAdsService>(true);
  locator.Bind<AnalyticsServicesEvents>().AsSingleton<AnalyticsServicesEvents>(true);
  BindSettingsSection(locator, &Core::Settings::AnalyticsSettings);
}

Engine::Routine AnalyticsModuleInstaller::Initialize() {
  Core::IServiceLocator& locator = ServiceLocator();
  // Without a tracking-consent service (it is not installed on this
  // platform) tracking is enabled, as the service itself would report.
  auto att = locator.Resolve<AppTrackingTransparency::IAttService>();
  const bool isTrackingEnabled = att ? att->IsTrackingEnabled() : true;

  Engine::SceneObject* parent = Engine::SceneObject::Create(std::string(ManagerObjectName));
  // Without a root object the new object simply stays unparented.
  if (Engine::SceneObject* root = Velmora::Instance().RootObject())
    parent->transform()->SetParent(root->transform(), false);
  Ptr<Core::AnalyticsSettings> section = locator.Resolve<Core::AnalyticsSettings>();
  // The services are collected at this point, so an adapter has to be bound before this step to be
  // part of the list. Without a settings section the legacy system is off.
  auto settings = std::make_shared<AnalyticsManagerSettings>(isTrackingEnabled,
                                                             section && section->UseLegacyEventSystem, parent,
                                                             locator.ResolveMany<IAnalytics>());
  // Has to precede manager->Initialize(), which looks the settings up again if it lacks them and
  // would otherwise start no service.
  locator.Bind<IAnalyticsManagerSettings>().FromInstance(std::shared_ptr<IAnalyticsManagerSettings>(settings));
  Ptr<IAnalyticsManager> manager = locator.Resolve<IAnalyticsManager>();
  if (manager) {
    manager->Initialize();
    // A plain pointer in the wait: g++ 12 may destroy a co_await temporary
    // twice, which would release a shared capture once too often.
    IAnalyticsManager* waiting = manager.get();
    // `manager` stays in the coroutine's frame during the wait, which keeps the plain pointer
    // valid.
    co_await Engine::Until([waiting] { return waiting->IsInitialized(); });
  }
  // Reached without a manager too, so a failed lookup does not hold the module back.
  SetInitialized(true);
}

void AnalyticsModuleInstaller::PostInitialize() {
  // The id exchange reads the map of available services, so it belongs after the manager has
  // started them.
  if (auto events = ServiceLocator().Resolve<AnalyticsServicesEvents>()) events->SendFirebaseIdIfNeeded();
}

void AnalyticsModuleConfiguration::Configure() {
  Velmora::ServiceLocator().AddInstaller(std::make_shared<AnalyticsModuleInstaller>());
}

// Adds the installer before the first scene loads, so no scene object has to set the module up.
ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &AnalyticsModuleConfiguration::Configure)

}  // namespace VelmoraSDK::Module::Analytics
