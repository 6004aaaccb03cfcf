/*
 * Carries AppsFlyer callbacks into the SDK's analytics and sends the SDK's own events out to the
 * client. The client calls the listener by method name, the listener exposes one event per kind of
 * callback, and a static hub offers them to subscribers that hold no listener pointer. The
 * analytics service keeps a list of modules; a module is handed the service, the listener and the
 * game, ad, cross-promotion and user services, and supplies role objects on request. The
 * conversion source keeps a hash between runs to tell new attribution data from repeated data, and
 * the installer ties the parts together.
 */
#pragma once
// The attribution module: the AppsFlyer analytics service, its sub-modules,
// the listener the client calls back and the static hub that republishes
// the callbacks, the conversion source with change detection across runs,
// and the AppsFlyer flavours of the game, advertising and cross-promotion
// roles with the cross-promotion click processor.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/firebase/firebase_analytics.hpp"
#include "integrations/sdk/settings.hpp"
#include "platform/appsflyer/appsflyer_client.hpp"

namespace VelmoraSDK::Module::AppsFlyer {

using Analytics::EventProperties;
using Core::Ptr;
using Platform::AppsFlyer::DeepLinkEventArgs;
using Platform::AppsFlyer::DeepLinkStatus;

namespace AppsFlyerConstants {
// Both the analytics service and the conversion source return this name, so the two are matched by
// the same text.
inline constexpr std::string_view ServiceName = "AppsFlyer";
inline constexpr std::string_view LevelAchieved = "af_level_achieved";
inline constexpr std::string_view ListenerObjectName = "AppsFlyerListener";
// The hash must survive a restart to be compared on the next run, so changing this key makes the
// previously stored hash unreachable.
inline constexpr std::string_view ConversionHashKey = "VelmoraSDK.AppsFlyer.ConversionHash";
// Left out of the conversion hash, because a launch flag can change between runs while the
// attribution stays the same.
inline constexpr std::string_view IsFirstLaunch = "is_first_launch";
inline constexpr std::string_view Idfa = "idfa", AdvertisingId = "advertising_id";
inline constexpr std::string_view AdSet = "af_adset", Ad = "af_ad", AdId = "af_ad_id", Campaign = "af_campaign",
                                  SiteId = "af_siteid", AppId = "af_appid";
inline constexpr std::string_view CrossPromotionImpression = "af_cross_promotion_impression",
                                  CrossPromotion = "af_cross_promotion";
inline constexpr std::string_view Usd = "USD";
// The attribution service's app-link address; the promoted app id follows.
inline constexpr std::string_view AppLinkBaseUrl = "https://app.appsflyer.com/";
}  // namespace AppsFlyerConstants

// Properties as the client takes them: every value as its text, keys unchanged.
Platform::AppsFlyer::Texts ToTexts(const EventProperties* properties);

// ---- listener

class IAppsFlyerListener {
 public:
  // Virtual because the listener is held and passed around through this interface, not through the
  // concrete component.
  virtual ~IAppsFlyerListener() = default;
  // Like the other text events here, this one hands on the callback's text as a plain string; only
  // deep links arrive as a typed argument.
  virtual Engine::Event<const std::string&>& AppOpenAttribution() = 0;
  virtual Engine::Event<const std::string&>& AppOpenAttributionFailure() = 0;
  virtual Engine::Event<const std::string&>& InviteLinkGenerated() = 0;
  virtual Engine::Event<const std::string&>& InviteLinkGeneratedFailure() = 0;
  virtual Engine::Event<const std::string&>& ConversionDataSuccess() = 0;
  virtual Engine::Event<const std::string&>& ConversionDataFail() = 0;
  virtual Engine::Event<const std::string&>& CrossPromoLinkGenerated() = 0;
  virtual Engine::Event<const DeepLinkEventArgs&>& DeepLinkReceived() = 0;
  // The interface does not derive from Component, so this is the way from a listener pointer to
  // the engine object behind it without a cast.
  virtual Engine::Component* ListenerComponent() = 0;
  // Deep-link delivery is a separate step and not part of creating the listener; the hub takes it
  // when someone subscribes and a listener is set.
  virtual void EnableDeepLinkEvents() = 0;
};

// One object plays three parts: a component that lives on an engine object, the event source the
// module subscribes to, and the target the client calls. The events are members, so a subscription
// is tied to the lifetime of this component.
class AppsFlyerListener final : public Engine::Component,
                                public IAppsFlyerListener,
                                public Platform::AppsFlyer::ICallbackTarget {
  ENGINE_OBJECT(AppsFlyerListener, Engine::Component)
 public:
  Engine::Event<const std::string&>& AppOpenAttribution() override { return _appOpenAttribution; }
  Engine::Event<const std::string&>& AppOpenAttributionFailure() override { return _appOpenAttributionFailure; }
  Engine::Event<const std::string&>& InviteLinkGenerated() override { return _inviteLinkGenerated; }
  Engine::Event<const std::string&>& InviteLinkGeneratedFailure() override { return _inviteLinkGeneratedFailure; }
  Engine::Event<const std::string&>& ConversionDataSuccess() override { return _conversionDataSuccess; }
  Engine::Event<const std::string&>& ConversionDataFail() override { return _conversionDataFail; }
  Engine::Event<const std::string&>& CrossPromoLinkGenerated() override { return _crossPromoLinkGenerated; }
  Engine::Event<const DeepLinkEventArgs&>& DeepLinkReceived() override { return _deepLinkReceived; }
  Engine::Component* ListenerComponent() override { return this; }
  void EnableDeepLinkEvents() override;

  // The client's callbacks by method name.
  void OnClientCallback(std::string_view method, const std::string& text) override;
  // The engine ends a component through this hook, so the client's link to the callback target has
  // to be considered here and not only in a destructor.
  void OnDestroy() override;

 private:
  // Successes and failures have separate events, so a subscriber never has to inspect the text to
  // learn which of the two it received.
  Engine::Event<const std::string&> _appOpenAttribution, _appOpenAttributionFailure, _inviteLinkGenerated,
      _inviteLinkGeneratedFailure, _conversionDataSuccess, _conversionDataFail, _crossPromoLinkGenerated;
  Engine::Event<const DeepLinkEventArgs&> _deepLinkReceived;
  Engine::EventToken _deepLinkToken;
  bool _isDestroyed = false;
  // Starts false: a new listener has deep-link delivery off until EnableDeepLinkEvents is called.
  bool _isDeepLinkEventsEnabled = false;
};

// Creating the listener needs an engine object, so it sits behind an interface that the installer
// binds; another binding can supply a different listener.
class IAppsFlyerListenerFactory {
 public:
  virtual ~IAppsFlyerListenerFactory() = default;
  virtual IAppsFlyerListener* CreateListener() = 0;
};

class AppsFlyerListenerFactory final : public IAppsFlyerListenerFactory {
 public:
  // A persistent object "AppsFlyerListener" with the listener on it.
  IAppsFlyerListener* CreateListener() override;
};

// ---- hub

class AppsFlyerEvents {
 public:
  // Prefix text for this class; it is a compile-time constant, so it can be used before any
  // listener exists.
  static constexpr std::string_view Tag = "AppsFlyerEvents";

