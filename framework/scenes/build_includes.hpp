#pragma once
// Build include lists: the scenes that must be part of the application
// build, named by handle or as every scene of chosen level graphs together
// with their environment scenes. The game never reads them while it runs;
// build tooling enumerates them.

#include <vector>

#include "engine/asset.hpp"
#include "framework/core/project_settings_asset.hpp"
#include "framework/scenes/world_graph.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class BuildScenesInclude : public Engine::Asset {
  ENGINE_OBJECT(BuildScenesInclude, Engine::Asset)
 public:
  virtual std::vector<SceneHandle*> GetHandles() const = 0;

 protected:
  BuildScenesInclude() = default;
};

class SceneHandlersBuildInclude final : public BuildScenesInclude {
  ENGINE_OBJECT(SceneHandlersBuildInclude, BuildScenesInclude)
 public:
  SceneHandlersBuildInclude() = default;
  // The handles in order (unassigned entries left out).
  std::vector<SceneHandle*> GetHandles() const override;

  std::vector<Engine::Ref<SceneHandle>> _handles;
};

class WorldGraphsBuildInclude final : public BuildScenesInclude {
  ENGINE_OBJECT(WorldGraphsBuildInclude, BuildScenesInclude)
 public:
  WorldGraphsBuildInclude() = default;
  // Each graph's handles in node order, graph after graph; then every
  // environment of those handles, each once, in the order first met.
  std::vector<SceneHandle*> GetHandles() const override;

  std::vector<Engine::Ref<WorldGraph>> _worldGraphs;
};

class BuildScenesIncludeProjectSettings final
    : public ProjectSettings::Runtime::ProjectSettingsAsset<BuildScenesIncludeProjectSettings> {
  ENGINE_OBJECT(BuildScenesIncludeProjectSettings, ProjectSettings::Runtime::ProjectSettingsAssetBase)
 public:
  BuildScenesIncludeProjectSettings() = default;
  std::vector<BuildScenesInclude*> GetBuildSceneIncludes() const;

  std::vector<Engine::Ref<BuildScenesInclude>> _includes;
};

}  // namespace Tarnwick::SceneManagement::Runtime
