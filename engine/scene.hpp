#pragma once
// Scenes: a build list of scene paths, single and additive loads (immediate
// or asynchronous), the active scene, and the persistent scene that keeps the
// objects marked to survive loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"

namespace Engine {

class SceneObject;

// A value handle to a loaded (or unloaded) scene, like the engine's own.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  bool IsValid() const;
  bool isLoaded() const;
  std::string path() const;
  std::string name() const;
  int buildIndex() const;
  int rootCount() const;
  std::vector<SceneObject*> GetRootGameObjects() const;
  void GetRootGameObjects(std::vector<SceneObject*>& out) const;

  friend bool operator==(const Scene&, const Scene&) = default;

 private:
  int handle_ = 0;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// An operation that ends on a later frame. Routines can co_await it.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // The path was not in the build, or the scene was not loaded.
  bool failed() const { return failed_; }
  float progress() const { return done_ ? 1.f : progress_; }
  bool allowSceneActivation = true;
  int priority = 0;
  Event<AsyncOperation&> completed;

  void Complete(bool failed);
  void SetProgress(float p) { progress_ = p; }

 private:
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0.f;
};

class SceneManager {
 public:
  // Fills a newly created scene with its objects (from content or code).
  using Builder = std::function<void(Scene scene)>;

  struct BuildEntry {
    std::string path;  // e.g. "scenes/first"
    Builder builder;
  };

  static void SetBuildList(std::vector<BuildEntry> entries);
  static int sceneCountInBuildSettings();
  // -1 when the path is not in the build.
  static int GetBuildIndexByScenePath(std::string_view path);
  static std::string GetScenePathByBuildIndex(int index);

  // Loads at once; the objects are awake when this returns. Logs an error and
  // returns an invalid scene when the path is not in the build.
  static Scene LoadScene(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads on a later frame; a path not in the build gives a failed operation.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view path,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view path);

  // An empty scene made in code (tests, tools).
  static Scene CreateScene(std::string name);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByPath(std::string_view path);
  static Scene GetSceneByName(std::string_view name);
  static Scene GetSceneByBuildIndex(int buildIndex);
  // Loaded scenes in load order; the persistent scene is not counted.
  static int sceneCount();
  static Scene GetSceneAt(int index);
  static Scene PersistentScene();
  // Holds the prefabs' templates (engine/content.hpp): a valid scene that is
  // never loaded, counted or unloaded, so nothing finds its objects.
  static Scene PrefabScene();

  static Event<Scene, LoadSceneMode>& sceneLoaded();
  static Event<Scene>& sceneUnloaded();
  static Event<Scene, Scene>& activeSceneChanged();

  // What only the engine calls (the frame's scene work, root bookkeeping,
  // quit and reset): defined in engine/internal/scene_manager.hpp.
  struct Internal;
};

}  // namespace Engine
