/*
 * Moves the game between levels by unloading the present level and environment, then loading the
 * new environment and level additively, and keeps progress in three saved values. Init chooses the
 * graph selector, whose resolver answers which level comes next or before; every load command ends
 * in LoadLevel, which runs LoadRoutine as a coroutine. The slots, the events, the current manager
 * and the running load are static, so all managers share them and only one load runs at a time.
 * Init must come before the resolver is used, since until then there is no selector and lookups
 * find nothing.
 */
#include "framework/scenes/world_graph_manager.hpp"

#include <limits>

#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Tarnwick::SceneManagement::Runtime {

ENGINE_REGISTER(WorldGraphManager::References, "Tarnwick.SceneManagement.Runtime.WorldGraphManager+References",
                "Tarnwick.SceneManagement.Runtime",
                .Field("NextLevelGUID", &WorldGraphManager::References::NextLevelGUID)
                .Field("CompletedLevelsCount", &WorldGraphManager::References::CompletedLevelsCount)
                .Field("CurrentLevelNumber", &WorldGraphManager::References::CurrentLevelNumber))
ENGINE_REGISTER(WorldGraphManager, "Tarnwick.SceneManagement.Runtime.WorldGraphManager",
                "Tarnwick.SceneManagement.Runtime",
                .Field("_worldGraph", &WorldGraphManager::_worldGraph)
                .Field("_customGraphSelector", &WorldGraphManager::_customGraphSelector)
                .Field("_loadFromSave", &WorldGraphManager::_loadFromSave)
                .Field("_references", &WorldGraphManager::_references))

namespace {

// One set for the whole program: a slot filled by one manager is seen, and unloaded, by the next
// one that loads.
struct Statics {
  WorldGraphManager::SceneWorkflow level;
  WorldGraphManager::SceneWorkflow environment;
  Engine::Ref<WorldGraphManager> currentManager;
  Engine::RoutineHandle loadingOperation;
  WorldGraphManager::HandleAndSceneEvent beforeLevelCompletion;
  WorldGraphManager::HandleAndSceneEvent afterLevelCompletion;
  WorldGraphManager::HandleAndSceneEvent beforeLevelReload;
};

// Built at first use, so static code in other files can call it without depending on
// initialization order.
Statics& S() {
  static Statics s;
  return s;
}

bool UseGraphs() {
  const WorldGraphProjectSettings* settings = SceneManager::settings();
  return settings && settings->UseGraphs();
}

// Clears the running-load mark however the load routine ends: at its end,
// on an error, or when it is stopped.
struct LoadingMark {
  LoadingMark() = default;
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;
  ~LoadingMark() { S().loadingOperation.Reset(); }
};

}  // namespace

// Drops the listeners as well as the state, unlike UnloadRoutine, which empties a slot but leaves
// its listeners subscribed.
void WorldGraphManager::SceneWorkflow::Reset() {
  BeforeUnload.Clear();
  BeforeLoad.Clear();
  AfterLoad.Clear();
  loading_ = false;
  scene_.reset();
  handle_.Reset();
}

WorldGraphManager::SceneWorkflow& WorldGraphManager::Level() { return S().level; }
WorldGraphManager::SceneWorkflow& WorldGraphManager::Environment() { return S().environment; }
WorldGraphManager* WorldGraphManager::CurrentManager() { return S().currentManager.Get(); }
void WorldGraphManager::SetCurrentManager(WorldGraphManager* manager) { S().currentManager = manager; }
// Wider than a slot's own loading flag: it also covers the unload and the gap between the
// environment and level loads.
bool WorldGraphManager::IsLoading() { return S().loadingOperation && S().loadingOperation.IsRunning(); }
WorldGraphManager::HandleAndSceneEvent& WorldGraphManager::BeforeLevelCompletion() { return S().beforeLevelCompletion; }
WorldGraphManager::HandleAndSceneEvent& WorldGraphManager::AfterLevelCompletion() { return S().afterLevelCompletion; }
WorldGraphManager::HandleAndSceneEvent& WorldGraphManager::BeforeLevelReload() { return S().beforeLevelReload; }