  // The first listener is kept for good.
  static void SetAppsFlyerListener(IAppsFlyerListener* listener);
  // Init and start have no matching event on the listener; they are announced through these two
  // calls.
  static void InvokeInitCalled();
  static void InvokeStartCalled();

  static Engine::Event<>& SdkInitCalled();
  static Engine::Event<>& SdkStartCalled();
  // Typed as properties here although the listener's event of the same name carries text, so the
  // text has to be parsed between the two. ConversionDataSuccess differs in the same way, while
  // the failure and link events stay plain text.
  static Engine::Event<const EventProperties&>& AppOpenAttribution();
  static Engine::Event<const std::string&>& AppOpenAttributionFailure();
  static Engine::Event<const std::string&>& InviteLinkGenerated();
  static Engine::Event<const std::string&>& InviteLinkGeneratedFailure();
  static Engine::Event<const std::string&>& CrossPromoLinkGenerated();
  static Engine::Event<const EventProperties&>& ConversionDataSuccess();
  static Engine::Event<const std::string&>& ConversionDataFail();
  // Subscribing switches deep-link delivery on once a listener is set.
  static Engine::EventToken AddDeepLinkReceived(std::function<void(const DeepLinkEventArgs&)> handler);
  // Takes the token returned by AddDeepLinkReceived. The deep-link event is not exposed directly
  // like the others, because adding a handler has the side effect of switching delivery on.
  static void RemoveDeepLinkReceived(Engine::EventToken token);

