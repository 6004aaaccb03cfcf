/*
 * Keeps the table of scenes by handle, the order in which they were loaded, the active one and the
 * root objects of each. Synchronous loads go through LoadNow at once; async requests are queued
 * until AdvanceAsync carries them out with the same LoadNow or UnloadNow. An unloaded scene's
 * entry stays in the table, marked not loaded, so its handle remains valid until Reset. Handle 0
 * stands for no scene. The persistent and prefab scenes are made on first use and stay out of the
 * load order.
 */
#include "engine/scene.hpp"

#include <algorithm>
#include <map>

#include "engine/component.hpp"
#include "engine/internal/scene_manager.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace Engine {

namespace {

struct SceneData {
  std::string path;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;
  // In order; a removed root leaves a hole (nullptr) until the next
  // compaction, so that removing any root costs O(1) amortised.
  std::vector<SceneObject*> roots;
  // Equals the number of nullptr entries in roots; RootsOf and the compaction test rely on it.
  std::size_t holes = 0;
};

// The roots of a scene without holes, in order.
template <typename F>
void ForEachRoot(const SceneData& d, F&& fn) {
  for (SceneObject* o : d.roots)
    if (o) fn(o);
}

// A copy for callers that destroy the roots, since RemoveRoot writes holes into the list and may
// shrink it meanwhile.
std::vector<SceneObject*> RootsOf(const SceneData& d) {
  std::vector<SceneObject*> out;
  out.reserve(d.roots.size() - d.holes);
  ForEachRoot(d, [&](SceneObject* o) { out.push_back(o); });
  return out;
}

struct PendingOp {
  enum Kind { Load, Unload } kind;
  std::shared_ptr<AsyncOperation> op;
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
  int sceneHandle = 0;
  std::uint64_t requestedFrame = 0;
};

struct Scenes {
  std::vector<SceneManager::BuildEntry> build;
  std::map<int, SceneData> data;
  std::vector<int> loadOrder;  // loaded scenes, persistent one excluded
  int nextHandle = 1;
  int active = 0;
  int persistent = 0;
  int prefabs = 0;
  std::vector<PendingOp> pending;
  std::uint64_t frame = 0;
  Event<Scene, LoadSceneMode> loaded;
  Event<Scene> unloaded;
  Event<Scene, Scene> activeChanged;
};

Scenes& S() {
  static Scenes s;
  return s;
}

SceneData* Data(int handle) {
  auto& s = S();
  auto it = s.data.find(handle);
  return it == s.data.end() ? nullptr : &it->second;
}

// The last path part up to its first dot: levels/cave.scene.json gives cave, and levels/cave gives
// the same.
std::string NameOfPath(std::string_view path) {
  auto slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.find('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

int NewScene(std::string path, std::string name, int buildIndex) {
  auto& s = S();
  const int handle = s.nextHandle++;
  SceneData d;
  d.path = std::move(path);
  d.name = std::move(name);
  d.buildIndex = buildIndex;
  d.loaded = true;
  s.data.emplace(handle, std::move(d));
  s.loadOrder.push_back(handle);
  return handle;
}

void SetActive(int handle) {
  auto& s = S();
  if (s.active == handle) return;
  const Scene previous(s.active);
  s.active = handle;
  s.activeChanged.Raise(previous, Scene(handle));
}

// Destroys the roots, drops the scene from the load order, then makes the earliest loaded scene
// left the active one if this one was, or none when none is left. The unloaded event comes last,
// when the scene already reads as not loaded. A second call for the same handle does nothing.
void UnloadNow(int handle) {
  auto& s = S();
  SceneData* d = Data(handle);
  if (!d || !d->loaded) return;
  for (SceneObject* o : RootsOf(*d)) Destroy(o);
  d->loaded = false;
  std::erase(s.loadOrder, handle);
  if (s.active == handle) SetActive(s.loadOrder.empty() ? 0 : s.loadOrder.front());
  s.unloaded.Raise(Scene(handle));
}

Scene LoadNow(int buildIndex, LoadSceneMode mode) {
  auto& s = S();
  if (mode == LoadSceneMode::Single) {
    // Copied because UnloadNow erases from loadOrder. With scenes 1 and 2 loaded and 1 active, the
    // active handle goes from 1 to 2, to 0 and then to the new scene, raising activeChanged at
    // each step.
    auto loaded = s.loadOrder;
    for (int h : loaded) UnloadNow(h);
  }
  const auto& entry = s.build[static_cast<std::size_t>(buildIndex)];
  const int handle = NewScene(entry.path, NameOfPath(entry.path), buildIndex);
  // The scene becomes active before its builder runs. An additive load leaves the active scene
  // alone unless there is none.
  if (mode == LoadSceneMode::Single || s.active == 0) SetActive(handle);
  World& world = World::Get();
  world.BeginBuild();
  try {
    if (entry.builder) entry.builder(Scene(handle));
  } catch (...) {
    // EndBuild must pair with BeginBuild also when the builder throws. The loaded event is then
    // not raised, and the exception goes on to the caller.
    world.EndBuild();
    throw;
  }
  world.EndBuild();
  s.loaded.Raise(Scene(handle), mode);
  return Scene(handle);
}

}  // namespace

// --- Scene --------------------------------------------------------------------

bool Scene::IsValid() const { return Data(handle_) != nullptr; }
bool Scene::isLoaded() const {
  auto* d = Data(handle_);
  return d && d->loaded;
}
std::string Scene::path() const {
  auto* d = Data(handle_);
  return d ? d->path : std::string();
}
std::string Scene::name() const {
  auto* d = Data(handle_);
  return d ? d->name : std::string();
}
int Scene::buildIndex() const {
  auto* d = Data(handle_);
  return d ? d->buildIndex : -1;
}
int Scene::rootCount() const {
  auto* d = Data(handle_);
  if (!d) return 0;
  int count = 0;
  ForEachRoot(*d, [&](SceneObject* o) { count += o->destroyed() ? 0 : 1; });
  return count;
}
std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> out;
  GetRootGameObjects(out);
  return out;
}
void Scene::GetRootGameObjects(std::vector<SceneObject*>& out) const {
  out.clear();
  if (auto* d = Data(handle_))
    ForEachRoot(*d, [&](SceneObject* o) {
      if (!o->destroyed()) out.push_back(o);
    });
}

void AsyncOperation::Complete(bool failed) {
  // The first outcome stands, and completed is raised at most once. The fields are set before the
  // event so that handlers see the final state; progress is 1 on failure too.
  if (done_) return;
  done_ = true;
  failed_ = failed;
  progress_ = 1.f;
  completed.Raise(*this);
}

// --- SceneManager ---------------------------------------------------------------

void SceneManager::SetBuildList(std::vector<BuildEntry> entries) { S().build = std::move(entries); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

int SceneManager::GetBuildIndexByScenePath(std::string_view path) {
  auto& b = S().build;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i].path == path) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::GetScenePathByBuildIndex(int index) {
  auto& b = S().build;
  if (index < 0 || static_cast<std::size_t>(index) >= b.size()) return {};
  return b[static_cast<std::size_t>(index)].path;
}

Scene SceneManager::LoadScene(std::string_view path, LoadSceneMode mode) {
  const int index = GetBuildIndexByScenePath(path);
  if (index < 0) {
    Debug::LogError("Scene '" + std::string(path) +
                    "' couldn't be loaded because it has not been added to the build settings.");
    return Scene();
  }
  return LoadNow(index, mode);
}

Scene SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Debug::LogError("Cannot load scene: Invalid scene index " + std::to_string(buildIndex) + ".");
    return Scene();
  }
  return LoadNow(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view path, LoadSceneMode mode) {
  const int index = GetBuildIndexByScenePath(path);
  auto op = std::make_shared<AsyncOperation>();
  if (index < 0) {
    Debug::LogError("Scene '" + std::string(path) +
                    "' couldn't be loaded because it has not been added to the build settings.");
    // The caller gets an operation that is already completed as failed, not null, so it can be
    // awaited like a good one.
    op->Complete(true);
    return op;
  }
  S().pending.push_back({PendingOp::Load, op, index, mode, 0, S().frame});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    auto op = std::make_shared<AsyncOperation>();
    Debug::LogError("Cannot load scene: Invalid scene index " + std::to_string(buildIndex) + ".");
    op->Complete(true);
    return op;
  }
  return LoadSceneAsync(S().build[static_cast<std::size_t>(buildIndex)].path, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  auto op = std::make_shared<AsyncOperation>();
  // The persistent scene counts as loaded, so it needs its own test; the prefab scene is refused
  // by the first one.
  if (!scene.isLoaded() || scene.handle() == S().persistent) {
    Debug::LogError("Scene to unload is invalid");
    op->Complete(true);
    return op;
  }
  S().pending.push_back({PendingOp::Unload, op, -1, LoadSceneMode::Single, scene.handle(), S().frame});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view path) {
  return UnloadSceneAsync(GetSceneByPath(path));
}

