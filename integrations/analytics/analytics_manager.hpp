/*
 * Adapters join analytics in two steps. An adapter's installer binds its service and subscribes to
 * that service's initialised event; once the event reports success, it asks the manager for the
 * role services (ads, game, user, cross promotion) and passes each one present to a hook the
 * adapter may override. The manager also publishes its available services as a map, which
 * GetService searches by type. Installers reach settings, services and the manager through the
 * service locator, so a binding must be in place by the time it is needed.
 */
#pragma once
// The SDK analytics manager (starts the analytics services and holds the role
// services), the analytics installers, the module installer, and the events
// that pass identifiers between services.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "integrations/analytics/ads_analytics.hpp"
#include "integrations/analytics/analytics.hpp"
#include "integrations/analytics/user_analytics.hpp"
#include "integrations/sdk/installers.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/root_components.hpp"
#include "integrations/sdk/services_initializer.hpp"
#include "integrations/sdk/settings.hpp"
#include "integrations/sdk/type_name.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Analytics {

// ---- services the identifier events talk to

// The Ondrix analytics service.
class IOndrix {
 public:
  virtual ~IOndrix() = default;
  virtual void ForceSendEvents() = 0;
  virtual void SetAppsFlyerId(std::string_view userId, ServiceStatus status) = 0;
};

// What the Firebase analytics service offers here: its instance id, delivered
// later on the main thread (none when it could not be had).
class IFirebaseAnalytics {
 public:
  virtual ~IFirebaseAnalytics() = default;
  virtual void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> callback) = 0;
};

// What the attribution service offers here: its user id (empty before it knows one).
class IAppsFlyerAnalytics {
 public:
  virtual ~IAppsFlyerAnalytics() = default;
  virtual std::string GetUserId() = 0;
};

// ---- manager

class IAnalyticsManagerSettings {
 public:
  virtual ~IAnalyticsManagerSettings() = default;
  virtual bool IsTrackingEnabled() const = 0;
  virtual bool UseLegacyEventSystem() const = 0;
  virtual Engine::SceneObject* Parent() const = 0;
  virtual const std::vector<Ptr<IAnalytics>>& Services() const = 0;
};

// Values are fixed at construction; there are no setters. Services() hands out a reference into
// this object, so a caller must not keep it longer than the settings live.
class AnalyticsManagerSettings final : public IAnalyticsManagerSettings {
 public:
  AnalyticsManagerSettings(bool isTrackingEnabled, bool useLegacyEventSystem, Engine::SceneObject* parent,
                           std::vector<Ptr<IAnalytics>> services)
      : _isTrackingEnabled(isTrackingEnabled),
        _useLegacyEventSystem(useLegacyEventSystem),
        _parent(parent),
        _services(std::move(services)) {}
  bool IsTrackingEnabled() const override { return _isTrackingEnabled; }
  bool UseLegacyEventSystem() const override { return _useLegacyEventSystem; }
  Engine::SceneObject* Parent() const override { return _parent.Get(); }
  const std::vector<Ptr<IAnalytics>>& Services() const override { return _services; }

 private:
  bool _isTrackingEnabled;
  bool _useLegacyEventSystem;
  // Held as an engine reference that Parent() asks again on each call, so callers must be ready
  // for null.
  Engine::Ref<Engine::SceneObject> _parent;
  std::vector<Ptr<IAnalytics>> _services;
};

class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;
  virtual bool IsInitialized() const = 0;
  virtual Ptr<IAnalyticsMediationAdsService> AnalyticsMediationAdsService() const = 0;
  virtual Ptr<IAnalyticsGameService> AnalyticsGameService() const = 0;
  virtual Ptr<IAnalyticsUserService> AnalyticsUserService() const = 0;
  virtual Ptr<IAnalyticsCrossPromoAdsService> AnalyticsCrossPromoAdsService() const = 0;
  virtual void Initialize() = 0;
  virtual const std::map<std::type_index, Ptr<IAnalytics>>& AvailableAnalyticServices() const = 0;

  // The available service of type T; none (logged) when there is none.
  template <typename T>
  Ptr<T> GetService() const {
    // A scan with a cast, not a lookup by key, so T may be an interface that the stored service
    // implements. If several entries match, the first in type_index order wins, which is not the
    // order they were added in. A null entry fails the cast and is skipped.
    for (const auto& [type, service] : AvailableAnalyticServices())
      if (T* found = dynamic_cast<T*>(service.get())) return Ptr<T>(service, found);
    LogEmpty(Core::TypeName<T>());
    return {};
  }

 protected:
  static void LogEmpty(const std::string& typeName);
};

