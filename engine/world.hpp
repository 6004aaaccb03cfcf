#pragma once
// The world owns every scene object and asset, runs the component callbacks
// in execution order, and tears destroyed objects down at the end of the frame.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/assert.hpp"
#include "engine/component.hpp"
#include "engine/frame_profile.hpp"
#include "engine/log.hpp"

namespace Engine {

class Asset;

class World {
 public:
  static World& Get();

  void AdoptAsset(std::unique_ptr<Asset> asset);

  // While a build is open, components added to objects wake only when the
  // outermost build closes, so that all fields and references are set first.
  void BeginBuild();
  void EndBuild();

  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);

  // What only the engine calls (object registration, lifecycle changes, the
  // frame passes, destroy processing, reset): engine/internal/world.hpp.
  struct Internal;

  std::size_t objectCount() const;
  std::size_t liveComponentCount() const { return lists_[kAllList].size(); }
  // The components a frame pass walks: those that override its callback.
  std::size_t updateHolderCount() const { return lists_[kUpdateList].size(); }
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }

  // Calls fn on every component alive (awake, enabled, active) in order.
  template <typename F>
  void ForEachLive(F&& fn) {
    auto& live = lists_[kAllList];
    for (std::size_t i = 0; i < live.size(); ++i) {
      Component* c = live[i];
      if (IsLive(c)) fn(c);
    }
  }

 private:
  SceneObject* CreateObject(std::string name, int sceneHandle);
  // Lifecycle entry points used by components and scene objects.
  void OnAttached(Component* component);
  void OnActiveChanged(SceneObject* object, bool nowActive);
  void OnEnabledChanged(Component* component);
  void ScheduleDestroy(SceneObject* object);

  // Frame passes, called by the player.
  void ProcessStarts();
  void FixedUpdate();
  void Update();
  void LateUpdate();
  void OnGUI();
  void ProcessDelayedDestroys();
  void ProcessDestroys();
  void SendApplicationFocus(bool focus);
  void SendApplicationPause(bool pause);
  void SendApplicationQuit();
  // A hierarchy message to the awake, enabled components of the object (and
  // of its children when `children`).
  template <typename F>
  void SendToObject(SceneObject* object, bool children, F&& fn) {
    if (!object) return;
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component* c = object->components_[i].get();
      if (IsLive(c)) Call(c, fn);
    }
    if (children)
      for (Transform* t : object->transform()->children()) SendToObject(t->gameObject(), true, fn);
  }
  // Tears down every object and asset (quit, tests).
  void DestroyEverything();
  void Reset();

  static bool IsLive(const Component* c) { return c->onEnableCalled_ && !c->destroyed(); }
  void Activate(Component* c);
  void Deactivate(Component* c);
  void MergePendingLive();
  void TeardownObject(SceneObject* object);
  void TeardownComponent(Component* component, bool detach);
  template <typename F>
  void Call(Component* c, F&& fn);
  template <typename F>
  void Pass(std::size_t list, bool startedOnly, F&& fn);
  void ReleaseGraveyard();

  // The lists of live components, each sorted by (execution order, sequence):
  // one per frame callback, holding only the components whose type overrides
  // it, and one of every live component for the other messages. A component
  // that stops being live is dropped at the next merge.
  enum : std::size_t { kFixedUpdateList, kUpdateList, kLateUpdateList, kOnGUIList, kAllList, kListCount };
  static constexpr std::array<std::uint8_t, kAllList> kListCallbacks{
      detail::kFixedUpdateCallback, detail::kUpdateCallback, detail::kLateUpdateCallback, detail::kOnGUICallback};

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<Asset>> assets_;
  std::array<std::vector<Component*>, kListCount> lists_;
  std::vector<Component*> mergeScratch_;
  std::vector<Component*> pendingLive_;  // joins the lists at the next pass
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;
  std::vector<Component*> building_;
  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed {
    double time;
    Ref<Object> object;
  };
  std::vector<Delayed> delayed_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  // Stable addresses: nested calls keep references into it.
  int buildDepth_ = 0;
  int passDepth_ = 0;
  std::uint8_t walking_ = 0;  // bits of the lists a pass is walking
  std::uint64_t nextSequence_ = 1;
  bool liveDirty_ = false;
};

// Every callback runs inside the exception containment; memory released by a
// DestroyImmediate inside it waits until no callback is running.
template <typename F>
inline void World::Call(Component* c, F&& fn) {
  ++passDepth_;
  try {
    const Profiling::ScriptScope timed(c);
    fn(c);
  } catch (...) {
    Debug::LogCurrentException(c);
  }
  --passDepth_;
  ENGINE_ASSERT(passDepth_ >= 0, "callback nesting out of balance");
}

}  // namespace Engine