Scene SceneManager::CreateScene(std::string name) {
  const int handle = NewScene(std::string(), std::move(name), -1);
  if (S().active == 0) SetActive(handle);
  return Scene(handle);
}

Scene SceneManager::GetActiveScene() {
  auto& s = S();
  if (s.active == 0 || !Data(s.active) || !Data(s.active)->loaded) {
    // The active handle is set directly here, so this lookup doesn't raise activeChanged. With
    // nothing loaded a scene named Untitled is made, so the result is a loaded scene either way.
    if (!s.loadOrder.empty()) s.active = s.loadOrder.front();
    else s.active = NewScene(std::string(), "Untitled", -1);
  }
  return Scene(s.active);
}

bool SceneManager::SetActiveScene(Scene scene) {
  if (!scene.isLoaded() || scene.handle() == S().persistent) return false;
  SetActive(scene.handle());
  return true;
}

Scene SceneManager::GetSceneByPath(std::string_view path) {
  // Searched in load order, so the one loaded first wins when a scene has been loaded additively
  // more than once.
  for (int h : S().loadOrder)
    if (Data(h)->path == path) return Scene(h);
  return Scene();
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (int h : S().loadOrder)
    if (Data(h)->name == name) return Scene(h);
  return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (int h : S().loadOrder)
    if (Data(h)->buildIndex == buildIndex) return Scene(h);
  return Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(S().loadOrder.size()); }