class AnalyticsManager final : public Core::ServicesInitializer, public IAnalyticsManager, public Core::IResolvable {
 public:
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;
  // The qualified name is needed: a plain IsInitialized() here would call this override again and
  // never end.
  bool IsInitialized() const override { return Core::ServicesInitializer::IsInitialized(); }
  Ptr<IAnalyticsMediationAdsService> AnalyticsMediationAdsService() const override { return _mediationAds; }
  Ptr<IAnalyticsGameService> AnalyticsGameService() const override { return _game; }
  Ptr<IAnalyticsUserService> AnalyticsUserService() const override { return _user; }
  Ptr<IAnalyticsCrossPromoAdsService> AnalyticsCrossPromoAdsService() const override { return _crossPromo; }
  void Initialize() override;
  // A reference to the live map, not a copy: it shows later changes and must not be used after the
  // manager is gone.
  const std::map<std::type_index, Ptr<IAnalytics>>& AvailableAnalyticServices() const override {
    return _availableAnalyticServices;
  }

 protected:
  void BeforeInitializationCallback(Core::InitializationStatus status) override;

 private:
  // Not owned; null until assigned.
  Core::IServiceLocator* _serviceLocator = nullptr;
  Ptr<IAnalyticsManagerSettings> _analyticsManagerSettings;
  std::map<std::type_index, Ptr<IAnalytics>> _availableAnalyticServices;
  Ptr<IAnalyticsMediationAdsService> _mediationAds;
  Ptr<IAnalyticsGameService> _game;
  Ptr<IAnalyticsUserService> _user;
  Ptr<IAnalyticsCrossPromoAdsService> _crossPromo;
  // A callback can hold its own copy of this pointer and read the flag even after the manager is
  // destroyed, which a plain bool member would not allow.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

 public:
  // The body runs before the members are destroyed, so holders of the flag already read false
  // while the services are being released.
  ~AnalyticsManager() override { *_alive = false; }
};

// ---- installers

// Binds a section of the SDK settings asset; none once the asset is gone.
template <typename T>
void BindSettingsSection(Core::IServiceLocator& locator, T Core::Settings::*section) {
  // The binding keeps an engine reference and looks the asset up on every resolve, so it never
  // hands out a section of an asset that has gone. T is deduced from the member pointer and is
  // also the type bound, so each section needs its own type to be told apart.
  Engine::Ref<Core::Settings> settings = Velmora::Settings();
  locator.Bind<T>().FromMethod([settings, section] {
    Core::Settings* s = settings.Get();
    return s ? Ptr<T>::Into(s, &(s->*section)) : Ptr<T>();
  });
}

// The base of every adapter's installer: binds the adapter's service and,
// once the service has started, lets the adapter add its roles.
template <typename TSettings, typename TService>
class AbstractAnalyticsInstaller : public Core::AbstractServiceInstaller {
 public:
  Core::InstallerPriority Priority() const override { return Core::InstallerPriority::AnalyticsService; }
  using Core::AbstractServiceInstaller::Install;
  // Missing analytics settings, missing service settings or a disabled adapter end the install
  // before anything is bound, so the service then cannot be resolved through this installer.
  void Install() override {
    if (!AnalyticsSettings() || !ServiceSettings() || !IsEnabled()) return;
    ServiceLocator().template Bind<TService>().template AsSingleton<TService>(true);
    // Must follow the Bind above, since this resolves the service just bound. The result stays
    // cached for the event handler.
    Ptr<TService> service = Service();
    if (!service) return;
    // The handler captures a bare this, and the service may outlive the installer. The weak
    // pointer lets the handler do nothing once the installer has gone. It works only if a
    // shared_ptr owns the installer; otherwise it is empty from the start and the handler never
    // adds any roles.
    std::weak_ptr<Core::AbstractServiceInstaller> self = weak_from_this();
    _token = service->OnServiceInitialized().Add([this, self](Core::IInitializable*, Core::InitializationStatus status) {
      if (self.lock()) OnServiceInitialized(status);
    });
  }
  // Virtual, so an adapter can decide by its own rule; SetEnabled then has no effect unless that
  // rule reads this flag. Install asks once, so a change made afterwards does not undo the
  // binding.
  virtual bool IsEnabled() const { return _isEnabled; }
  void SetEnabled(bool value) { _isEnabled = value; }

 protected:
  // These hooks do nothing by default, so an adapter overrides only those for the roles it
  // supports.
  virtual void InstallAnalyticsMediationAds(Ptr<IAnalyticsMediationAdsService>) {}
  virtual void InstallAnalyticsGame(Ptr<IAnalyticsGameService>) {}
  virtual void InstallAnalyticsUser(Ptr<IAnalyticsUserService>) {}
  virtual void InstallAnalyticsCrossPromoAds(Ptr<IAnalyticsCrossPromoAdsService>) {}