WorldGraphResolver* WorldGraphManager::CurrentResolver() const {
  return graphSelector_ ? graphSelector_->CurrentContext().resolver.get() : nullptr;
}

const WorldGraph* WorldGraphManager::CurrentGraph() const {
  return graphSelector_ ? graphSelector_->CurrentContext().graph : nullptr;
}

void WorldGraphManager::OnAfterDeserialize() {
  RequireSource(_references.NextLevelGUID, "/fields/_references/NextLevelGUID");
  RequireSource(_references.CompletedLevelsCount, "/fields/_references/CompletedLevelsCount");
  RequireSource(_references.CurrentLevelNumber, "/fields/_references/CurrentLevelNumber");
}

// --- module -----------------------------------------------------------------------------

void WorldGraphManager::Init() {
  // A custom selector takes precedence, and the manager's own graph is required only without one.
  if (_customGraphSelector)
    graphSelector_ = _customGraphSelector;
  else if (!_worldGraph)
    throw Engine::InvalidOperationError("Graph not assigned!.");
  else
    graphSelector_ = std::make_shared<DefaultWorldGraphSelector>();
  graphSelector_->Init(this);
}

void WorldGraphManager::BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) {
  if (!UseGraphs()) return;
  const WorldGraphResolver* resolver = CurrentResolver();
  if (!resolver) return;
  // Only logs the first start scene that belongs to the graph; no slot is filled here.
  for (const std::string& path : initiallyLoadedScenesPaths) {
    SceneHandle* handle = nullptr;
    if (resolver->TryGetHandleFromScenePath(path, handle)) {
      SceneManager::Log("Entry level found: \"" + path + "\"", this);
      break;
    }
  }
}

void WorldGraphManager::AfterAllStartScenesLoaded() {
  if (!UseGraphs() || !_loadFromSave) return;
  const WorldGraphResolver* resolver = CurrentResolver();
  if (!resolver) return;
  // An empty or foreign GUID names the entry level.
  const WorldGraphResolver::ResolveResult r = resolver->ResolveGUID(ReadValue(_references.NextLevelGUID));
  // Resolution can still fail, and then no level is loaded.
  if (r) LoadLevel(r.connectedHandle);
}

// --- loading --------------------------------------------------------------------------------

bool WorldGraphManager::LoadLevel(SceneHandle* level) {
  if (!level) {
    SceneManager::Log("A level cannot be loaded without a scene handle", this, Engine::LogLevel::Error);
    return false;
  }
  if (IsLoading()) {
    SceneManager::Log("Level " + level->Path() + " cannot be loaded, due to another loading operation", this);
    return false;
  }
  // The routine holds its own reference, because it outlives this call and UnloadRoutine clears
  // the handle kept in the slot, which matters when reloading the same level.
  Engine::RoutineHandle handle = StartCoroutine(LoadRoutine(Engine::Ref<SceneHandle>(level)));
  // A load that ended at once (it failed) leaves no mark behind.
  if (handle.IsRunning()) S().loadingOperation = handle;
  return true;
}

Engine::Routine WorldGraphManager::LoadRoutine(Engine::Ref<SceneHandle> levelRef) {
  // Lives in the coroutine frame, so its destructor runs on each early co_return as well as at the
  // end.
  const LoadingMark mark;
  co_await UnloadRoutine();

  SceneHandle* level = levelRef.Get();
  if (!level) co_return;
  // Saved before the scene loads, so a later start with _loadFromSave resolves to this level even
  // if play stops midway.
  WriteValue(_references.NextLevelGUID, level->GUID());

  SceneHandle* environment = nullptr;
  // The environment goes first, so it is present when the level's AfterLoad listeners run; a level
  // without one goes straight to its own load.
  if (level->TryGetEnvironment(environment)) {
    BeforeSlotLoad(Environment(), environment);
    co_await SceneManager::LoadSceneAsync(
        environment, Engine::LoadSceneMode::Additive,
        [this](Engine::Scene scene, Engine::LoadSceneMode mode) { OnEnvironmentLoaded(scene, mode); });
    // Still loading: the load failed (and was logged); the level is not loaded.
    if (Environment().Loading()) {
      Environment().SetLoading(false);
      co_return;
    }
  }

  // Read again because the handle may have been destroyed while the routine was suspended.
  level = levelRef.Get();
  if (!level) co_return;
  BeforeSlotLoad(Level(), level);
  co_await SceneManager::LoadSceneAsync(
      level, Engine::LoadSceneMode::Additive,
      [this](Engine::Scene scene, Engine::LoadSceneMode mode) { OnLevelLoaded(scene, mode); });
  // OnLevelLoaded clears the flag on success, so a flag still set means the load failed; left set,
  // it would keep the level buttons faded.
  if (Level().Loading()) Level().SetLoading(false);
}

