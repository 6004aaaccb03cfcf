/*
 * Brings the GameAnalytics client up through the SDK's service locator. A load hook adds the
 * installer, whose constructor binds the settings section; the service then resolves its settings
 * from the locator and uses them when it is initialized.
 */
#include "integrations/gameanalytics/gameanalytics_module.hpp"

#include "engine/player.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/gameanalytics/gameanalytics_client.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::GameAnalytics {

namespace C = GameAnalyticsConstants;
namespace A = Analytics;

void GameAnalyticsService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  // Kept as a bare pointer, so the locator must outlive the service.
  _serviceLocator = &serviceLocator;
  _loggingSettings = serviceLocator.Resolve<Core::LoggingSettings>();
  _gameAnalyticsSettings = serviceLocator.Resolve<Core::GameAnalyticsSettings>();
}

void GameAnalyticsService::Initialize(bool isTrackingEnabled) {
  A::AbstractAnalyticsService::Initialize(isTrackingEnabled);
  Velmora::Logger().LogInfo("Initialize GameAnalytics");
  // The client's scene object, under the analytics manager's parent.
  Engine::SceneObject* object = Engine::SceneObject::Create(std::string(C::ObjectName));
  Core::IServiceLocator& locator = _serviceLocator ? *_serviceLocator : Velmora::ServiceLocator();
  if (auto settings = locator.Resolve<A::IAnalyticsManagerSettings>(); settings && settings->Parent())
    object->transform()->SetParent(settings->Parent()->transform());
  // These defaults replace settings that were not resolved, so the client call below never reads
  // through a null pointer; the keys are then those of a default-made settings object.
  static const Core::LoggingSettings defaultLogging;
  static const Core::GameAnalyticsSettings noKeys;
  const Core::GameAnalyticsSettings& keys = _gameAnalyticsSettings ? *_gameAnalyticsSettings : noKeys;
  if (auto client = Platform::Services::Clients::Get<Platform::GameAnalytics::IGameAnalyticsClient>()) {
    // Set before Initialize so that the logging choice already holds while the client starts.
    client->SetEnabledInfoLogBuild((_loggingSettings ? *_loggingSettings : defaultLogging).IsExternalSdkInfoLogEnabled());
    client->Initialize(keys._androidGameAnalyticsGameKey, keys._androidGameAnalyticsSecretKey);
    client->SubscribeToImpressionRevenue();
  }
  // Success is reported also where the platform has no client, in which case nothing was started.
  InvokeOnServiceInitialized(Core::InitializationStatus::Success);
}

// Drops the event whatever its arguments, force included.
void GameAnalyticsService::SendEventToService(std::string_view, const EventProperties*, bool) {
  Velmora::Logger().LogError("GameAnalytics event sending not supported");
}

GameAnalyticsInstaller::GameAnalyticsInstaller() {
  A::BindSettingsSection(Velmora::ServiceLocator(), &Core::Settings::GameAnalyticsSettings);
}

void GameAnalyticsConfiguration::Configure() {
  Velmora::ServiceLocator().AddInstaller(std::make_shared<GameAnalyticsInstaller>());
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &GameAnalyticsConfiguration::Configure)

}  // namespace VelmoraSDK::Module::GameAnalytics
