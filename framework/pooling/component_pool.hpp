#pragma once
// Pools of components: an element is a copy of the source's whole scene
// object, active while got and inactive under the pool's parent while
// released. ComponentPool<> and ComponentRecordPool<> pool the base
// component type.

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/component.hpp"
#include "engine/log.hpp"
#include "framework/pooling/engine_object_pool.hpp"
#include "framework/pooling/pool_parent_provider.hpp"

namespace Tarnwick::Pooling::Runtime {

template <typename T = Engine::Component>
class ComponentPool : public EngineObjectPool<T> {
  static_assert(std::is_base_of_v<Engine::Component, T>, "a component pool holds components");

 public:
  // Without a parent, the parent is a new "<source name>_pool" under "pools_v2".
  ComponentPool(T* source, Engine::Transform* parent, const PoolConfig& config)
      : EngineObjectPool<T>(source, config), _parent(parent ? parent : DefaultParent(source)) {}
  explicit ComponentPool(T* source, Engine::Transform* parent = nullptr)
      : ComponentPool(source, parent, PoolConfig::Default()) {}

  // Whether a released element moves back under Parent(); true at creation.
  bool SetParentOnRelease = true;

  Engine::Transform* Parent() const { return _parent.Get(); }

  std::string ToString() const override {
    return "Tarnwick.Pooling.Runtime.ComponentPool`1[" + Engine::TypeOf<T>().fullName + "]";
  }

 protected:
  // A copy of the source's object, created as a child of the parent.
  T* CreateObject() override { return detail::CopyOf<T>(this->objectSource.Get(), _parent.Get()); }
  // The element's OnGetInPool has already run, while it was still inactive.
  void OnGetObject(T* element) override { element->gameObject()->SetActive(true); }
  // OnReleaseInPool has already run, while it was still active.
  void OnReleaseObject(T* element) override {
    element->gameObject()->SetActive(false);
    if (SetParentOnRelease) element->transform()->SetParent(_parent.Get(), true);
  }
  // The whole scene object, not only the component.
  void DestroyObject(T* element) override { Engine::Destroy(element->gameObject()); }

  Engine::Ref<Engine::Transform> _parent;

 private:
  static Engine::Transform* DefaultParent(T* source) {
    if (!Engine::IsAlive(source)) throw Engine::ArgumentNullError("source");
    return PoolParentProvider::GetParent(source->gameObject()->name());
  }
};

// A component pool that also tracks the elements it handed out.
template <typename T = Engine::Component>
class ComponentRecordPool : public ComponentPool<T> {
 public:
  using ComponentPool<T>::ComponentPool;
  using ComponentPool<T>::Release;

  // A pool discarded while elements are still out logs an error; it never throws.
  ~ComponentRecordPool() override {
    try {
      const bool anyActive = std::any_of(_activeElements.begin(), _activeElements.end(),
                                         [](const Engine::Ref<T>& e) { return static_cast<bool>(e); });
      if (anyActive) Engine::Debug::LogError(fmt::format("Active elements in {0} were not released!", ToString()));
    } catch (...) {
    }
  }

  // A destroyed element leaves the list and the count.
  void Release(T* element) override {
    if (element && !Engine::IsAlive(element)) {
      Forget(element->slotIndex(), element->slotGeneration());
      return;
    }
    ComponentPool<T>::Release(element);
  }

  // The elements got and not yet released, in the order they were got.
  const std::vector<Engine::Ref<T>>& ActiveElements() const { return _activeElements; }

  // Returns every active element exactly as Release would, in list order,
  // walking a snapshot, so releases made meanwhile are safe.
  void ReleaseAll() {
    std::vector<Engine::Ref<T>> snapshot;
    snapshot.swap(snapshotBuffer_);
    snapshot.assign(_activeElements.begin(), _activeElements.end());
    for (const Engine::Ref<T>& ref : snapshot) {
      if (T* element = ref.Get()) {
        if (std::find(_activeElements.begin(), _activeElements.end(), ref) != _activeElements.end()) this->Release(element);
      } else {
        Forget(ref.rawIndex(), ref.rawGeneration());
      }
    }
    snapshot.clear();
    snapshotBuffer_.swap(snapshot);
  }

  // Destroys the active elements' objects without notifications, then clears
  // the inactive store (with notifications).
  void Clear() override {
    std::int32_t destroyed = 0;
    for (const Engine::Ref<T>& ref : _activeElements) {
      ++destroyed;
      if (T* element = ref.Get()) Engine::Destroy(element->gameObject());
    }
    _activeElements.clear();
    this->underlyingPool.ForgetActive(destroyed);
    ComponentPool<T>::Clear();
  }

  std::string ToString() const override {
    return "Tarnwick.Pooling.Runtime.ComponentRecordPool`1[" + Engine::TypeOf<T>().fullName + "]";
  }

 protected:
  void OnGetObject(T* element) override {
    _activeElements.emplace_back(element);
    ComponentPool<T>::OnGetObject(element);
  }
  void OnReleaseObject(T* element) override {
    Remove(element);
    ComponentPool<T>::OnReleaseObject(element);
  }
  void DestroyObject(T* element) override {
    Remove(element);
    ComponentPool<T>::DestroyObject(element);
  }

  std::vector<Engine::Ref<T>> _activeElements;

 private:
  void Remove(T* element) {
    auto it = std::find_if(_activeElements.begin(), _activeElements.end(),
                           [element](const Engine::Ref<T>& e) { return e.Get() == element; });
    if (it != _activeElements.end()) _activeElements.erase(it);
  }
  // An element destroyed while out leaves the list and the count.
  void Forget(std::uint32_t index, std::uint32_t generation) {
    auto it = std::find_if(_activeElements.begin(), _activeElements.end(), [&](const Engine::Ref<T>& e) {
      return e.rawIndex() == index && e.rawGeneration() == generation;
    });
    if (it == _activeElements.end()) return;
    _activeElements.erase(it);
    this->underlyingPool.ForgetActive(1);
  }

  std::vector<Engine::Ref<T>> snapshotBuffer_;
};

}  // namespace Tarnwick::Pooling::Runtime
