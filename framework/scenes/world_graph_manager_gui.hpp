#pragma once
// A developer overlay for the level manager: logs every level event and
// draws "Load next", "Reload" and "Complete" buttons with status labels.

#include <string>

#include "engine/component.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Tarnwick::SceneManagement::Runtime::Debug {

class WorldGraphManagerGUI final : public Engine::Component {
  ENGINE_OBJECT(WorldGraphManagerGUI, Engine::Component)
 public:
  WorldGraphManagerGUI() = default;

  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;

 private:
  void OnLevelBeforeLoad(WorldGraphManager* manager, SceneHandle* handle);
  void OnLevelAfterLoad(WorldGraphManager* manager, SceneHandle* handle, Engine::Scene scene);
  void OnEnvironmentBeforeLoad(WorldGraphManager* manager, SceneHandle* handle);
  void OnEnvironmentAfterLoad(WorldGraphManager* manager, SceneHandle* handle, Engine::Scene scene);
  void OnBeforeLevelCompletion(WorldGraphManager* manager, SceneHandle* handle, Engine::Scene scene);
  void OnAfterLevelCompletion(WorldGraphManager* manager, SceneHandle* handle, Engine::Scene scene);
  void OnBeforeLevelReload(WorldGraphManager* manager, SceneHandle* handle, Engine::Scene scene);

  std::string label_;  // reused by every drawing pass
};

}  // namespace Tarnwick::SceneManagement::Runtime::Debug
