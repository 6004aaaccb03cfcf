/*
 * Runs the start-up of the scene structure and offers scene loading, comparing and logging by
 * handle. Init stores the settings and, when they ask for it, InitSequence registers the modules,
 * subscribes to scene loads, creates the persistent engine object and starts StartUpRoutine on it.
 * That routine takes the modules through their stages around the preloading and the loading of the
 * start scenes. Everything shares one State, reached through S(). Routines can be started only
 * once the engine object exists, and its destruction leads to TearDown.
 */
#include "framework/scenes/scene_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "framework/scenes/preloading.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Tarnwick::SceneManagement::Runtime {

ENGINE_REGISTER(WorldGraphProjectSettings, "Tarnwick.SceneManagement.Runtime.WorldGraphProjectSettings",
                "Tarnwick.SceneManagement.Runtime",
                .Field("_executeInitSequence", &WorldGraphProjectSettings::_executeInitSequence)
                .Field("_initGraph", &WorldGraphProjectSettings::_initGraph)
                .Field("_executePreloading", &WorldGraphProjectSettings::_executePreloading)
                .Field("_preloadingScene", &WorldGraphProjectSettings::_preloadingScene)
                .Field("_preloadingConstructor", &WorldGraphProjectSettings::_preloadingConstructor)
                .Field("_useGraphManagers", &WorldGraphProjectSettings::_useGraphManagers)
                .Field("_managers", &WorldGraphProjectSettings::_managers))
ENGINE_REGISTER(SceneManagerModuleBase, "Tarnwick.SceneManagement.Runtime.SceneManagerModuleBase",
                "Tarnwick.SceneManagement.Runtime")
ENGINE_REGISTER(SceneManager::Logger, "Tarnwick.SceneManagement.Runtime.SceneManager+Logger",
                "Tarnwick.SceneManagement.Runtime")
ENGINE_REGISTER(SceneManager::Engine, "Tarnwick.SceneManagement.Runtime.SceneManager+Engine",
                "Tarnwick.SceneManagement.Runtime")

namespace {

// The id identifies one registration, because std::function objects cannot be compared with each
// other and several callers may wait for the same path.
struct LoadCallbackEntry {
  std::uint64_t id = 0;
  SceneManager::SceneLoadCallback callback;
};

// Keeping all of the mutable state in one struct lets Reset clear it with a single assignment.
struct State {
  Engine::Ref<WorldGraphProjectSettings> settings;
  std::map<std::string, std::vector<LoadCallbackEntry>> loadCallbacks;
  // Ids start at 1 because LoadSceneAsync uses 0 to mean that no callback was registered.
  std::uint64_t nextCallbackId = 1;
  std::vector<Engine::Ref<SceneManagerModuleBase>> modules;
  Engine::Ref<SceneManager::Engine> engine;
  Engine::EventToken dispatchToken;
  bool initialised = false;
};

// A function-local static is built on first use, so the state does not depend on the
// initialisation order of other static objects.
State& S() {
  static State s;
  return s;
}

std::uint64_t AddLoadCallback(const std::string& path, SceneManager::SceneLoadCallback callback) {
  auto& s = S();
  const std::uint64_t id = s.nextCallbackId++;
  s.loadCallbacks[path].push_back({id, std::move(callback)});
  return id;
}

// Removes by id and does not clear the list, so entries that were not dispatched stay. If ids 4
// and 5 run and 5 registers 6 for the same path, {4, 5} goes and 6 remains for the next load. A
// path left without entries is erased from the map.
void RemoveLoadCallbacks(const std::string& path, const std::vector<std::uint64_t>& ids) {
  auto& s = S();
  auto it = s.loadCallbacks.find(path);
  if (it == s.loadCallbacks.end()) return;
  std::erase_if(it->second,
                [&](const LoadCallbackEntry& e) { return std::find(ids.begin(), ids.end(), e.id) != ids.end(); });
  if (it->second.empty()) s.loadCallbacks.erase(it);
}

// Every callback registered for the scene's path runs once, in the order
// added, on the first load of that path. A callback that throws ends the
// dispatch and leaves the entry in place.
void DispatchSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode mode) {
  auto& s = S();
  const std::string path = scene.path();
  auto it = s.loadCallbacks.find(path);
  if (it == s.loadCallbacks.end()) return;
  // Callbacks added while dispatching wait for the next load of the path.
  const std::vector<LoadCallbackEntry> entries = it->second;
  // The loop runs over the copy because a callback may register another one for this path, and a
  // push_back into the stored list could invalidate its iterators.
  std::vector<std::uint64_t> ids;
  ids.reserve(entries.size());
  for (const auto& e : entries) {
    e.callback(scene, mode);
    ids.push_back(e.id);
  }
  // Looks the path up again by key, since the callbacks may have changed the map after the
  // iterator was obtained.
  RemoveLoadCallbacks(path, ids);
}

