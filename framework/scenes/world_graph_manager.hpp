#pragma once
// The level manager: a scene-manager module that plays the levels of a level
// graph. Two process-wide slots hold the level scene and its environment
// scene; loading a level unloads both and loads the new environment and level
// additively. Level progress lives in three value sources that content binds
// to saved properties, so that a restarted game resumes where it stopped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "framework/scenes/scene_manager.hpp"
#include "framework/core/value_source.hpp"
#include "framework/scenes/world_graph.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class WorldGraphManager final : public SceneManagerModuleBase, public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(WorldGraphManager, SceneManagerModuleBase)
 public:
  // (manager, scene handle)
  using HandleEvent = Engine::Event<WorldGraphManager*, SceneHandle*>;
  // (manager, scene handle, scene)
  using HandleAndSceneEvent = Engine::Event<WorldGraphManager*, SceneHandle*, Engine::Scene>;

  struct References {
    ENGINE_TYPE(References)
   public:
    // The level to resume: the current level while it is played, the next
    // one once it is completed, empty after the last level of a chain that ends.
    ValueSourcePtr<std::string> NextLevelGUID;
    ValueSourcePtr<std::int32_t> CompletedLevelsCount;
    // Set to CompletedLevelsCount whenever a level scene has loaded.
    ValueSourcePtr<std::int32_t> CurrentLevelNumber;
  };

  // One scene slot: empty, loading (handle set, no scene), loaded, empty again.
  class SceneWorkflow {
   public:
    HandleEvent BeforeUnload;
    HandleEvent BeforeLoad;
    HandleAndSceneEvent AfterLoad;

    bool Loading() const { return loading_; }
    void SetLoading(bool value) { loading_ = value; }
    const std::optional<Engine::Scene>& Scene() const { return scene_; }
    void SetScene(std::optional<Engine::Scene> value) { scene_ = value; }
    SceneHandle* Handle() const { return handle_.Get(); }
    void SetHandle(SceneHandle* value) { handle_ = value; }
    bool Loaded() const { return Handle() && scene_.has_value() && !loading_; }

    void Reset();

   private:
    bool loading_ = false;
    std::optional<Engine::Scene> scene_;
    Engine::Ref<SceneHandle> handle_;
  };

  WorldGraphManager() = default;

  WorldGraph* DefaultGraph() const { return _worldGraph.Get(); }
  WorldGraphSelector* GraphSelector() const { return graphSelector_.get(); }
  void SetGraphSelector(std::shared_ptr<WorldGraphSelector> selector) { graphSelector_ = std::move(selector); }
  // None before Init.
  WorldGraphResolver* CurrentResolver() const;
  const WorldGraph* CurrentGraph() const;
  References Data() const { return _references; }

  // Authored content must set every reference: refused when loaded otherwise.
  void OnBeforeSerialize() override {}
  void OnAfterDeserialize() override;

  void Init() override;
  void BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) override;
  void AfterAllStartScenesLoaded() override;
  void Destruct() override {}

  // True when the load started. Refused (false) while another load runs and
  // without a level.
  bool LoadLevel(SceneHandle* level);
  void LoadNextLevel();
  void LoadPreviousLevel();
  void ReloadLevel();
  // Raises the completion events, stores the next level and counts the
  // completed level; loads nothing.
  void CompleteLevel();
  bool TryGetNextLevel(SceneHandle*& level) const;
  bool TryGetPreviousLevel(SceneHandle*& level) const;

  std::vector<WorldGraph*> GetUsedGraphs() const;
  std::string ToString() const { return name(); }

  // Process-wide state shared by all managers.
  static SceneWorkflow& Level();
  static SceneWorkflow& Environment();
  // The manager whose level or environment loaded last; none between a
  // load's unload pass and its first scene loaded.
  static WorldGraphManager* CurrentManager();
  static void SetCurrentManager(WorldGraphManager* manager);
  // Whether a level load runs (in any manager).
  static bool IsLoading();
  static HandleAndSceneEvent& BeforeLevelCompletion();
  static HandleAndSceneEvent& AfterLevelCompletion();
  static HandleAndSceneEvent& BeforeLevelReload();

  // Throws InvalidOperationError when there is no current manager.
  static WorldGraphManager& CurrentManagerWithException();
  static void TryReloadLevel();
  static void TryLoadNextLevel();
  static void TryCompleteLevel();
  static void TryLoadPreviousLevel();

  static void ResetStatics();

  Engine::Ref<WorldGraph> _worldGraph;
  std::shared_ptr<WorldGraphSelector> _customGraphSelector;
  bool _loadFromSave = false;
  References _references;

 private:
  Engine::Routine LoadRoutine(Engine::Ref<SceneHandle> level);
  Engine::Routine UnloadRoutine();
  void BeforeSlotLoad(SceneWorkflow& slot, SceneHandle* handle);
  void AfterSlotLoad(SceneWorkflow& slot, Engine::Scene scene);
  void OnEnvironmentLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);
  void OnLevelLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);

  std::shared_ptr<WorldGraphSelector> graphSelector_;
};

}  // namespace Tarnwick::SceneManagement::Runtime
