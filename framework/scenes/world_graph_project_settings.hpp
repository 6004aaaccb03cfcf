#pragma once
// The scene manager's settings: whether it runs the init sequence and the
// preloading, the initial level graph, and the graph managers it registers as
// its modules.

#include <vector>

#include "engine/object.hpp"
#include "framework/core/project_settings_asset.hpp"
#include "framework/scenes/world_graph.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class PreloadingModulesConstructor;
class SceneHandle;
class WorldGraphManager;

class WorldGraphProjectSettings final
    : public ProjectSettings::Runtime::ProjectSettingsAsset<WorldGraphProjectSettings> {
  ENGINE_OBJECT(WorldGraphProjectSettings, ProjectSettings::Runtime::ProjectSettingsAssetBase)
 public:
  WorldGraphProjectSettings() = default;

  bool ExecuteInitSequence() const { return _executeInitSequence; }
  void SetExecuteInitSequence(bool value) { _executeInitSequence = value; }
  WorldGraph* InitGraph() const { return _initGraph.Get(); }
  bool ExecutePreloading() const { return _executePreloading; }
  void SetExecutePreloading(bool value) { _executePreloading = value; }
  bool UseGraphs() const { return _useGraphManagers; }
  const std::vector<Engine::Ref<WorldGraphManager>>& Managers() const { return _managers; }

  // The managers in order when the graph managers are in use; else none.
  // Unassigned entries are left out.
  std::vector<WorldGraphManager*> GetSceneManagerModules() const;

  bool _executeInitSequence = false;
  Engine::Ref<WorldGraph> _initGraph;
  bool _executePreloading = false;
  Engine::Ref<SceneHandle> _preloadingScene;
  Engine::Ref<PreloadingModulesConstructor> _preloadingConstructor;
  bool _useGraphManagers = false;
  std::vector<Engine::Ref<WorldGraphManager>> _managers;
};

}  // namespace Tarnwick::SceneManagement::Runtime
