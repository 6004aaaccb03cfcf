/*
 * Connects the shared analytics layer to the AppMetrica client. At load time Configure hands an
 * installer to the service locator; the installer then adds AppMetrica roles to the game,
 * mediation ads and cross-promo services. Those roles are built with the installer's analytics
 * service, whose SendEventToService turns properties into JSON and passes them to the client. The
 * client is looked up on each use and may be absent, in which case events are still logged but not
 * sent.
 */
#include "integrations/appmetrica/appmetrica_module.hpp"

#include "engine/player.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/appmetrica/appmetrica_client.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::AppMetrica {

namespace C = AppMetricaConstants;
namespace A = Analytics;

namespace {
// Can return null, so callers test the result before they use it.
std::shared_ptr<Platform::AppMetrica::IAppMetricaClient> Client() {
  return Platform::Services::Clients::Get<Platform::AppMetrica::IAppMetricaClient>();
}
}  // namespace

void AppMetricaAnalyticsService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  _appMetricaSettings = serviceLocator.Resolve<Core::AppMetricaSettings>();
  _loggingSettings = serviceLocator.Resolve<Core::LoggingSettings>();
}

void AppMetricaAnalyticsService::Initialize(bool isTrackingEnabled) {
  A::AbstractAnalyticsService::Initialize(isTrackingEnabled);
  Velmora::Logger().LogInfo("Initialize AppMetrica");
  // Stands in when no LoggingSettings were resolved, so the log flag has a value either way.
  static const Core::LoggingSettings defaultLogging;
  const bool logs = (_loggingSettings ? *_loggingSettings : defaultLogging).IsExternalSdkInfoLogEnabled();
  if (auto client = Client())
    client->Activate(_appMetricaSettings ? std::string_view(_appMetricaSettings->_appMetricaApiKey) : std::string_view(),
                     logs);
  // Reported whether or not a client was found, so listeners for the initialization result get an
  // answer in both cases.
  InvokeOnServiceInitialized(Core::InitializationStatus::Success);
}

void AppMetricaAnalyticsService::SendEventToService(std::string_view eventName, const EventProperties* properties,
                                                    bool) {
  auto client = Client();
  Core::ILogger& logger = Velmora::Logger();
  // Checked once up front so that the masked copy of the properties is built only when it will be
  // logged.
  const bool logged = logger.GetLogLevel() == Core::LogLevel::Info;
  if (properties && !properties->empty()) {
    const std::string json = A::ToJson(*properties);
    if (client) client->ReportEvent(eventName, json);
    // The client gets the full values; the log gets a second JSON text made from the masked copy.
    // Keep the two apart, or values meant to be hidden would reach the log.
    if (logged) logger.LogEvent(ServiceName(), eventName, std::string_view(A::ToJson(A::MaskedForLog(*properties))));
  } else {
    if (client) client->ReportEvent(eventName);
    if (logged) logger.LogEvent(ServiceName(), eventName, std::string_view());
  }
  // Every AppMetrica event is flushed at once.
  if (client) client->SendEventsBuffer();
}

void AppMetricaAnalyticsGame::NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) {
  // The merged properties live on this stack frame, and the base method gets their address, so
  // they are valid only until that call returns.
  const EventProperties properties = A::CreateLevelProperties("AppMetricaAnalyticsGame", level, levelId, data);
  AbstractAnalyticsGame::NotifyLevelStart(level, levelId, &properties);
}

void AppMetricaAnalyticsGame::NotifyLevelCompleted(int level, std::string_view levelId, bool completed,
                                                   const EventProperties* data) {
  const EventProperties properties = A::CreateLevelProperties("AppMetricaAnalyticsGame", level, levelId, data);
  AbstractAnalyticsGame::NotifyLevelCompleted(level, levelId, completed, &properties);
}

void AppMetricaAnalyticsGame::NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) {
  const EventProperties properties = A::CreateLevelProperties("AppMetricaAnalyticsGame", level, levelId, data);
  // Unlike start and completion, this event does not pass through the base class's notify method;
  // it goes straight to analytics, if there is one.
  if (analytics) analytics->SendEvent(C::LevelContinue, &properties, false);
}

AppMetricaInstaller::AppMetricaInstaller() {
  A::BindSettingsSection(Velmora::ServiceLocator(), &Core::Settings::AppMetricaSettings);
}

std::shared_ptr<AppMetricaAnalyticsAdMediations> AppMetricaInstaller::analyticsAdMediations() {
  // Created on first request and then reused, so the mediation and cross-promo services are given
  // the same object, whichever is installed first.
  if (!_analyticsAdMediations)
    _analyticsAdMediations = std::make_shared<AppMetricaAnalyticsAdMediations>(ServiceAsAnalytics());
  return _analyticsAdMediations;
}

void AppMetricaInstaller::InstallAnalyticsMediationAds(Ptr<A::IAnalyticsMediationAdsService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
  if (!service) return;
  service->AddAnalyticsAdMediations(analyticsAdMediations());
  // Stays null when there is no analytics manager; the three roles below are then built with a
  // null game service.
  Ptr<A::IAnalyticsGameService> game = AnalyticsManager() ? AnalyticsManager()->AnalyticsGameService() : nullptr;
  AddAnalyticsAds(service, std::make_shared<AppMetricaAnalyticsMediationBannerAds>(game, ServiceAsAnalytics()),
                  A::AdType::Banner);
  AddAnalyticsAds(service, std::make_shared<AppMetricaAnalyticsMediationInterAds>(game, ServiceAsAnalytics()),
                  A::AdType::Interstitial);
  AddAnalyticsAds(service, std::make_shared<AppMetricaAnalyticsMediationRewardedAds>(game, ServiceAsAnalytics()),
                  A::AdType::RewardedVideo);
}

void AppMetricaInstaller::InstallAnalyticsGame(Ptr<A::IAnalyticsGameService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsGame(service);
  if (service) service->AddAnalyticsGame(std::make_shared<AppMetricaAnalyticsGame>(service, ServiceAsAnalytics()));
}

void AppMetricaInstaller::InstallAnalyticsCrossPromoAds(Ptr<A::IAnalyticsCrossPromoAdsService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsCrossPromoAds(service);
  if (!service) return;
  service->AddAnalyticsAdMediations(analyticsAdMediations());
  AddCrossPromoAds(service, std::make_shared<AppMetricaCrossPromoBannerAds>(ServiceAsAnalytics()), A::AdType::Banner);
  AddCrossPromoAds(service, std::make_shared<AppMetricaCrossPromoInGameAds>(ServiceAsAnalytics()),
                   A::AdType::InGameAds);
}

void AppMetricaConfiguration::Configure() {
  // The installer's constructor runs before AddInstaller is entered, so its settings section is
  // already bound when the locator receives it.
  Velmora::ServiceLocator().AddInstaller(std::make_shared<AppMetricaInstaller>());
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &AppMetricaConfiguration::Configure)

}  // namespace VelmoraSDK::Module::AppMetrica
