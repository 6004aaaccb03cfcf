/*
 * Gathers the scene handles that a build has to contain, either from a plain list or by walking
 * world graphs, and the include assets that supply them. Entries in the asset lists that resolve
 * to null are skipped, and the order of the lists is kept.
 */
#include "framework/scenes/build_includes.hpp"

#include <algorithm>

namespace Tarnwick::SceneManagement::Runtime {

ENGINE_REGISTER(BuildScenesInclude, "Tarnwick.SceneManagement.Runtime.BuildScenesInclude",
                "Tarnwick.SceneManagement.Runtime")
ENGINE_REGISTER(SceneHandlersBuildInclude, "Tarnwick.SceneManagement.Runtime.SceneHandlersBuildInclude",
                "Tarnwick.SceneManagement.Runtime", .Field("_handles", &SceneHandlersBuildInclude::_handles))
ENGINE_REGISTER(WorldGraphsBuildInclude, "Tarnwick.SceneManagement.Runtime.WorldGraphsBuildInclude",
                "Tarnwick.SceneManagement.Runtime", .Field("_worldGraphs", &WorldGraphsBuildInclude::_worldGraphs))
ENGINE_REGISTER(BuildScenesIncludeProjectSettings, "Tarnwick.SceneManagement.Runtime.BuildScenesIncludeProjectSettings",
                "Tarnwick.SceneManagement.Runtime", .Field("_includes", &BuildScenesIncludeProjectSettings::_includes))

std::vector<SceneHandle*> SceneHandlersBuildInclude::GetHandles() const {
  std::vector<SceneHandle*> out;
  for (const auto& h : _handles)
    if (SceneHandle* handle = h.Get()) out.push_back(handle);
  return out;
}

std::vector<SceneHandle*> WorldGraphsBuildInclude::GetHandles() const {
  std::vector<SceneHandle*> out;
  std::vector<SceneHandle*> environments;
  for (const auto& g : _worldGraphs) {
    const WorldGraph* graph = g.Get();
    if (!graph) continue;
    // Handles are not compared with earlier ones, so a handle that two graphs return is listed
    // twice; only the environments are kept unique.
    for (SceneHandle* handle : graph->GetAllSceneHandles()) {
      out.push_back(handle);
      SceneHandle* environment = nullptr;
      if (handle->TryGetEnvironment(environment) &&
          std::find(environments.begin(), environments.end(), environment) == environments.end())
        environments.push_back(environment);
    }
  }
  // The environment list spans all graphs and goes last. If handles A and B share environment E
  // and C in a second graph has F, the result is A, B, C, E, F.
  out.insert(out.end(), environments.begin(), environments.end());
  return out;
}

std::vector<BuildScenesInclude*> BuildScenesIncludeProjectSettings::GetBuildSceneIncludes() const {
  std::vector<BuildScenesInclude*> out;
  // Unassigned entries are dropped, so callers get no null pointers, but an include listed twice
  // stays twice.
  for (const auto& i : _includes)
    if (BuildScenesInclude* include = i.Get()) out.push_back(include);
  return out;
}

}  // namespace Tarnwick::SceneManagement::Runtime