  // The hub's state is static and belongs to no object, so it is cleared by an explicit call and
  // not by a destructor.
  static void Reset();
};

// ---- conversion source

class AppsFlyerConversionSource final : public Analytics::IConversionSource {
 public:
  // The source holds one event token, so constructor and destructor form a pair: a handler that is
  // still registered after destruction would be called on a dead object.
  AppsFlyerConversionSource();
  ~AppsFlyerConversionSource() override;
  // The event passes the source along with the data, so one handler can serve several conversion
  // sources and tell them apart by ServiceName.
  Engine::Event<IConversionSource*, const EventProperties&>& OnConversionDataReceived() override {
    return _onConversionDataReceived;
  }
  std::string ServiceName() const override { return std::string(AppsFlyerConstants::ServiceName); }

  // Empty means that no hash is stored. That differs from a stored 0, which is a possible hash
  // value, so test the optional and not the number.
  static std::optional<int> LastReceivedConversionHash();
  // Written and saved at once; absent does nothing.
  static void SetLastReceivedConversionHash(std::optional<int> hash);
  // FNV-1a over "[key, value]" of each pair in received order, except "is_first_launch".
  static int ConversionHash(const EventProperties& data);

  // The pair order counts in the hash: the pairs a=1, b=2 and the same pairs received as b=2, a=1
  // hash differently. Data that differs only in "is_first_launch" hashes the same and so does not
  // look new.
  void OnConversionData(const EventProperties& data);

 private:
  Engine::Event<IConversionSource*, const EventProperties&> _onConversionDataReceived;
  Engine::EventToken _token;
};

// ---- service and sub-modules

class IAppsFlyerModule;

// Sits between the SDK's analytics, which call it through the base class, and the modules, which
// extend it. It reaches its settings and listener through the service locator, so
// ResolveDependencies has to come before anything that uses them.
class AppsFlyerAnalyticsService final : public Analytics::AbstractAnalyticsService,
                                        public Analytics::IAppsFlyerAnalytics,
                                        public Core::IResolvable {
 public:
  void Initialize(bool isTrackingEnabled) override;
  // Returns a plain pointer into a filter owned by the static AnalyticsFilter member; the caller
  // must not delete it, and replacing that member would leave earlier pointers dangling.
  Analytics::IEventFilter* EventFilter() const override {
    return Analytics::AnalyticsFilter::AppsFlyerAnalyticsFilter.get();
  }
  std::string ServiceName() const override { return std::string(AppsFlyerConstants::ServiceName); }
  std::string GetUserId() override;
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;

  // Replaces the whole list and does not append, so pass the complete set of modules in one call.
  void SetModules(std::vector<Ptr<IAppsFlyerModule>> modules) { _appsFlyerModules = std::move(modules); }
  const std::vector<Ptr<IAppsFlyerModule>>& Modules() const { return _appsFlyerModules; }
  void PreInitialize();
  IAppsFlyerListener* Listener() const;

 protected:
  // The properties come by pointer, unlike the hub's references, so an event may have none;
  // ToTexts accepts the same pointer type.
  void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) override;

 private:
  // Not owned, and null until dependencies are resolved.
  Core::IServiceLocator* _serviceLocator = nullptr;
  Ptr<Core::AppsFlyerSettings> _appsFlyerSettings;
  Ptr<Core::LoggingSettings> _loggingSettings;
  Ptr<IAppsFlyerListener> _appsFlyerListener;
  std::vector<Ptr<IAppsFlyerModule>> _appsFlyerModules;
};

// The contract of a module has three groups: lifecycle steps, setters that hand in what the module
// may need, and TryGet methods that hand roles back. A TryGet result of false means that this
// module does not offer the role, and the out argument is then not to be used.
class IAppsFlyerModule {
 public:
  virtual ~IAppsFlyerModule() = default;
  virtual void Install() = 0;
  virtual void Init() = 0;
  virtual void Start() = 0;
  virtual void SetDebug(bool isDebug) = 0;
  virtual void SetAppsFlyerListener(IAppsFlyerListener* listener) = 0;
  virtual void SetAnalytics(Ptr<AppsFlyerAnalyticsService> analytics) = 0;
  virtual void SetAnalyticsMediationAdsService(Ptr<Analytics::IAnalyticsMediationAdsService> service) = 0;
  virtual bool TryGetMediationAdsAnalytics(Analytics::AdType adType,
                                           std::shared_ptr<Analytics::IAnalyticsMediationAds>& analytics) = 0;
  virtual void SetAnalyticsCrossPromoService(Ptr<Analytics::IAnalyticsCrossPromoAdsService> service) = 0;
  virtual bool TryGetCrossPromoAnalytics(Analytics::AdType adType,
                                         std::shared_ptr<Analytics::IAnalyticsCrossPromoAds>& analytics) = 0;
  virtual void SetAnalyticsGameService(Ptr<Analytics::IAnalyticsGameService> service) = 0;
  virtual bool TryGetGameAnalytics(std::shared_ptr<Analytics::IAnalyticsGame>& analytics) = 0;
  virtual void SetAnalyticsUserService(Ptr<Analytics::IAnalyticsUserService> service) = 0;
  virtual bool TryGetUserAnalytics(std::shared_ptr<Analytics::IAnalyticsUser>& analytics) = 0;
};

