/*
 * Asks the ads manager for an interstitial each time the world graph announces that a level is
 * about to complete. The component listens only while enabled, and hands over its authored
 * placement.
 */
#include "integrations/game/level_end_interstitial.hpp"

#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/ads_manager.hpp"

namespace Game::Scripts::Integrations {

using WorldGraph = Tarnwick::SceneManagement::Runtime::WorldGraphManager;

ENGINE_REGISTER(LevelEndInterstitial, "Game.Scripts.Integrations.LevelEndInterstitial", "Game.Scripts.Integrations",
                .Field("_placement", &LevelEndInterstitial::_placement))

void LevelEndInterstitial::OnEnable() { WorldGraph::BeforeLevelCompletion().Add(this, &LevelEndInterstitial::OnLevelCompletion); }

void LevelEndInterstitial::OnDisable() {
  WorldGraph::BeforeLevelCompletion().Remove(this, &LevelEndInterstitial::OnLevelCompletion);
}

void LevelEndInterstitial::OnLevelCompletion(WorldGraph*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) {
  AdsManager* ads = nullptr;
  // The manager is looked up anew at each completion, so no pointer is kept between levels.
  // Without a registry or a registered manager, the completion simply goes on without an ad.
  if (ComponentRegistry* registry = IntegrationManager::ServiceLocator()) registry->TryGet(ads);
  if (ads) ads->TryToShowInterstitial(_placement);
}

}  // namespace Game::Scripts::Integrations