Engine::Routine WorldGraphManager::UnloadRoutine() {
  // The level is unloaded before its environment, and a slot without a scene raises no event.
  for (SceneWorkflow* slot : {&Level(), &Environment()}) {
    if (!slot->Scene()) continue;
    slot->BeforeUnload.Raise(this, slot->Handle());
    // The scene may have gone already (unloaded by other code).
    if (const Engine::Scene scene = *slot->Scene(); scene.isLoaded()) co_await SceneManager::UnloadSceneAsync(scene);
    // Cleared only after the unload, so BeforeUnload listeners can still read the slot's handle
    // and scene.
    slot->SetHandle(nullptr);
    slot->SetScene(std::nullopt);
  }
  // From here CurrentManager is null until a loaded scene's callback sets it again.
  SetCurrentManager(nullptr);
}

void WorldGraphManager::BeforeSlotLoad(SceneWorkflow& slot, SceneHandle* handle) {
  slot.SetHandle(handle);
  // Set before the event is raised, because listeners such as the level buttons read the flag to
  // decide whether they are usable.
  slot.SetLoading(true);
  slot.SetScene(std::nullopt);
  slot.BeforeLoad.Raise(this, handle);
}

void WorldGraphManager::AfterSlotLoad(SceneWorkflow& slot, Engine::Scene scene) {
  // The flag and scene are updated before AfterLoad, so listeners see a finished slot.
  slot.SetLoading(false);
  slot.SetScene(scene);
  slot.AfterLoad.Raise(this, slot.Handle(), scene);
}

void WorldGraphManager::OnEnvironmentLoaded(Engine::Scene scene, Engine::LoadSceneMode) {
  SetCurrentManager(this);
  AfterSlotLoad(Environment(), scene);
}

void WorldGraphManager::OnLevelLoaded(Engine::Scene scene, Engine::LoadSceneMode) {
  // Must precede AfterSlotLoad, whose listeners look up the current manager.
  SetCurrentManager(this);
  // The number is fixed at load time: with 3 levels completed it becomes 3, and completing this
  // level raises the count to 4 while the number stays 3 until another load.
  WriteValue(_references.CurrentLevelNumber, ReadValue(_references.CompletedLevelsCount));
  AfterSlotLoad(Level(), scene);
  // When both scenes are loaded the environment becomes the active one; the level is active only
  // without it. This happens after the AfterLoad listeners have run.
  if (Environment().Loaded())
    SceneManager::SetActiveScene(*Environment().Scene(), Environment().Handle());
  else if (Level().Loaded())
    SceneManager::SetActiveScene(*Level().Scene(), Level().Handle());
}

void WorldGraphManager::LoadNextLevel() {
  SceneHandle* next = nullptr;
  if (TryGetNextLevel(next))
    LoadLevel(next);
  else
    SceneManager::Log("Next level not found", this);
}

void WorldGraphManager::LoadPreviousLevel() {
  SceneHandle* previous = nullptr;
  if (TryGetPreviousLevel(previous))
    LoadLevel(previous);
  else
    SceneManager::Log("Previous level not found", this);
}