// The subscription ends first, so scene loads during the Destruct calls no longer reach the
// callbacks. Clearing the token tells a later Reset that there is nothing left to remove.
void TearDown() {
  auto& s = S();
  Engine::SceneManager::sceneLoaded().Remove(s.dispatchToken);
  s.dispatchToken = {};
  for (ISceneManagerModule* m : SceneManager::Modules()) m->Destruct();
}

Engine::Routine PreloadingRoutine() {
  WorldGraphProjectSettings* settings = S().settings.Get();
  if (!settings || !settings->_executePreloading) co_return;
  // A preloading scene that is loaded already, as when the game was started from it, is not loaded
  // again.
  if (SceneHandle* scene = settings->_preloadingScene.Get();
      scene && !SceneManager::GetSceneFromHandle(scene).isLoaded()) {
    SceneManager::LoadScene(scene, Engine::LoadSceneMode::Single);
    // BeginLoad puts its object into the active scene, so the scene change gets a frame before the
    // modules start.
    co_await Engine::NextFrame{};
  }
  // Read again because the settings may have been replaced or destroyed while the routine was
  // suspended.
  settings = S().settings.Get();
  if (!settings) co_return;
  if (PreloadingModulesConstructor* constructor = settings->_preloadingConstructor.Get())
    co_await PreloadingModulesManager::BeginLoad(constructor);
}

Engine::Routine StartUpRoutine() {
  for (ISceneManagerModule* m : SceneManager::Modules()) m->Init();

  // Held as references and not as raw pointers, because the list has to outlast the preloading
  // frames; a handle that is gone by then reads as null below.
  std::vector<Engine::Ref<SceneHandle>> startScenes;
  if (WorldGraphProjectSettings* settings = S().settings.Get())
    if (WorldGraph* graph = settings->InitGraph())
      for (SceneHandle* h : LinearResolver::CollectScenes(graph)) startScenes.emplace_back(h);

  // Taken before preloading, since a load in Single mode replaces the scenes that are open now.
  const std::vector<std::string> loadedAtStart = SceneManager::GetLoadedScenesPaths();

  co_await PreloadingRoutine();

  for (ISceneManagerModule* m : SceneManager::Modules()) m->BeforeStartScenesLoad(loadedAtStart);

  // With start scenes A, B and C and A already open, only B and C are loaded. If preloading has
  // replaced A in the meantime, it is no longer found as loaded and all three are loaded.
  std::vector<SceneHandle*> toLoad;
  for (const auto& h : startScenes) toLoad.push_back(h.Get());
  // The game may have been started from the first start scene.
  if (!toLoad.empty() && toLoad.front() && SceneManager::GetSceneFromHandle(toLoad.front()).isLoaded())
    toLoad.erase(toLoad.begin());
  // Nulls go only after the check above. Removed earlier, they could let the second start scene
  // move to the front and be taken for the first. They must go before the load, because LoadScene
  // throws on a null handle.
  std::erase(toLoad, nullptr);
  SceneManager::LoadScenesAdditive(toLoad);

  co_await Engine::NextFrame{};

  for (ISceneManagerModule* m : SceneManager::Modules()) m->AfterAllStartScenesLoaded();
}

// The order matters: the modules must be listed before the start-up routine walks them, the
// subscription must be in place before the start scenes load, and RegisterOnDestroy and Coroutine
// throw until Create has stored the engine object.
void InitSequence(WorldGraphProjectSettings& settings) {
  auto& s = S();
  for (WorldGraphManager* m : settings.GetSceneManagerModules()) s.modules.emplace_back(m);
  s.dispatchToken = Engine::SceneManager::sceneLoaded().Add(&DispatchSceneLoaded);
  SceneManager::Engine::Create();
  SceneManager::Engine::RegisterOnDestroy(&TearDown);
  SceneManager::Engine::Coroutine(StartUpRoutine());
}

}  // namespace

// --- settings -----------------------------------------------------------------------

std::vector<WorldGraphManager*> WorldGraphProjectSettings::GetSceneManagerModules() const {
  std::vector<WorldGraphManager*> out;
  if (!_useGraphManagers) return out;
  // Walks by index so that the log line can name the empty slot, counted from 0. An unassigned
  // slot costs only that manager; the others keep their order.
  for (std::size_t i = 0; i < _managers.size(); ++i) {
    if (WorldGraphManager* m = _managers[i].Get())
      out.push_back(m);
    else
      SceneManager::Log(fmt::format("Manager at index {0} is not assigned and is skipped", i), this,
                        Engine::LogLevel::Error);
  }
  return out;
}

// Throws NullReferenceError until the engine object has been created, so a module can rely on it
// from its Init stage on.
Engine::RoutineHandle SceneManagerModuleBase::StartCoroutine(Engine::Routine routine) {
  return SceneManager::Engine::Coroutine(std::move(routine));
}

