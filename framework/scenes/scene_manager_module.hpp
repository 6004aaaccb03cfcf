#pragma once
// What the scene manager tells its modules at each stage of the start-up.

#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "engine/routine.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class ISceneManagerModule {
 public:
  virtual ~ISceneManagerModule() = default;
  virtual void Init() = 0;
  // The paths of the scenes that were loaded when the start-up began.
  virtual void BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) = 0;
  virtual void AfterAllStartScenesLoaded() = 0;
  virtual void Destruct() = 0;
};

class SceneManagerModuleBase : public Engine::Asset, public ISceneManagerModule {
  ENGINE_OBJECT(SceneManagerModuleBase, Engine::Asset)
 protected:
  SceneManagerModuleBase() = default;
  // Runs the routine on "scene_manager_engine".
  static Engine::RoutineHandle StartCoroutine(Engine::Routine routine);
};

}  // namespace Tarnwick::SceneManagement::Runtime