Scene SceneManager::GetSceneAt(int index) {
  auto& o = S().loadOrder;
  if (index < 0 || static_cast<std::size_t>(index) >= o.size()) throw ArgumentOutOfRangeError("index");
  return Scene(o[static_cast<std::size_t>(index)]);
}

namespace {
// A scene of the engine's own, made on first use and kept out of the load order.
Scene OwnScene(int& handle, const char* name, bool loaded) {
  auto& s = S();
  // handle refers to a field of Scenes, so the number is kept there; Reset puts it back to 0, and
  // the next use makes a new scene.
  if (handle == 0) {
    handle = s.nextHandle++;
    SceneData d;
    d.name = name;
    d.loaded = loaded;
    s.data.emplace(handle, std::move(d));
  }
  return Scene(handle);
}
}  // namespace

Scene SceneManager::PersistentScene() { return OwnScene(S().persistent, "DontDestroyOnLoad", true); }
Scene SceneManager::PrefabScene() { return OwnScene(S().prefabs, "Prefabs", false); }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return S().loaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return S().unloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return S().activeChanged; }

void SceneManager::Internal::AdvanceAsync() {
  auto& s = S();
  // A request stamped 5 runs when this makes the frame 6. One made by a handler during this call
  // carries the current number and waits for the next call.
  ++s.frame;
  if (s.pending.empty()) return;
  // Operations run in request order; each waits at least one frame.
  std::vector<PendingOp> ready;
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    // A load that may not activate yet stays queued at progress 0.9 and doesn't hold up the
    // requests behind it.
    if (it->requestedFrame < s.frame && (it->kind == PendingOp::Unload || it->op->allowSceneActivation)) {
      ready.push_back(std::move(*it));
      it = s.pending.erase(it);
    } else {
      if (it->kind == PendingOp::Load && !it->op->allowSceneActivation) it->op->SetProgress(0.9f);
      ++it;
    }
  }
  // Run from a separate list because a load may queue new operations and so change pending.
  for (auto& p : ready) {
    if (p.kind == PendingOp::Load) {
      bool failed = false;
      try {
        LoadNow(p.buildIndex, p.mode);
      } catch (...) {
        Debug::LogCurrentException();
        failed = true;
      }
      p.op->Complete(failed);
    } else {
      UnloadNow(p.sceneHandle);
      p.op->Complete(false);
    }
  }
}