// --- engine object ---------------------------------------------------------------------

SceneManager::Logger::Logger() { SetName("SceneManager"); }

SceneManager::Engine* SceneManager::Engine::Create() {
  ::Engine::SceneObject* host = ::Engine::SceneObject::Create("scene_manager_engine");
  // Inside SceneManager the plain name Engine means this nested class, which is why the engine's
  // own namespace is written with leading colons.
  auto* engine = host->AddComponent<Engine>();
  S().engine = engine;
  ::Engine::DontDestroyOnLoad(host);
  return engine;
}

// Null until Create has run; the static members below turn that into an exception.
SceneManager::Engine* SceneManager::Engine::instance() { return S().engine.Get(); }

void SceneManager::Engine::RegisterOnDestroy(std::function<void()> action) {
  Engine* engine = instance();
  if (!engine) throw ::Engine::NullReferenceError("Object reference not set to an instance of an object.");
  engine->_onDestroy.Add(std::move(action));
}

::Engine::RoutineHandle SceneManager::Engine::Coroutine(::Engine::Routine routine) {
  Engine* engine = instance();
  if (!engine) throw ::Engine::NullReferenceError("Object reference not set to an instance of an object.");
  return engine->StartCoroutine(std::move(routine));
}

// Raises the actions added through RegisterOnDestroy, which is how TearDown gets to run.
void SceneManager::Engine::OnDestroy() { _onDestroy.Raise(); }

// --- scene manager ------------------------------------------------------------------------

void SceneManager::Init() {
  auto& s = S();
  if (s.initialised) return;
  // Set before the settings are looked up, so a first call that finds none also counts, and later
  // calls do nothing until Reset.
  s.initialised = true;
  WorldGraphProjectSettings* settings = WorldGraphProjectSettings::Get();
  s.settings = settings;
  // Without settings there is no scene structure to start.
  if (!settings) return;
  // The default purpose is published before any routine starts, so a preloading screen has a text
  // to show before the first module sets its own. The cast gives null for a missing constructor
  // and for one that publishes no purpose, and the step is then skipped.
  if (settings->_executePreloading)
    if (auto* setter = dynamic_cast<IPreloadingPurposeSetter*>(settings->_preloadingConstructor.Get()))
      setter->SetPurpose(setter->GetDefaultPurpose());
  if (settings->_executeInitSequence) InitSequence(*settings);
}

WorldGraphProjectSettings* SceneManager::settings() { return S().settings.Get(); }
// Replaces the reference only; the init sequence is not run again for the new settings.
void SceneManager::SetSettings(WorldGraphProjectSettings* value) { S().settings = value; }

const SceneManager::Logger& SceneManager::logger() {
  // Lives for the process, like the static class it stands for.
  static const Logger* instance = new Logger();
  return *instance;
}

::Engine::Scene SceneManager::LoadScene(const SceneHandle* handle, ::Engine::LoadSceneMode mode) {
  if (!handle) throw ::Engine::ArgumentNullError("handle");
  return ::Engine::SceneManager::LoadScene(handle->Path(), mode);
}

::Engine::Routine SceneManager::LoadSceneAsync(const SceneHandle* handle, ::Engine::LoadSceneMode mode,
                                               SceneLoadCallback onLoad) {
  // A missing handle is logged here, whereas LoadScene throws for it.
  if (!handle) {
    Log("A scene cannot be loaded without a scene handle", &logger(), ::Engine::LogLevel::Error);
    co_return;
  }
  // The path is copied because it is needed again after the wait, when the handle may be gone.
  const std::string path = handle->Path();
  std::uint64_t callbackId = 0;
  // Registered before the load begins, so that the callback is in place whenever the engine
  // reports the scene as loaded.
  if (onLoad) callbackId = AddLoadCallback(path, std::move(onLoad));
  std::shared_ptr<::Engine::AsyncOperation> operation = ::Engine::SceneManager::LoadSceneAsync(path, mode);
  // An operation that has finished already is not awaited, and the routine goes straight on to the
  // failure check.
  if (!operation->isDone()) co_await operation;
  if (operation->failed()) {
    // Takes out only this call's callback; others waiting for the same path stay registered.
    if (callbackId) RemoveLoadCallbacks(path, {callbackId});
    Log("Scene \"" + path + "\" could not be loaded", &logger(), ::Engine::LogLevel::Error);
  }
}

::Engine::Routine SceneManager::UnloadSceneAsync(::Engine::Scene scene) {
  // Read before unloading, because the log line below needs the path when the scene itself may no
  // longer give it.
  const std::string path = scene.path();
  std::shared_ptr<::Engine::AsyncOperation> operation = ::Engine::SceneManager::UnloadSceneAsync(scene);
  if (!operation->isDone()) co_await operation;
  if (operation->failed()) Log("Scene \"" + path + "\" could not be unloaded", &logger(), ::Engine::LogLevel::Error);
}

