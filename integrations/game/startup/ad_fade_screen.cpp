/*
 * Covers and uncovers the view as the ads manager reports changes of its interstitial state.
 * Enabling looks the manager up, registers OnChangedInterState with it and then hides the screen;
 * Unsubscribe takes the registration back.
 */
#include "integrations/game/startup/ad_fade_screen.hpp"

#include "engine/log.hpp"
#include "integrations/game/integration_manager.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(AdFadeScreen, "Game.Scripts.Runtime.AdFadeScreen", "Game.Scripts.Runtime")

void AdFadeScreen::OnEnable() {
  Subscribe();
  Hide();
}

void AdFadeScreen::Subscribe() {
  Integrations::AdsManager* manager = nullptr;
  if (const Integrations::ComponentRegistry* registry = Integrations::IntegrationManager::ServiceLocator())
    registry->TryGet(manager);
  // No registry and a registry without the manager both leave the pointer null, so both end in
  // this one error.
  if (!manager) {
    Engine::Debug::LogError(gameObject()->name() + ": the integration hub holds no AdsManager; interstitials are not covered",
                            this);
    return;
  }
  _adsManager = manager;
  manager->onChangedInterState.Add(this, &AdFadeScreen::OnChangedInterState);
}

void AdFadeScreen::Unsubscribe() {
  if (Integrations::AdsManager* manager = _adsManager.Get())
    manager->onChangedInterState.Remove(this, &AdFadeScreen::OnChangedInterState);
  // Cleared so that a repeated call finds nothing to remove.
  _adsManager.Reset();
}

void AdFadeScreen::OnChangedInterState(bool requested) {
  if (requested)
    Show();
  else
    Hide();
}

}  // namespace Game::Scripts::Runtime
