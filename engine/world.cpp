#include "engine/world.hpp"

#include "engine/hierarchy_walk.hpp"

#include <algorithm>

#include "engine/assert.hpp"
#include "engine/hierarchy_walk.hpp"
#include "engine/asset.hpp"
#include "engine/internal/object.hpp"
#include "engine/internal/scene_manager.hpp"
#include "engine/log.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"

namespace Engine {


World& World::Get() {
  static World world;
  return world;
}


SceneObject* World::CreateObject(std::string name, int sceneHandle) {
  auto obj = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = obj.get();
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  if (!Scene(sceneHandle).IsValid()) sceneHandle = SceneManager::GetActiveScene().handle();
  raw->sceneHandle_ = sceneHandle;
  SceneManager::Internal::AddRoot(sceneHandle, raw);
  raw->transform_->sequence_ = nextSequence_++;
  return raw;
}

void World::AdoptAsset(std::unique_ptr<Asset> asset) { assets_.push_back(std::move(asset)); }

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  auto pending = std::move(building_);
  building_.clear();
  // Every component of the build wakes, in hierarchy order, before any of
  // them is enabled: an Awake may show a later sibling (a tab strip showing
  // its first page) whose enable needs an Awake further down (the page's
  // manager). Objects shown meanwhile wait for the second pass.
  for (Component* c : pending) {
    if (c->destroyed() || c->awoken_ || !c->gameObject()->activeInHierarchy()) continue;
    c->awoken_ = true;
    Call(c, [](Component* x) { x->Awake(); });
  }
  for (Component* c : pending) c->waitsForBuild_ = false;
  for (Component* c : pending)
    if (!c->destroyed() && c->gameObject()->activeInHierarchy()) Activate(c);
}

void World::OnAttached(Component* c) {
  c->sequence_ = nextSequence_++;
  if (buildDepth_ > 0) {
    building_.push_back(c);
    c->waitsForBuild_ = true;
    return;
  }
  if (c->gameObject()->activeInHierarchy()) Activate(c);
}

void World::Activate(Component* c) {
  if (c->destroyed()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Call(c, [](Component* x) { x->Awake(); });
    if (c->destroyed() || !c->gameObject()->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->onEnableCalled_) {
    c->onEnableCalled_ = true;
    pendingLive_.push_back(c);
    liveDirty_ = true;
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStart_.push_back(c);
    }
    Call(c, [](Component* x) { x->OnEnable(); });
  }
}

void World::Deactivate(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  liveDirty_ = true;  // leaves the lists at the next merge
  Call(c, [](Component* x) { x->OnDisable(); });
}

void World::OnActiveChanged(SceneObject* object, bool nowActive) {
  // The objects whose activity in the hierarchy followed this change.
  const auto order = detail::HierarchyWalk::ActiveChildren(object);
  for (SceneObject* o : order) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed()) continue;
      if (nowActive) {
        if (c->waitsForBuild_) continue;
        if (o->activeInHierarchy()) Activate(c);
      } else {
        Deactivate(c);
      }
    }
  }
  if (!nowActive) Routines::StopInactive();
}

void World::OnEnabledChanged(Component* c) {
  if (c->waitsForBuild_ || !c->gameObject()->activeInHierarchy()) return;
  if (c->enabled_) {
    if (!c->awoken_) return;  // wakes on activation
    Activate(c);
  } else {
    Deactivate(c);
  }
}

namespace {
bool CallbackOrder(const Component* a, const Component* b, std::uint64_t seqA, std::uint64_t seqB) {
  const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
  if (oa != ob) return oa < ob;
  return seqA < seqB;
}
}  // namespace

void World::MergePendingLive() {
  // A pass walking a list keeps it as it is; the merge waits for the next pass.
  if (!liveDirty_ || walking_ != 0) return;
  liveDirty_ = false;
  // Drop entries that are no longer live (disabled or destroyed), then merge
  // the new ones in at their place: linear in the list plus the sort of the
  // newcomers, and a steady frame that toggles objects reuses the storage.
  std::erase_if(lists_[kAllList], [](Component* c) {
    if (IsLive(c)) return false;
    c->listed_ = false;
    return true;
  });
  for (std::size_t k = 0; k < kAllList; ++k) std::erase_if(lists_[k], [](Component* c) { return !IsLive(c); });
  std::erase_if(pendingLive_, [](Component* c) {
    if (!IsLive(c) || c->listed_) return true;
    c->listed_ = true;  // also drops a second entry of the same component
    return false;
  });
  if (pendingLive_.empty()) return;
  const auto before = [](const Component* a, const Component* b) {
    return CallbackOrder(a, b, a->sequence_, b->sequence_);
  };
  std::sort(pendingLive_.begin(), pendingLive_.end(), before);
  for (std::size_t k = 0; k < kListCount; ++k) {
    auto& list = lists_[k];
    const bool every = k == kAllList;
    const std::uint8_t bit = every ? 0 : kListCallbacks[k];
    mergeScratch_.clear();
    mergeScratch_.reserve(list.size() + pendingLive_.size());
    std::size_t i = 0;
    for (Component* c : pendingLive_) {
      if (!every && !(c->frameCallbacks_ & bit)) continue;
      while (i < list.size() && before(list[i], c)) mergeScratch_.push_back(list[i++]);
      mergeScratch_.push_back(c);
    }
    if (mergeScratch_.empty()) continue;
    mergeScratch_.insert(mergeScratch_.end(), list.begin() + static_cast<std::ptrdiff_t>(i), list.end());
    list.swap(mergeScratch_);
  }
  pendingLive_.clear();
}

