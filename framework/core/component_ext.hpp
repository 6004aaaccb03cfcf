#pragma once
// Filling component references once, copying one component's settings onto
// another, and the world matrix of a transform.
//
// A variable is "empty" when it was never given a component: a handle to a
// component that has since been destroyed counts as filled and is kept. Raw
// pointer variables are for use within one call; keep Engine::Ref across calls.

#include <type_traits>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/type_info.hpp"
#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime {

// Keeps the (behaviour, variable) forms apart from the (variable, object) ones.
template <typename T>
concept NotASceneObject = !std::is_base_of_v<Engine::SceneObject, std::remove_cv_t<T>>;

class ComponentExt {
 public:
  ComponentExt() = delete;

  // When `variable` is empty, fills it with `from`'s own component of type T
  // (none if it has none, so the next call asks again). A missing object or
  // behaviour raises NullReferenceError, filled variable or not.
  template <typename T>
  static void Cache(Engine::Ref<T>& variable, const Engine::SceneObject* from) {
    const Engine::SceneObject* object = Object(from);
    if (IsEmpty(variable)) variable = object->template GetComponent<T>();
  }
  template <typename T>
  static void Cache(T*& variable, const Engine::SceneObject* from) {
    const Engine::SceneObject* object = Object(from);
    if (IsEmpty(variable)) variable = object->template GetComponent<T>();
  }
  template <typename T>
  static void Cache(const Engine::Component* behaviour, Engine::Ref<T>& variable) {
    Cache<T>(variable, Object(behaviour));
  }
  template <typename T>
    requires NotASceneObject<T>
  static void Cache(const Engine::Component* behaviour, T*& variable) {
    Cache<T>(variable, Object(behaviour));
  }

  // When empty, fills it with the first T on the object or its descendants,
  // depth first, searching active objects only.
  template <typename T>
  static void CacheInChildrens(Engine::Ref<T>& variable, const Engine::SceneObject* from) {
    const Engine::SceneObject* object = Object(from);
    if (IsEmpty(variable)) variable = object->template GetComponentInChildren<T>(false);
  }
  template <typename T>
  static void CacheInChildrens(T*& variable, const Engine::SceneObject* from) {
    const Engine::SceneObject* object = Object(from);
    if (IsEmpty(variable)) variable = object->template GetComponentInChildren<T>(false);
  }
  // When the list is empty, fills it with every T on the object and its
  // descendants, inactive ones included; a filled list is kept as it is,
  // even when some of its entries were destroyed.
  template <typename T>
  static void CacheInChildrens(std::vector<Engine::Ref<T>>& variable, const Engine::SceneObject* from) {
    const Engine::SceneObject* object = Object(from);
    if (!variable.empty()) return;
    for (T* c : object->template GetComponentsInChildren<T>(true)) variable.emplace_back(c);
  }
  template <typename T>
  static void CacheInChildrens(std::vector<T*>& variable, const Engine::SceneObject* from) {
    const Engine::SceneObject* object = Object(from);
    if (variable.empty()) variable = object->template GetComponentsInChildren<T>(true);
  }
  template <typename T>
  static void CacheInChildrens(const Engine::Component* behaviour, Engine::Ref<T>& variable) {
    CacheInChildrens<T>(variable, Object(behaviour));
  }
  template <typename T>
    requires NotASceneObject<T>
  static void CacheInChildrens(const Engine::Component* behaviour, T*& variable) {
    CacheInChildrens<T>(variable, Object(behaviour));
  }
  template <typename T>
  static void CacheInChildrens(const Engine::Component* behaviour, std::vector<Engine::Ref<T>>& variable) {
    CacheInChildrens<T>(variable, Object(behaviour));
  }
  template <typename T>
  static void CacheInChildrens(const Engine::Component* behaviour, std::vector<T*>& variable) {
    CacheInChildrens<T>(variable, Object(behaviour));
  }

  // Cache, then the variable's value (none for a destroyed component).
  template <typename T>
  static T* GetOrCache(Engine::Ref<T>& variable, const Engine::SceneObject* from) {
    Cache<T>(variable, from);
    return variable.Get();
  }
  template <typename T>
  static T* GetOrCache(T*& variable, const Engine::SceneObject* from) {
    Cache<T>(variable, from);
    return variable;
  }
  template <typename T>
  static T* GetOrCache(const Engine::Component* behaviour, Engine::Ref<T>& variable) {
    return GetOrCache<T>(variable, Object(behaviour));
  }
  template <typename T>
    requires NotASceneObject<T>
  static T* GetOrCache(const Engine::Component* behaviour, T*& variable) {
    return GetOrCache<T>(variable, Object(behaviour));
  }

  // The list form of CacheInChildrens, then the list.
  template <typename T>
  static std::vector<Engine::Ref<T>>& GetOrCacheInChildrens(std::vector<Engine::Ref<T>>& variable,
                                                            const Engine::SceneObject* from) {
    CacheInChildrens<T>(variable, from);
    return variable;
  }
  template <typename T>
  static std::vector<T*>& GetOrCacheInChildrens(std::vector<T*>& variable, const Engine::SceneObject* from) {
    CacheInChildrens<T>(variable, from);
    return variable;
  }
  template <typename T>
  static std::vector<Engine::Ref<T>>& GetOrCacheInChildrens(const Engine::Component* behaviour,
                                                            std::vector<Engine::Ref<T>>& variable) {
    return GetOrCacheInChildrens<T>(variable, Object(behaviour));
  }
  template <typename T>
  static std::vector<T*>& GetOrCacheInChildrens(const Engine::Component* behaviour, std::vector<T*>& variable) {
    return GetOrCacheInChildrens<T>(variable, Object(behaviour));
  }

  // Copies every field of T's field table (its own and its bases', base
  // first) from source to target: what T declares as its settings. Values
  // are shallow: a reference ends up naming the same object on both, a shared
  // instance is shared. Errors of a field's accessors reach the caller.
  template <typename T>
  static void CopyComponentSettings(const T* sourceComponent, T* targetComponent) {
    static_assert(std::is_base_of_v<Engine::Component, T>, "settings are copied between components");
    if (!sourceComponent) throw NullReferenceError("sourceComponent");
    if (!targetComponent) throw NullReferenceError("targetComponent");
    CopyFields(Engine::TypeOf<T>(), *sourceComponent, *targetComponent);
  }

  // Translation, rotation and scale of the object in the world: its world
  // position, world rotation and lossy scale.
  static Engine::Matrix4x4 GetTRSMatrix(const Engine::Transform* transform);

 private:
  template <typename T>
  static bool IsEmpty(const Engine::Ref<T>& variable) { return !variable.IsSet(); }
  template <typename T>
  static bool IsEmpty(T* variable) { return variable == nullptr; }

  static const Engine::SceneObject* Object(const Engine::SceneObject* object);
  static const Engine::SceneObject* Object(const Engine::Component* behaviour);
  static void CopyFields(const Engine::TypeInfo& type, const Engine::Object& source, Engine::Object& target);
};

}  // namespace Tarnwick::Core::Runtime
