#pragma once
// Asks for an interstitial when a level is completed. Stands in for the
// level-section flow's call at the level end until that flow exists.

#include <string>

#include "engine/component.hpp"
#include "engine/scene.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Integrations {

class LevelEndInterstitial final : public Engine::Component {
  ENGINE_OBJECT(LevelEndInterstitial, Engine::Component)
 public:
  std::string _placement = "level_end";

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelCompletion(Tarnwick::SceneManagement::Runtime::WorldGraphManager* manager,
                         Tarnwick::SceneManagement::Runtime::SceneHandle* handle, Engine::Scene scene);
};

}  // namespace Game::Scripts::Integrations
