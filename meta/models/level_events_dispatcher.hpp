#pragma once
// While enabled, the scene-manager model's four events follow the level
// manager's loads and completions.

#include "engine/component.hpp"
#include "meta/models/scene_manager_model_interface.hpp"

namespace Game::Scripts::Runtime {

class LevelEventsDispatcher : public Engine::Component {
  ENGINE_OBJECT(LevelEventsDispatcher, Engine::Component)
 public:
  LevelEventsDispatcher() = default;
  void OnEnable() override { _sceneManagerModel.BindEvents(); }
  void OnDisable() override { _sceneManagerModel.UnbindEvents(); }

  // Authored.
  Tarnwick::MVVM::Runtime::SceneManagerModelInterface _sceneManagerModel;
};

}  // namespace Game::Scripts::Runtime
