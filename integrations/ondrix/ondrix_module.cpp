/*
 * Carries analytics events to the Ondrix client and plugs the Ondrix roles into the SDK's
 * analytics services. A load hook registers the installer, which gives the game, user and ad
 * services role objects that hold a pointer to the Ondrix service. The roles turn calls into an
 * event name plus properties and hand them to SendEvent; the service's SendEventToService passes
 * events to the client singleton, logs a masked copy and flushes on request. Settings resolved by
 * ResolveDependencies are read once, in Initialize, so they have to be in place before it runs.
 */
#include "integrations/ondrix/ondrix_module.hpp"

#include <algorithm>
#include <cctype>

#include "engine/player.hpp"
#include "integrations/sdk/utilities.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Ondrix {

namespace C = OndrixConstants;
namespace A = Analytics;

// ---- service

void OndrixService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  // Either pointer may end up null; Initialize tests both and falls back to default settings.
  _ondrixSettings = serviceLocator.Resolve<Core::OndrixSettings>();
  _loggingSettings = serviceLocator.Resolve<Core::LoggingSettings>();
}

// Server, log switch and COPPA flag are set before Init, so the client already has them when it
// starts with the API key. Success is reported once these calls have returned.
void OndrixService::Initialize(bool isTrackingEnabled) {
  A::AbstractAnalyticsService::Initialize(isTrackingEnabled);
  Velmora::Logger().LogInfo("Initialize Ondrix");
  // Only looked up: the manager holds this service, so holding it back would keep both alive.
  (void)Velmora::ServiceLocator().Resolve<A::IAnalyticsManager>();
  _ondrix = &OndrixSDK::Ondrix::Instance();
  // The defaults are static so that they are built once and outlive the call; the references below
  // bind to them or to the resolved settings without a copy.
  static const Core::OndrixSettings defaultOndrix;
  static const Core::LoggingSettings defaultLogging;
  const Core::OndrixSettings& settings = _ondrixSettings ? *_ondrixSettings : defaultOndrix;
  const Core::LoggingSettings& logging = _loggingSettings ? *_loggingSettings : defaultLogging;
  _ondrix->SetServer(settings.PlatformServerName());
  _ondrix->EnableLog(logging.IsExternalSdkInfoLogEnabled());
  _ondrix->SetPrivacyRestrictionCoppa(false);
  _ondrix->Init(settings.PlatformApiKey());
  InvokeOnServiceInitialized(Core::InitializationStatus::Success);
}

// The client gets the event first, with its properties unmasked; only the log text goes through
// MaskedForLog.
void OndrixService::SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) {
  // The same guard opens the other methods that use the client, so a call made ahead of Initialize
  // still finds one, though without the settings Initialize applies.
  if (!_ondrix) _ondrix = &OndrixSDK::Ondrix::Instance();
  _ondrix->SendEvent(eventName, properties);
  Core::ILogger& logger = Velmora::Logger();
  // The test is for equality, so at other log levels the JSON is not even built. Null or empty
  // properties are logged as empty text. That text is a temporary which lives until LogEvent
  // returns, so a logger that wants to keep it must copy it.
  if (logger.GetLogLevel() == Core::LogLevel::Info)
    logger.LogEvent(ServiceName(), eventName,
                    std::string_view(properties && !properties->empty() ? A::ToJson(A::MaskedForLog(*properties))
                                                                        : std::string()));
  // The flush comes after SendEvent so that it can include the event just handed over.
  if (force) ForceSendEvents();
}

void OndrixService::ForceSendEvents() {
  if (!_ondrix) _ondrix = &OndrixSDK::Ondrix::Instance();
  _ondrix->ForceSendEvents();
  Velmora::Logger().LogInfo(ServiceName() + ": Force Send Events");
}

// The client learns the id before the event that reports it goes out. Status Updated gives
// "appsflyer_id_changed"; any other status gives "appsflyer_sdk_init". The event is sent with
// force set.
void OndrixService::SetAppsFlyerId(std::string_view userId, A::ServiceStatus status) {
  if (!_ondrix) _ondrix = &OndrixSDK::Ondrix::Instance();
  _ondrix->SetAppsFlyerId(userId);
  EventProperties properties{{std::string(C::AppsFlyerDeviceId), userId}};
  SendEvent(status == A::ServiceStatus::Updated ? C::AppsFlyerIdChanged : C::AppsFlyerSdkInit, &properties, true);
}

void OndrixService::SetAbProperties(std::string_view evt, const EventProperties* properties) {
  if (!_ondrix) _ondrix = &OndrixSDK::Ondrix::Instance();
  _ondrix->SetAbProperties(evt, properties);
}

void OndrixService::RemoveAbProperties() {
  if (!_ondrix) _ondrix = &OndrixSDK::Ondrix::Instance();
  _ondrix->RemoveAbProperties();
}