void World::ProcessStarts() {
  MergePendingLive();
  if (pendingStart_.empty()) return;
  std::sort(pendingStart_.begin(), pendingStart_.end(), [](const Component* a, const Component* b) {
    return CallbackOrder(a, b, a->sequence_, b->sequence_);
  });
  startBatch_.swap(pendingStart_);
  pendingStart_.clear();
  ++passDepth_;
  for (Component* c : startBatch_) {
    if (c->destroyed()) continue;
    if (!IsLive(c)) {
      // Disabled again before its first frame: starts when enabled.
      c->startQueued_ = false;
      continue;
    }
    c->startQueued_ = false;
    if (c->started_) continue;
    c->started_ = true;
    Call(c, [](Component* x) { x->Start(); });
  }
  --passDepth_;
  startBatch_.clear();
  MergePendingLive();
}

// Runs one callback on every live component of a list in order. Components
// that join during the pass wait for the next one.
template <typename F>
void World::Pass(std::size_t list, bool startedOnly, F&& fn) {
  const auto bit = static_cast<std::uint8_t>(1u << list);
  ENGINE_ASSERT(!(walking_ & bit), "a frame pass started inside the same pass");
  MergePendingLive();
  const auto& components = lists_[list];
  ++passDepth_;
  walking_ |= bit;
  for (std::size_t i = 0, n = components.size(); i < n; ++i) {
    Component* c = components[i];
    if (IsLive(c) && (!startedOnly || c->started_)) Call(c, fn);
  }
  walking_ &= static_cast<std::uint8_t>(~bit);
  --passDepth_;
}

void World::FixedUpdate() { Pass(kFixedUpdateList, true, [](Component* x) { x->FixedUpdate(); }); }
void World::Update() { Pass(kUpdateList, true, [](Component* x) { x->Update(); }); }
void World::LateUpdate() { Pass(kLateUpdateList, true, [](Component* x) { x->LateUpdate(); }); }
void World::OnGUI() { Pass(kOnGUIList, true, [](Component* x) { x->OnGUI(); }); }
void World::SendApplicationFocus(bool focus) {
  Pass(kAllList, false, [focus](Component* x) { x->OnApplicationFocus(focus); });
}
void World::SendApplicationPause(bool pause) {
  Pass(kAllList, false, [pause](Component* x) { x->OnApplicationPause(pause); });
}
void World::SendApplicationQuit() { Pass(kAllList, false, [](Component* x) { x->OnApplicationQuit(); }); }

void World::Destroy(Object* object, float delay) {
  if (!object || object->destroyed()) return;
  if (delay > 0.f) {
    delayed_.push_back({Time::timeAsDouble() + static_cast<double>(delay), Ref<Object>(object)});
    return;
  }
  if (dynamic_cast<Transform*>(object)) {
    Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.", object);
    return;
  }
  if (auto* obj = dynamic_cast<SceneObject*>(object)) {
    destroyQueue_.emplace_back(obj);
    // The object, its children and their components read as destroyed at once.
    {
      const detail::HierarchyWalk all(obj);
      for (SceneObject* o : all)
        for (auto& c : o->components_) Routines::StopAll(c.get());
    }
    const detail::HierarchyWalk all(obj);
    for (SceneObject* o : all) {
      Object::Internal::MarkDestroyed(*o);
      for (auto& c : o->components_) Object::Internal::MarkDestroyed(*c);
    }
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    Routines::StopAll(c);
  }
  destroyQueue_.emplace_back(object);
  Object::Internal::MarkDestroyed(*object);
}

void World::ScheduleDestroy(SceneObject* object) { Destroy(object, 0.f); }

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  if (!object->destroyed()) Destroy(object, 0.f);
  ProcessDestroys();
}

void World::ProcessDelayedDestroys() {
  if (delayed_.empty()) return;
  const double now = Time::timeAsDouble();
  for (std::size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].time <= now) {
      Object* o = delayed_[i].object.Get();
      delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
      if (o) Destroy(o, 0.f);
    } else {
      ++i;
    }
  }
}

