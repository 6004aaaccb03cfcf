#include "integrations/game/startup/sdk_preloaders.hpp"

#include "engine/log.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/game/integration_manager.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "integrations/sdk/velmora.hpp"

namespace Game::Scripts::Runtime::Preloading {

#define LIB "Game.Scripts.Runtime"
ENGINE_REGISTER(RemoteConfigPreloader, "Game.Scripts.Runtime.Preloading.RemoteConfigPreloader", LIB)
ENGINE_REGISTER(PrivacyPolicyPreloader, "Game.Scripts.Runtime.Preloading.PrivacyPolicyPreloader", LIB)
#undef LIB

// --- RemoteConfigPreloader --------------------------------------------------------------------

void RemoteConfigPreloader::LateInit() {
  InternetConnectionPreloader* found = nullptr;
  if (auto* owner = Owner()) owner->Modules().TryGet(found);
  _internetConnectionPreloader = found;
  if (!found)
    Engine::Debug::LogError(
        "RemoteConfigPreloader: no InternetConnectionPreloader in this preloading manager; the remote values are not "
        "waited for",
        this);
}

const IRemoteConfigsState* RemoteConfigPreloader::FindRemoteConfigsState() {
  const Integrations::ComponentRegistry* registry = Integrations::IntegrationManager::ServiceLocator();
  if (!registry) return nullptr;
  for (Engine::Component* service : registry->Services())
    if (const auto* state = dynamic_cast<const IRemoteConfigsState*>(service)) return state;
  return nullptr;
}

Engine::Routine RemoteConfigPreloader::Load() {
  co_await Engine::NextFrame{};
  const Engine::Ref<InternetConnectionPreloader> connection = _internetConnectionPreloader;
  if (!connection || !FindRemoteConfigsState()) co_return;
  co_await Engine::Until([connection] {
    const InternetConnectionPreloader* check = connection.Get();
    // Without the check there is nothing to tell an online device by.
    if (!check) return true;
    if (check->IsProcessPreloadingReachability()) return false;
    if (!check->IsPreloadingReachability()) return true;
    const IRemoteConfigsState* state = FindRemoteConfigsState();
    return !state || state->IsRemoteConfigsReady();
  });
  co_await Engine::NextFrame{};
}

// --- PrivacyPolicyPreloader ---------------------------------------------------------------

Engine::Routine PrivacyPolicyPreloader::Load() {
  using VelmoraSDK::Module::Core::IConsentManager;
  using VelmoraSDK::Module::PrivacyPolicy::IPrivacyPolicyService;
  co_await Engine::EndOfFrame{};
  co_await Engine::EndOfFrame{};
  auto& locator = VelmoraSDK::Velmora::ServiceLocator();
  const VelmoraSDK::Module::Core::Ptr<IConsentManager> consent = locator.Resolve<IConsentManager>();
  const VelmoraSDK::Module::Core::Ptr<IPrivacyPolicyService> privacy = locator.Resolve<IPrivacyPolicyService>();
  if (!consent)
    Engine::Debug::LogError("PrivacyPolicyPreloader: the SDK has no consent manager; consent counts as given");
  if (!privacy)
    Engine::Debug::LogError("PrivacyPolicyPreloader: the SDK has no privacy-policy service; the policy counts as accepted");
  co_await Engine::Until([consent, privacy] {
    // A service gone meanwhile counts as passing, like one never there.
    IConsentManager* manager = consent.get();
    const bool consentPasses =
        !manager || !manager->IsConsentFormAvailable() || !manager->IsUserConsentRequired();
    const IPrivacyPolicyService* service = privacy.get();
    return consentPasses && (!service || service->IsGdprAccepted());
  });
  co_await Engine::EndOfFrame{};
}

}  // namespace Game::Scripts::Runtime::Preloading