void OndrixService::SetMinTimeBetweenSessionsMillis(std::int64_t milliseconds) {
  if (!_ondrix) _ondrix = &OndrixSDK::Ondrix::Instance();
  _ondrix->SetMinTimeBetweenSessionsMillis(milliseconds);
}

// ---- game

EventProperties OndrixGame::CreateLevelProperties(int level, std::string_view levelId, const EventProperties* data) {
  return A::CreateLevelProperties("OndrixGame", level, levelId, data);
}

// The base class receives the merged properties in place of the caller's data, so level number and
// id reach it even when `data` is null.
void OndrixGame::NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) {
  const EventProperties properties = CreateLevelProperties(level, levelId, data);
  AbstractAnalyticsGame::NotifyLevelStart(level, levelId, &properties);
}

void OndrixGame::NotifyLevelCompleted(int level, std::string_view levelId, bool completed,
                                      const EventProperties* data) {
  const EventProperties properties = CreateLevelProperties(level, levelId, data);
  AbstractAnalyticsGame::NotifyLevelCompleted(level, levelId, completed, &properties);
}

void OndrixGame::NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) {
  const EventProperties properties = CreateLevelProperties(level, levelId, data);
  // This event is sent here rather than left to the base call below, which gets the caller's raw
  // `data`. Without analytics the event is skipped but the base call still happens.
  if (analytics) analytics->SendEvent(C::LevelContinue, &properties, false);
  AbstractAnalyticsGame::NotifyLevelContinue(level, levelId, data);
}

// Called when a level number is missing. Just the Game, Win and Lose screens warrant the warning;
// others may leave the level out silently.
void OndrixGame::LogWarningForLevelParameter(std::string_view methodName, std::string_view screenName) {
  if (screenName != A::ScreenNamePresets::Game && screenName != A::ScreenNamePresets::Win &&
      screenName != A::ScreenNamePresets::Lose)
    return;
  Velmora::Logger().LogWarning(std::string(methodName) + ": Please pass level argument for " +
                               std::string(screenName) + " screen!");
}

// The order of writes decides which value wins. Screen and action go in first, and TryAdd does not
// replace them with the caller's data; the level goes in last, through Set, and does replace it.
// If `data` holds 3 under the level key and `levelNumber` is 5, the event carries 5; with no
// `levelNumber` the 3 stays, but the warning check still runs.
void OndrixGame::SendScreen(std::string_view eventName, std::string_view methodName, std::string_view screenName,
                            const std::string_view* actionName, std::optional<int> levelNumber,
                            const EventProperties* data) {
  if (!levelNumber) LogWarningForLevelParameter(methodName, screenName);
  EventProperties properties{{std::string(A::CommonEventsConstants::ScreenParameter), screenName}};
  if (actionName) properties.Set(std::string(A::CommonEventsConstants::ActionParameter), *actionName);
  if (data)
    for (const auto& [key, value] : *data) properties.TryAdd(key, value);
  if (levelNumber) properties.Set(std::string(A::CommonEventsConstants::LevelNumberParameter), *levelNumber);
  if (analytics) analytics->SendEvent(eventName, &properties, false);
}

void OndrixGame::SendScreenShow(std::string_view screenName, std::optional<int> levelNumber,
                                const EventProperties* data) {
  SendScreen(A::CommonEventsConstants::ScreenShowEvent, "SendScreenShow", screenName, nullptr, levelNumber, data);
  AbstractAnalyticsGame::SendScreenShow(screenName, levelNumber, data);
}

void OndrixGame::SendScreenAction(std::string_view screenName, std::string_view actionName,
                                  std::optional<int> levelNumber, const EventProperties* data) {
  SendScreen(A::CommonEventsConstants::ScreenActionEvent, "SendScreenAction", screenName, &actionName, levelNumber,
             data);
  AbstractAnalyticsGame::SendScreenAction(screenName, actionName, levelNumber, data);
}

// ---- user

void OndrixUser::SendVelmoraSdkInited(const Core::IVelmoraInitInfo& initInfo) {
  // The base call precedes the null check so that it happens with or without analytics.
  AbstractUserAnalytics::SendVelmoraSdkInited(initInfo);
  if (!analytics) return;
  EventProperties properties{{std::string(C::TimeSinceStartup), initInfo.TimeSinceStartup()},
                             {std::string(C::SdkInitTime), initInfo.InitTime()}};
  EventProperties modules;
  // Sums the user-dependent part of all modules. Say the SDK took 2.0, module A 0.75 of which 0.5
  // was user time, and module B 0.25 with none: A gets "init_time_no_user" 0.25, B gets no such
  // key, and the event gets "sdk_init_time_no_user" 1.5.
  float userTime = 0.f;
  for (const auto& [type, info] : initInfo.ModuleInfos()) {
    EventProperties module;
    for (const auto& record : info.Records) module.Set(record.Name, record.Duration);
    // Set after the records, so the module's total wins over a record that is also named
    // "init_time".
    module.Set(std::string(C::InitTime), info.InitTime);
    const float moduleUserTime = info.UserDependentTime();
    if (moduleUserTime > 0.f) module.Set(std::string(C::InitTimeNoUser), info.InitTime - moduleUserTime);
    userTime += moduleUserTime;
    // Modules are keyed by name, so two with the same name would share one entry.
    modules.Set(info.Name, std::move(module));
  }
  if (userTime > 0.f) properties.Set(std::string(C::SdkInitTimeNoUser), initInfo.InitTime() - userTime);
  if (!modules.empty()) properties.Set(std::string(C::ModulesInfo), std::move(modules));
  analytics->SendEvent(C::SdkInit, &properties, true);
}