void World::TeardownComponent(Component* c, bool detach) {
  ENGINE_ASSERT(c->destroyed() && c->object_, "teardown of a component that was not destroyed");
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    Call(c, [](Component* x) { x->OnDisable(); });
  }
  if (c->awoken_) {
    c->awoken_ = false;
    Call(c, [](Component* x) { x->OnDestroy(); });
  }
  Routines::StopAll(c);
  detail::ComponentTypes::Remove(c);
  if (detach) {
    SceneObject* o = c->object_;
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == c) {
        graveyard_.push_back(std::move(*it));
        list.erase(it);
        break;
      }
    o->componentCallbacks_ = 0;
    for (const auto& left : list) o->componentCallbacks_ |= left->frameCallbacks_;
  }
}

void World::TeardownObject(SceneObject* object) {
  ENGINE_ASSERT(object->destroyed(), "teardown of an object that was not destroyed");
  // Pre-order: a parent's components before its children's.
  const detail::HierarchyWalk order(object);
  for (SceneObject* o : order)
    for (std::size_t i = 0; i < o->components_.size(); ++i) TeardownComponent(o->components_[i].get(), false);
  // Detach the root from its parent or scene, then release the hierarchy.
  if (Transform* p = object->transform()->parent()) {
    std::erase(p->children_, object->transform());
    object->transform()->parent_ = nullptr;
    SceneObject::HierarchyChanged();
  } else {
    SceneManager::Internal::RemoveRoot(object->sceneHandle_, object);
  }
  for (SceneObject* o : order) {
    const std::size_t index = o->worldIndex_;
    if (index < objects_.size() && objects_[index].get() == o) {
      graveyard_.push_back(std::move(objects_[index]));
      if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
      }
      objects_.pop_back();
    }
  }
}

namespace {
// The storage of the last batch processed: the queue takes it when a batch
// leaves, so frames that destroy something reuse two buffers instead of
// making one each. Always empty between calls (nothing to reset).
std::vector<Ref<Object>>& SpareDestroyBatch() {
  static std::vector<Ref<Object>> spare;
  return spare;
}
}  // namespace

void World::ProcessDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> queue;
    queue.swap(destroyQueue_);
    destroyQueue_.swap(SpareDestroyBatch());
    destroyQueue_.clear();
    for (auto& ref : queue) {
      // The handles already read none; find the objects through the slot table.
      Object* o = detail::ResolveSlot(ref.rawIndex(), ref.rawGeneration() + 1);
      if (!o) continue;
      if (auto* obj = dynamic_cast<SceneObject*>(o)) {
        // Already gone with a parent torn down earlier in this pass.
        const std::size_t index = obj->worldIndex_;
        if (index >= objects_.size() || objects_[index].get() != obj) continue;
        TeardownObject(obj);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->object_) TeardownComponent(c, true);
      } else if (auto* a = dynamic_cast<Asset*>(o)) {
        try {
          a->OnDisable();
          a->OnDestroy();
        } catch (...) {
          Debug::LogCurrentException(a);
        }
        for (auto it = assets_.begin(); it != assets_.end(); ++it)
          if (it->get() == a) {
            graveyard_.push_back(std::move(*it));
            assets_.erase(it);
            break;
          }
      }
    }
    queue.clear();
    if (queue.capacity() > SpareDestroyBatch().capacity()) SpareDestroyBatch().swap(queue);
  }
  // Inside a callback pass the lists are being walked: release at the end of the frame.
  if (graveyard_.empty() || passDepth_ > 0) return;
  ReleaseGraveyard();
}

void World::ReleaseGraveyard() {
  ENGINE_ASSERT(passDepth_ == 0 && walking_ == 0, "destroyed objects released while a callback runs");
  // Nothing may keep pointers into the released objects.
  const auto gone = [](Component* c) { return c->destroyed(); };
  for (auto& list : lists_) std::erase_if(list, gone);
  std::erase_if(pendingLive_, gone);
  std::erase_if(pendingStart_, gone);
  std::erase_if(building_, gone);
  graveyard_.clear();
}

void World::DestroyEverything() {
  for (auto& obj : objects_)
    if (!obj->destroyed() && !obj->transform()->parent()) Destroy(obj.get(), 0.f);
  ProcessDestroys();
  for (auto& a : assets_)
    if (!a->destroyed()) Destroy(a.get(), 0.f);
  ProcessDestroys();
  delayed_.clear();
}

std::size_t World::objectCount() const { return objects_.size(); }

void World::Reset() {
  DestroyEverything();
  objects_.clear();
  assets_.clear();
  for (auto& list : lists_) list.clear();
  pendingLive_.clear();
  pendingStart_.clear();
  building_.clear();
  destroyQueue_.clear();
  delayed_.clear();
  graveyard_.clear();
  buildDepth_ = 0;
  passDepth_ = 0;
  walking_ = 0;
  liveDirty_ = false;
}

}  // namespace Engine
