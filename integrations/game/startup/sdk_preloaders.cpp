/*
 * Holds the loading sequence back until remote configuration and privacy consent have settled,
 * with each wait written as a coroutine that is polled. The first wait depends on LateInit having
 * stored the connectivity check; without one, Load ends after its first frame. Its poll reads the
 * connectivity flags first and then asks the hub's services for the state. The second wait
 * resolves two SDK services after two frame ends and polls both until neither holds it back.
 */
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
  // A missing owner and a failed lookup both leave the pointer null, so both reach the error below
  // and make Load end early.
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

namespace {

// The check ended and found no network: there are no remote values to wait for.
bool KnownOffline(const InternetConnectionPreloader* check) {
  // Both flags must be down: while the check is still running the answer is false, so an
  // unfinished check is not mistaken for an offline device.
  return !check || (!check->IsProcessPreloadingReachability() && !check->IsPreloadingReachability());
}

}  // namespace

Engine::Routine RemoteConfigPreloader::Load() {
  co_await Engine::NextFrame{};
  const Engine::Ref<InternetConnectionPreloader> connection = _internetConnectionPreloader;
  if (!connection || !FindRemoteConfigsState()) co_return;
  // Captures a copy of the reference and not the module, and reads it afresh on each poll; a check
  // that has gone away ends the wait.
  const auto arrived = [connection] {
    const InternetConnectionPreloader* check = connection.Get();
    if (KnownOffline(check)) return true;
    if (check->IsProcessPreloadingReachability()) return false;
    // Looked up again on each poll, so no raw pointer is kept across frames, and a state that
    // leaves the hub ends the wait.
    const IRemoteConfigsState* state = FindRemoteConfigsState();
    return !state || state->IsRemoteConfigsReady();
  };
  // An offline device ends right after the first frame.
  if (KnownOffline(connection.Get())) co_return;
  if (!arrived()) co_await Engine::Until(arrived);
  // The wait also ends when the device turns out to be offline, and then there are no values to
  // give the extra frame to.
  if (KnownOffline(connection.Get())) co_return;
  // The frame in which the remote values reach the models.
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
  // The services stay here; the wait reads them through plain pointers, as
  // g++ 12 may destroy a co_await temporary (and a shared capture) twice.
  const auto* consentHeld = &consent;
  const auto* privacyHeld = &privacy;
  co_await Engine::Until([consentHeld, privacyHeld] {
    // A service gone meanwhile counts as passing, like one never there.
    IConsentManager* manager = consentHeld->get();
    // Consent holds the wait only while a form is available and consent is still required; with no
    // form available, a required consent passes.
    const bool consentPasses =
        !manager || !manager->IsConsentFormAvailable() || !manager->IsUserConsentRequired();
    const IPrivacyPolicyService* service = privacyHeld->get();
    return consentPasses && (!service || service->IsGdprAccepted());
  });
  co_await Engine::EndOfFrame{};
}

}  // namespace Game::Scripts::Runtime::Preloading