void OndrixUser::SendCmpClosed(const A::CmpInfo& info) {
  AbstractUserAnalytics::SendCmpClosed(info);
  if (!analytics) return;
  // Time is sent as formatted text, the other three values as `info` holds them.
  EventProperties properties{{std::string(C::Num), info.Num},
                             {std::string(C::TcfString), info.TcfString},
                             {std::string(C::AdditionalConsents), info.AdditionalConsents},
                             {std::string(C::Time), Core::CSharpUtility::ToStringInvariant(info.Time, 2, true)}};
  analytics->SendEvent(C::CmpChoice, &properties, true);
}

void OndrixUser::SendTryShowUpdateCmp(int formNumber) {
  AbstractUserAnalytics::SendTryShowUpdateCmp(formNumber);
  if (!analytics) return;
  EventProperties properties{{std::string(C::Num), formNumber}};
  analytics->SendEvent(C::CmpUpdateTryShow, &properties, false);
}

// ---- installer

OndrixInstaller::OndrixInstaller() {
  A::BindSettingsSection(Velmora::ServiceLocator(), &Core::Settings::OndrixSettings);
}

Ptr<A::IAnalytics> OndrixInstaller::ServiceAsAnalytics() { return Ptr<A::IAnalytics>(Service()); }

// Built on first request and then kept, so the mediation and cross-promo services share one object
// whichever is installed first.
std::shared_ptr<OndrixAdMediations> OndrixInstaller::analyticsAdMediations() {
  if (!_analyticsAdMediations) _analyticsAdMediations = std::make_shared<OndrixAdMediations>(ServiceAsAnalytics());
  return _analyticsAdMediations;
}

void OndrixInstaller::InstallAnalyticsMediationAds(Ptr<A::IAnalyticsMediationAdsService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
  if (!service) return;
  service->AddAnalyticsAdMediations(analyticsAdMediations());
  // Stays null when there is no analytics manager; the three ad roles below are then built with a
  // null game service.
  Ptr<A::IAnalyticsGameService> game = AnalyticsManager() ? AnalyticsManager()->AnalyticsGameService() : nullptr;
  AddAnalyticsAds(service, std::make_shared<OndrixMediationBannerAds>(game, ServiceAsAnalytics()), A::AdType::Banner);
  AddAnalyticsAds(service, std::make_shared<OndrixMediationInterAds>(game, ServiceAsAnalytics()),
                  A::AdType::Interstitial);
  AddAnalyticsAds(service, std::make_shared<OndrixMediationRewardedAds>(game, ServiceAsAnalytics()),
                  A::AdType::RewardedVideo);
}

void OndrixInstaller::InstallAnalyticsGame(Ptr<A::IAnalyticsGameService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsGame(service);
  if (service) service->AddAnalyticsGame(std::make_shared<OndrixGame>(service, ServiceAsAnalytics()));
}

void OndrixInstaller::InstallAnalyticsUser(Ptr<A::IAnalyticsUserService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsUser(service);
  if (!service) return;
  service->AddAnalyticsUser(std::make_shared<OndrixUser>(ServiceAsAnalytics()));
  service->AddAnalyticsConversion(std::make_shared<OndrixConversion>(ServiceAsAnalytics()));
}

void OndrixInstaller::InstallAnalyticsCrossPromoAds(Ptr<A::IAnalyticsCrossPromoAdsService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsCrossPromoAds(service);
  if (!service) return;
  service->AddAnalyticsAdMediations(analyticsAdMediations());
  AddCrossPromoAds(service, std::make_shared<OndrixCrossPromoBannerAds>(ServiceAsAnalytics()), A::AdType::Banner);
  AddCrossPromoAds(service, std::make_shared<OndrixCrossPromoInGameAds>(ServiceAsAnalytics()), A::AdType::InGameAds);
}

// Building the installer runs its constructor, so the settings section is bound before the locator
// receives it.
void OndrixConfiguration::Configure() { Velmora::ServiceLocator().AddInstaller(std::make_shared<OndrixInstaller>()); }

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &OndrixConfiguration::Configure)

}  // namespace VelmoraSDK::Module::Ondrix