// Lets a module override only what it takes part in. Lifecycle steps do nothing, the setters store
// their argument, and the TryGet methods return false without touching the out argument. A derived
// role getter reads the stored services, so the setters must run before it is asked.
class AbstractAppsFlyerModule : public IAppsFlyerModule {
 public:
  void Install() override {}
  void Init() override {}
  void Start() override {}
  void SetDebug(bool) override {}
  void SetAppsFlyerListener(IAppsFlyerListener* listener) override { AppsFlyerListener = listener; }
  void SetAnalytics(Ptr<AppsFlyerAnalyticsService> analytics) override { Analytics = std::move(analytics); }
  void SetAnalyticsMediationAdsService(Ptr<Analytics::IAnalyticsMediationAdsService> service) override {
    AnalyticsMediationAdsService = std::move(service);
  }
  bool TryGetMediationAdsAnalytics(Analytics::AdType, std::shared_ptr<Analytics::IAnalyticsMediationAds>&) override {
    return false;
  }
  void SetAnalyticsCrossPromoService(Ptr<Analytics::IAnalyticsCrossPromoAdsService> service) override {
    AnalyticsCrossPromoAdsService = std::move(service);
  }
  bool TryGetCrossPromoAnalytics(Analytics::AdType, std::shared_ptr<Analytics::IAnalyticsCrossPromoAds>&) override {
    return false;
  }
  void SetAnalyticsGameService(Ptr<Analytics::IAnalyticsGameService> service) override {
    AnalyticsGameService = std::move(service);
  }
  bool TryGetGameAnalytics(std::shared_ptr<Analytics::IAnalyticsGame>&) override { return false; }
  void SetAnalyticsUserService(Ptr<Analytics::IAnalyticsUserService> service) override {
    AnalyticsUserService = std::move(service);
  }
  bool TryGetUserAnalytics(std::shared_ptr<Analytics::IAnalyticsUser>&) override { return false; }

  // Inside this class and its subclasses the bare name AppsFlyerListener means this pointer and
  // hides the class of the same name.
  IAppsFlyerListener* AppsFlyerListener = nullptr;  // the listener object outlives the process's modules
  // The member shares its name with the Analytics namespace. "Analytics::" still finds the
  // namespace, because lookup before "::" skips data members.
  Ptr<AppsFlyerAnalyticsService> Analytics;
  Ptr<Analytics::IAnalyticsMediationAdsService> AnalyticsMediationAdsService;
  Ptr<Analytics::IAnalyticsCrossPromoAdsService> AnalyticsCrossPromoAdsService;
  Ptr<Analytics::IAnalyticsGameService> AnalyticsGameService;
  Ptr<Analytics::IAnalyticsUserService> AnalyticsUserService;
};

// Declared ahead because the main module holds them only through std::shared_ptr, which accepts an
// incomplete type as a member.
class AppsFlyerAnalyticsMediationAds;
class AppsFlyerAnalyticsCrossPromoAds;

// Overrides the four role getters and nothing else, so it takes no part in Install, Init, Start or
// SetDebug.
class MainAppsFlyerModule final : public AbstractAppsFlyerModule {
 public:
  bool TryGetMediationAdsAnalytics(Analytics::AdType adType,
                                   std::shared_ptr<Analytics::IAnalyticsMediationAds>& analytics) override;
  bool TryGetCrossPromoAnalytics(Analytics::AdType adType,
                                 std::shared_ptr<Analytics::IAnalyticsCrossPromoAds>& analytics) override;
  bool TryGetGameAnalytics(std::shared_ptr<Analytics::IAnalyticsGame>& analytics) override;
  bool TryGetUserAnalytics(std::shared_ptr<Analytics::IAnalyticsUser>& analytics) override;

