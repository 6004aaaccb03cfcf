#pragma once
// The framework's scene manager: after the first scene has loaded it
// registers the scene-manager modules of its settings, creates the persistent
// "scene_manager_engine" that runs every scene routine, optionally shows the
// preloading scene and runs the preloading modules, then loads the start
// scenes of the initial level graph additively, telling the modules at each
// stage. It also loads scenes by handle with per-scene callbacks, compares
// handles with loaded scenes, and writes the scene-management log lines
// "{0} ({1}): {2}" (type of the reporting object, its name, message).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "framework/scenes/scene_manager_module.hpp"
#include "framework/scenes/world_graph.hpp"
#include "framework/scenes/world_graph_project_settings.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class SceneManager {
 public:
  using SceneLoadCallback = std::function<void(::Engine::Scene, ::Engine::LoadSceneMode)>;

  // Stands for the static scene manager in log lines: type "Logger", name
  // "SceneManager".
  class Logger final : public ::Engine::Object {
    ENGINE_OBJECT(Logger, ::Engine::Object)
   public:
    Logger();
    std::string ToString() const { return "SceneManager"; }
  };

  // Hosts the routines of the scene manager, of the level managers and of
  // any code that starts routines through it. No per-frame work of its own.
  class Engine final : public ::Engine::Component {
    ENGINE_OBJECT(Engine, ::Engine::Component)
   public:
    // Creates the persistent "scene_manager_engine".
    static Engine* Create();
    static Engine* instance();
    static void RegisterOnDestroy(std::function<void()> action);
    // Throws NullReferenceError before the engine object exists.
    static ::Engine::RoutineHandle Coroutine(::Engine::Routine routine);

    void OnDestroy() override;

    ::Engine::Event<> _onDestroy;
  };

  // Start-up entry point, run by the engine after the first scene loads.
  static void Init();

  static WorldGraphProjectSettings* settings();
  static void SetSettings(WorldGraphProjectSettings* value);
  static const Logger& logger();

  // An immediate load of the handle's scene.
  static ::Engine::Scene LoadScene(const SceneHandle* handle, ::Engine::LoadSceneMode mode);
  // A routine: registers onLoad for the handle's path (called by the first
  // load of that path), then loads asynchronously and waits for the end. A
  // failed load is logged, and its callback is taken out again.
  static ::Engine::Routine LoadSceneAsync(const SceneHandle* handle, ::Engine::LoadSceneMode mode,
                                          SceneLoadCallback onLoad = nullptr);
  // A routine: unloads asynchronously and waits for the end; a failure is logged.
  static ::Engine::Routine UnloadSceneAsync(::Engine::Scene scene);
  static std::vector<std::string> GetLoadedScenesPaths();
  static void LoadScenesAdditive(const std::vector<SceneHandle*>& handles);

  // Equal ignoring case.
  static bool Compare(std::string_view pathA, std::string_view pathB);
  static bool Compare(const SceneHandle* handle, ::Engine::Scene scene);
  // The handle is in the build and its path equals the path ignoring case.
  static bool Compare(const SceneHandle* handle, std::string_view path);
  // The handles whose path is not among the scenes' paths (exact comparison).
  static std::vector<SceneHandle*> Except(const std::vector<SceneHandle*>& handles,
                                          const std::vector<::Engine::Scene>& scenes);
  static std::vector<SceneHandle*> Except(const std::vector<SceneHandle*>& handles,
                                          const std::vector<std::string>& paths);

  static ::Engine::Scene GetActiveScene();
  // False, doing nothing, when the scene is active already.
  static bool SetActiveScene(::Engine::Scene scene, const SceneHandle* handle);
  static bool SetActiveScene(const SceneHandle* handle);
  // An invalid scene when the handle's scene is not loaded.
  static ::Engine::Scene GetSceneFromHandle(const SceneHandle* handle);

  // The registered modules that still exist, in registration order.
  static std::vector<ISceneManagerModule*> Modules();
  template <typename T>
  static bool TryGetModule(T*& module) {
    for (ISceneManagerModule* m : Modules())
      if (auto* t = dynamic_cast<T*>(m)) {
        module = t;
        return true;
      }
    module = nullptr;
    return false;
  }

  static void Log(std::string_view message, const ::Engine::Object* from,
                  ::Engine::LogLevel logType = ::Engine::LogLevel::Info);

  // Whether a load callback is registered for the path; for tests and tools.
  static std::size_t LoadCallbackCount(const std::string& path);

  static void Reset();
};

}  // namespace Tarnwick::SceneManagement::Runtime