  // The advertising section has no switch per ad type yet: every type is on.
  virtual bool IsAdTypeEnabled(AdType) const { return true; }
  // A role is dropped without a log line when the role service or the advertising section is
  // missing, or when the ad type is off. The role is moved only after these checks pass.
  void AddAnalyticsAds(const Ptr<IAnalyticsMediationAdsService>& service,
                       std::shared_ptr<IAnalyticsMediationAds> role, AdType adType) {
    if (service && AdvertisingSettings() && IsAdTypeEnabled(adType)) service->AddAnalyticsAds(std::move(role), adType);
  }
  // Stricter than AddAnalyticsAds: the cross-promotion section must be present as well as the
  // advertising one.
  void AddCrossPromoAds(const Ptr<IAnalyticsCrossPromoAdsService>& service,
                        std::shared_ptr<IAnalyticsCrossPromoAds> role, AdType adType) {
    if (service && AdvertisingSettings() && CrossPromoSettings() && IsAdTypeEnabled(adType))
      service->AddAnalyticsCrossPromoAds(std::move(role), adType);
  }

  // These getters resolve on first use and may return an empty pointer, so test the result before
  // using it.
  Ptr<Core::AnalyticsSettings> AnalyticsSettings() { return Lazy(_analyticsSettings); }
  Ptr<Core::AdvertisingSettings> AdvertisingSettings() { return Lazy(_advertisingSettings); }
  Ptr<Core::CrossPromoSettings> CrossPromoSettings() { return Lazy(_crossPromoSettings); }
  Ptr<IAnalyticsManager> AnalyticsManager() { return Lazy(_analyticsManager); }
  Ptr<TSettings> ServiceSettings() { return Lazy(_serviceSettings); }
  Ptr<TService> Service() { return Lazy(_service); }

 private:
  template <typename T>
  Ptr<T> Lazy(Ptr<T>& slot) {
    // Only a successful resolve is cached. An empty result is tried again on the next call, so a
    // binding made later is still found; once the slot is filled, a later rebinding is not seen.
    if (!slot) slot = ServiceLocator().template Resolve<T>();
    return slot;
  }

  void OnServiceInitialized(Core::InitializationStatus status) {
    // Any other status returns before the subscription is removed, so a later success can still
    // add the roles.
    if (status != Core::InitializationStatus::Success) return;
    // Unsubscribing on the first success keeps a repeated event from adding the same roles twice.
    if (Ptr<TService> service = Service()) service->OnServiceInitialized().Remove(_token);
    // The manager is resolved only now, not in Install, so it need not be bound when the adapter
    // is installed.
    Ptr<IAnalyticsManager> manager = AnalyticsManager();
    if (!manager) return;
    // Each hook runs only for a role service the manager has: with just a user service, only
    // InstallAnalyticsUser is called. Ads also need the advertising section here, while cross
    // promotion checks its sections later, in AddCrossPromoAds.
    if (auto ads = manager->AnalyticsMediationAdsService(); ads && AdvertisingSettings()) InstallAnalyticsMediationAds(ads);
    if (auto game = manager->AnalyticsGameService()) InstallAnalyticsGame(game);
    if (auto user = manager->AnalyticsUserService()) InstallAnalyticsUser(user);
    if (auto crossPromo = manager->AnalyticsCrossPromoAdsService()) InstallAnalyticsCrossPromoAds(crossPromo);
  }

  bool _isEnabled = true;
  Engine::EventToken _token;
  Ptr<Core::AnalyticsSettings> _analyticsSettings;
  Ptr<Core::AdvertisingSettings> _advertisingSettings;
  Ptr<Core::CrossPromoSettings> _crossPromoSettings;
  Ptr<IAnalyticsManager> _analyticsManager;
  Ptr<TSettings> _serviceSettings;
  Ptr<TService> _service;
};

// Passes identifiers between services: the Firebase instance id to Ondrix
// once per install, the attribution id to Ondrix whenever it changes.
class AnalyticsServicesEvents final : public Core::IResolvable {
 public:
  static constexpr float AppsFlyerIdCheckSeconds = 30.f;

  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;
  void SendFirebaseIdIfNeeded();
  void StartAppsFlyerIdCheck();

 private:
  Engine::Routine AppsFlyerIdCheck();
  Ptr<IAnalyticsManager> Manager();

  Core::IServiceLocator* _serviceLocator = nullptr;
  Ptr<Core::IRoutineRunner> _routineRunner;
  Engine::RoutineHandle _appsFlyerCheck;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

 public:
  ~AnalyticsServicesEvents() override;
};

class AnalyticsModuleInstaller final : public Core::AbstractModuleInstaller {
 public:
  static constexpr std::string_view ManagerObjectName = "AnalyticsManager";
  Core::ModuleType Module() const override { return Core::ModuleType::Analytics; }
  Engine::Routine Initialize() override;
  void PostInitialize() override;

 protected:
  void InstallModule() override;
  // Reads the core settings on every call; nothing is cached here.
  bool IsModuleNeedToBeInstalled() override { return CoreSettings().IsAnalyticsEnabled; }
};

// Has no state; Configure is called without an instance.
class AnalyticsModuleConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::Analytics