std::vector<std::string> SceneManager::GetLoadedScenesPaths() {
  std::vector<std::string> out;
  const int count = ::Engine::SceneManager::sceneCount();
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(::Engine::SceneManager::GetSceneAt(i).path());
  return out;
}

// Handles must not be null: LoadScene throws for a null one, and the handles after it are then not
// loaded.
void SceneManager::LoadScenesAdditive(const std::vector<SceneHandle*>& handles) {
  for (const SceneHandle* h : handles) LoadScene(h, ::Engine::LoadSceneMode::Additive);
}

bool SceneManager::Compare(std::string_view pathA, std::string_view pathB) {
  // The sizes are compared first because this form of std::equal reads as many characters from
  // pathB as pathA has. The casts keep negative char values out of std::toupper, for which they
  // are undefined. "Hub.scene" equals "HUB.SCENE", byte by byte.
  return pathA.size() == pathB.size() && std::equal(pathA.begin(), pathA.end(), pathB.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
         });
}

bool SceneManager::Compare(const SceneHandle* handle, ::Engine::Scene scene) { return Compare(handle, scene.path()); }

bool SceneManager::Compare(const SceneHandle* handle, std::string_view path) {
  return handle && handle->HasReference() && Compare(std::string_view(handle->Path()), path);
}

std::vector<SceneHandle*> SceneManager::Except(const std::vector<SceneHandle*>& handles,
                                               const std::vector<::Engine::Scene>& scenes) {
  std::vector<std::string> paths;
  paths.reserve(scenes.size());
  for (const auto& scene : scenes) paths.push_back(scene.path());
  return Except(handles, paths);
}

// Null handles are dropped and duplicates kept: for A, B, null, A and the path of B, the result is
// A, A.
std::vector<SceneHandle*> SceneManager::Except(const std::vector<SceneHandle*>& handles,
                                               const std::vector<std::string>& paths) {
  std::vector<SceneHandle*> out;
  for (SceneHandle* h : handles)
    if (h && std::find(paths.begin(), paths.end(), h->Path()) == paths.end()) out.push_back(h);
  return out;
}

::Engine::Scene SceneManager::GetActiveScene() { return ::Engine::SceneManager::GetActiveScene(); }

bool SceneManager::SetActiveScene(::Engine::Scene scene, const SceneHandle*) {
  if (scene == GetActiveScene()) return false;
  return ::Engine::SceneManager::SetActiveScene(scene);
}

// A null handle gives an invalid scene and so ends in the log line with an empty name. False can
// also mean that the scene was active already, so it does not by itself signal a failure.
bool SceneManager::SetActiveScene(const SceneHandle* handle) {
  const ::Engine::Scene scene = GetSceneFromHandle(handle);
  if (!scene.isLoaded()) {
    Log(fmt::format("Scene for handle {0} not found!", ToString(handle)), &logger());
    return false;
  }
  return SetActiveScene(scene, handle);
}

::Engine::Scene SceneManager::GetSceneFromHandle(const SceneHandle* handle) {
  if (!handle) return {};
  return ::Engine::SceneManager::GetSceneByPath(handle->Path());
}

// Builds a new list on each call, so a loop over it is not disturbed when the registered modules
// change during the calls.
std::vector<ISceneManagerModule*> SceneManager::Modules() {
  std::vector<ISceneManagerModule*> out;
  for (const auto& m : S().modules)
    if (SceneManagerModuleBase* module = m.Get()) out.push_back(module);
  return out;
}

// Without a reporting object the line is written in the scene manager's name, so it begins with
// "Logger (SceneManager): ".
void SceneManager::Log(std::string_view message, const ::Engine::Object* from, ::Engine::LogLevel logType) {
  if (!from) from = &logger();
  ::Engine::Log::Write(logType, fmt::format("{0} ({1}): {2}", from->GetType().name, from->name(), message), from);
}

// Uses find and not the index operator, which would add an empty entry for the path.
std::size_t SceneManager::LoadCallbackCount(const std::string& path) {
  auto& callbacks = S().loadCallbacks;
  auto it = callbacks.find(path);
  return it == callbacks.end() ? 0 : it->second.size();
}

// The handler has to be removed before the state is replaced, because the token is lost with it.
// Neither Destruct nor the removal of the engine object happens here.
void SceneManager::Reset() {
  auto& s = S();
  if (s.dispatchToken) ::Engine::SceneManager::sceneLoaded().Remove(s.dispatchToken);
  s = State{};
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterFirstScene, &SceneManager::Init)
ENGINE_STATIC_RESET(&SceneManager::Reset)

}  // namespace Tarnwick::SceneManagement::Runtime