 private:
  // There is room for one object of each ad role, whatever ad type is asked for. The mediation
  // role carries milestone state, so a second instance would have milestones of its own.
  std::shared_ptr<AppsFlyerAnalyticsMediationAds> _analyticsMediationAds;
  std::shared_ptr<AppsFlyerAnalyticsCrossPromoAds> _analyticsCrossPromoAds;
};

// ---- roles

class AppsFlyerAnalyticsGame final : public Firebase::LevelAchievedAnalyticsGame {
 public:
  // Fixes the overridable module to AppsFlyer; the level-achieved behaviour itself comes from the
  // Firebase base class.
  AppsFlyerAnalyticsGame(Ptr<Analytics::IAnalyticsGameService> gameService, Ptr<Analytics::IAnalytics> analytics)
      : LevelAchievedAnalyticsGame(std::move(gameService), std::move(analytics),
                                   Analytics::AnalyticsOverridableModule::AppsFlyer) {}
};

// "IronSource", "AppLovin", "Editor" (Custom, silently); any other name is
// logged and reported as Custom.
Platform::AppsFlyer::MediationNetwork ToMediationNetwork(std::string_view mediationName);

// Handles two ad actions itself, fully watched and impression received; the remaining ones keep
// the behaviour of the abstract base.
class AppsFlyerAnalyticsMediationAds final : public Analytics::AbstractAnalyticsMediationAds {
 public:
  AppsFlyerAnalyticsMediationAds(Ptr<Analytics::IAnalyticsMediationAdsService> service,
                                 Ptr<Analytics::IAnalytics> analytics);
  void SendAdFullyWatched(const Analytics::MediationAdActionParams& p) override;
  void SendAdImpressionReceived(const Analytics::MediationAdActionParams& p) override;

 private:
  Firebase::MilestoneAds _milestones;
};

// Only impressions are handled here. Clicks go through the click processor below, which needs a
// generated link.
class AppsFlyerAnalyticsCrossPromoAds final : public Analytics::AbstractAnalyticsCrossPromoAds {
 public:
  void SendAdImpressionReceived(const Analytics::CrossPromoAdParams& p) override;
};

class ICrossPromoClickProcessor {
 public:
  virtual ~ICrossPromoClickProcessor() = default;
  virtual void OnClick(const Analytics::CrossPromoAdParams& adData) = 0;
};

class AppsFlyerCrossPromoClickProcessor final : public ICrossPromoClickProcessor, public Core::IResolvable {
 public:
  // Keeps just the address, so the locator must outlive this processor.
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override { _serviceLocator = &serviceLocator; }
  void OnClick(const Analytics::CrossPromoAdParams& adData) override;
  // Empty until an ad has been recorded. The link event carries only text and not the ad it
  // belongs to, so the ad is kept here; there is one slot, not a queue.
  const std::optional<Analytics::CrossPromoAdParams>& LastClicked() const { return _lastClickedCrossPromoAdData; }
  ~AppsFlyerCrossPromoClickProcessor() override;

 private:
  Core::IServiceLocator* _serviceLocator = nullptr;
  Ptr<IAppsFlyerListener> _appsFlyerListener;
  Engine::EventToken _linkToken;
  std::optional<Analytics::CrossPromoAdParams> _lastClickedCrossPromoAdData;
};

// ---- installer

class AppsFlyerInstaller final
    : public Analytics::AbstractAnalyticsInstaller<Core::AppsFlyerSettings, AppsFlyerAnalyticsService> {
 public:
  // Binds the settings asset's AppsFlyer section and the listener factory.
  AppsFlyerInstaller();
  using AbstractAnalyticsInstaller::Install;
  // Declaring this override would hide the base's other Install overloads by name; the
  // using-declaration above keeps them callable.
  void Install() override;

 protected:
  void InstallAnalyticsMediationAds(Ptr<Analytics::IAnalyticsMediationAdsService> service) override;
  void InstallAnalyticsGame(Ptr<Analytics::IAnalyticsGameService> service) override;
  void InstallAnalyticsUser(Ptr<Analytics::IAnalyticsUserService> service) override;
  void InstallAnalyticsCrossPromoAds(Ptr<Analytics::IAnalyticsCrossPromoAdsService> service) override;
};

class AppsFlyerConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::AppsFlyer
