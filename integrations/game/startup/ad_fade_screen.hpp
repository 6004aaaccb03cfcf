#pragma once
// A fade screen that covers the view while an interstitial advertisement is
// requested or shown, following the ads manager rather than level loads.

#include "integrations/game/ads_manager.hpp"
#include "meta/startup/fade_screens.hpp"

namespace Game::Scripts::Runtime {

class AdFadeScreen final : public FadeScreen {
  ENGINE_OBJECT(AdFadeScreen, FadeScreen)
 public:
  AdFadeScreen() = default;

  // Subscribes, then starts uncovered.
  void OnEnable() override;
  // Follows the hub's ads manager; without one the screen stays uncovered (logged).
  void Subscribe() override;
  void Unsubscribe() override;
  // true covers, false uncovers.
  void OnChangedInterState(bool requested);

 private:
  Engine::Ref<Integrations::AdsManager> _adsManager;
};

}  // namespace Game::Scripts::Runtime