void SceneManager::Internal::AddRoot(int handle, SceneObject* object) {
  if (auto* d = Data(handle)) {
    object->rootIndex_ = d->roots.size();
    d->roots.push_back(object);
  }
}

void SceneManager::Internal::RemoveRoot(int handle, SceneObject* object) {
  SceneData* d = Data(handle);
  if (!d) return;
  auto& roots = d->roots;
  std::size_t at = object->rootIndex_;
  // The remembered index is a shortcut: if it doesn't point at the object the list is searched,
  // and an object not found there changes nothing.
  if (at >= roots.size() || roots[at] != object) {
    at = static_cast<std::size_t>(std::find(roots.begin(), roots.end(), object) - roots.begin());
    if (at == roots.size()) return;
  }
  roots[at] = nullptr;
  ++d->holes;
  // Trailing holes go at once; the others once they are half the list.
  while (!roots.empty() && !roots.back()) {
    roots.pop_back();
    --d->holes;
  }
  // With five roots, removing the second and third leaves 2 holes, and 4 <= 5 keeps them. Removing
  // the fourth makes it 6 > 5, so the first and fifth move to 0 and 1 and their rootIndex_
  // follows.
  if (d->holes * 2 <= roots.size()) return;
  std::size_t kept = 0;
  for (SceneObject* o : roots)
    if (o) {
      o->rootIndex_ = kept;
      roots[kept++] = o;
    }
  roots.resize(kept);
  d->holes = 0;
}

void SceneManager::Internal::AppendLoadedRoots(std::vector<SceneObject*>& out) {
  auto& s = S();
  auto append = [&out](const SceneData& d) { ForEachRoot(d, [&out](SceneObject* o) { out.push_back(o); }); };
  // A handle in loadOrder has an entry in data, since unloading takes it out of the order and
  // keeps the entry. Roots marked destroyed are not filtered out here, unlike in
  // GetRootGameObjects.
  for (int h : s.loadOrder) append(*Data(h));
  if (const SceneData* p = Data(s.persistent)) append(*p);
}

void SceneManager::Internal::UnloadAllForQuit() {
  auto& s = S();
  auto loaded = s.loadOrder;
  for (int h : loaded) UnloadNow(h);
  // Persistent objects go after those of the other scenes; their own scene stays marked as loaded.
  if (SceneData* p = Data(s.persistent))
    for (SceneObject* o : RootsOf(*p)) Destroy(o);
}

// Forgets the scenes, the queue and the event handlers without destroying objects. The build list
// stays, and nextHandle goes on counting, so a Scene kept from before matches no new one.
void SceneManager::Internal::Reset() {
  auto& s = S();
  s.data.clear();
  s.loadOrder.clear();
  s.pending.clear();
  s.active = 0;
  s.persistent = 0;
  s.prefabs = 0;
  s.frame = 0;
  s.loaded.Clear();
  s.unloaded.Clear();
  s.activeChanged.Clear();
}

}  // namespace Engine
