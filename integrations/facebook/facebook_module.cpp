/*
 * Brings up two separate Facebook clients: the analytics service starts the core client, and the
 * ads adapter starts the Audience Network one. Both fetch their client from the client registry at
 * the moment of use and cope with a missing one. The load hook at the end registers two installers
 * with the service locator, and nothing is started until an Initialize method is called. The
 * analytics service reports its outcome through InvokeOnServiceInitialized, usually later, from
 * the client's callback.
 */
#include "integrations/facebook/facebook_module.hpp"

#include <vector>

#include "engine/player.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/facebook/facebook_client.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Facebook {

namespace A = Analytics;
namespace FB = Platform::Facebook;

namespace {
std::vector<std::string> DataProcessingOptions() {
  return {std::begin(FacebookSDKConstants::DataProcessingStrings), std::end(FacebookSDKConstants::DataProcessingStrings)};
}
}  // namespace

void FacebookAnalyticsService::Initialize(bool isTrackingEnabled) {
  A::AbstractAnalyticsService::Initialize(isTrackingEnabled);
  Velmora::Logger().LogInfo("Initialize Facebook");
  auto client = Platform::Services::Clients::Get<FB::IFacebookClient>();
  if (!client) {
    Velmora::Logger().LogError("Facebook SDK is not initialized");
    InvokeOnServiceInitialized(Core::InitializationStatus::Failed);
    return;
  }
  // The lambda holds a raw this, so it also copies the shared flag that the destructor sets to
  // false. The flag must be tested before any member is touched. The client is fetched again
  // because the outer pointer is not captured.
  client->Init([this, alive = _alive, isTrackingEnabled] {
    auto client = Platform::Services::Clients::Get<FB::IFacebookClient>();
    if (!*alive || !client) return;
    Velmora::Logger().LogInfo("Enable Facebook Core LDU");
    // The privacy options and both tracking flags go in before ActivateApp, so they are already
    // set when activation happens.
    client->SetDataProcessingOptions(DataProcessingOptions(), 0, 0);
    client->SetAdvertiserTrackingEnabled(isTrackingEnabled);
    client->SetAdvertiserIDCollectionEnabled(isTrackingEnabled);
    // Reaching the callback does not by itself mean success; the client's own state decides which
    // status is reported.
    if (client->IsInitialized()) {
      client->ActivateApp();
      InvokeOnServiceInitialized(Core::InitializationStatus::Success);
    } else {
      Velmora::Logger().LogError("Facebook SDK is not initialized");
      InvokeOnServiceInitialized(Core::InitializationStatus::Failed);
    }
  });
}

void FacebookAnalyticsService::SendEventToService(std::string_view, const EventProperties*, bool) {
  Velmora::Logger().LogError("Facebook Analytics event sending not supported");
}

FacebookInstaller::FacebookInstaller() {
  A::BindSettingsSection(Velmora::ServiceLocator(), &Core::Settings::FacebookSDKSettings);
}

void FacebookAdsAdapter::Initialize() {
  // The flag is set only after a client was found and started, so a call that finds no client
  // leaves the adapter ready for another try.
  if (_isInitialized) return;
  auto client = Platform::Services::Clients::Get<FB::IAudienceNetworkClient>();
  if (!client) return;
  Velmora::Logger().LogInfo("Initializing Facebook Ads Adapter: " + client->BuildVersion());
  client->Initialize();
  _isInitialized = true;
}

void FacebookAdsAdapter::SetDataProcessingOptions() {
  Velmora::Logger().LogInfo("Enable Facebook Audience Network LDU");
  if (auto client = Platform::Services::Clients::Get<FB::IAudienceNetworkClient>())
    client->SetDataProcessingOptions(DataProcessingOptions(), 0, 0);
}

void FacebookAdsAdapterInstaller::Install() {
  _advertisingSettings = ServiceLocator().Resolve<Core::AdvertisingSettings>();
  ServiceLocator().Bind<IFacebookAdsAdapter>().AsSingleton<FacebookAdsAdapter>(true);
}

// Installers are only registered here; the ads adapter becomes available once its installer has
// run and bound the interface.
void FacebookConfiguration::Configure() {
  Velmora::ServiceLocator().AddInstaller(std::make_shared<FacebookInstaller>());
  Velmora::ServiceLocator().AddInstaller(std::make_shared<FacebookAdsAdapterInstaller>());
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &FacebookConfiguration::Configure)

}  // namespace VelmoraSDK::Module::Facebook