void WorldGraphManager::ReloadLevel() {
  if (!Level().Loaded()) return;
  // Taken before LoadLevel, whose unload step empties the slot.
  SceneHandle* handle = Level().Handle();
  BeforeLevelReload().Raise(this, handle, *Level().Scene());
  LoadLevel(handle);
}

// Records progress without loading anything; the current level stays in its slot, so a following
// LoadNextLevel moves on by one from it.
void WorldGraphManager::CompleteLevel() {
  // Both events get these copies, so they report the same level even if a listener changes the
  // slot.
  SceneHandle* handle = Level().Handle();
  const Engine::Scene scene = Level().Scene().value_or(Engine::Scene());
  BeforeLevelCompletion().Raise(this, handle, scene);
  std::string next;
  // At the end of the chain the text stays empty, which the resolver later reads as the entry
  // level.
  if (SceneHandle* level = nullptr; TryGetNextLevel(level)) next = level->GUID();
  // The count comes from a save: at its largest value it stays there.
  const std::int32_t completed = ReadValue(_references.CompletedLevelsCount);
  WriteValue(_references.CompletedLevelsCount,
             completed < std::numeric_limits<std::int32_t>::max() ? completed + 1 : completed);
  WriteValue(_references.NextLevelGUID, next);
  AfterLevelCompletion().Raise(this, handle, scene);
}

bool WorldGraphManager::TryGetNextLevel(SceneHandle*& level) const {
  // Cleared first, so the caller gets null on every failing path, including when no level is in
  // the slot.
  level = nullptr;
  const WorldGraphResolver* resolver = CurrentResolver();
  SceneHandle* current = Level().Handle();
  if (!resolver || !current) return false;
  const auto r = resolver->ResolveNext(current);
  if (r) level = r.connectedHandle;
  return level != nullptr;
}

bool WorldGraphManager::TryGetPreviousLevel(SceneHandle*& level) const {
  level = nullptr;
  const WorldGraphResolver* resolver = CurrentResolver();
  SceneHandle* current = Level().Handle();
  if (!resolver || !current) return false;
  const auto r = resolver->ResolvePrevious(current);
  if (r) level = r.connectedHandle;
  return level != nullptr;
}

// The manager's own graph comes first when assigned; a graph that the custom selector also returns
// is listed twice.
std::vector<WorldGraph*> WorldGraphManager::GetUsedGraphs() const {
  std::vector<WorldGraph*> out;
  if (WorldGraph* own = _worldGraph.Get()) out.push_back(own);
  if (_customGraphSelector)
    for (WorldGraph* g : _customGraphSelector->GetAdditionalGraphs()) out.push_back(g);
  return out;
}

// --- static commands ---------------------------------------------------------------------------

WorldGraphManager& WorldGraphManager::CurrentManagerWithException() {
  WorldGraphManager* manager = CurrentManager();
  if (!manager)
    throw Engine::InvalidOperationError(
        "No WorldGraphManager instance is active. Managers should be defined in project settings. Alos current manager "
        "may be null in between scenes loading/unloading operations");
  return *manager;
}

void WorldGraphManager::TryReloadLevel() { CurrentManagerWithException().ReloadLevel(); }
void WorldGraphManager::TryLoadNextLevel() { CurrentManagerWithException().LoadNextLevel(); }
void WorldGraphManager::TryCompleteLevel() { CurrentManagerWithException().CompleteLevel(); }
void WorldGraphManager::TryLoadPreviousLevel() { CurrentManagerWithException().LoadPreviousLevel(); }

// Empties the shared state in place, so references from Level() and Environment() remain valid,
// but their listeners must subscribe again.
void WorldGraphManager::ResetStatics() {
  auto& s = S();
  s.level.Reset();
  s.environment.Reset();
  s.currentManager.Reset();
  s.loadingOperation.Reset();
  s.beforeLevelCompletion.Clear();
  s.afterLevelCompletion.Clear();
  s.beforeLevelReload.Clear();
}

ENGINE_STATIC_RESET(&WorldGraphManager::ResetStatics)

}  // namespace Tarnwick::SceneManagement::Runtime
