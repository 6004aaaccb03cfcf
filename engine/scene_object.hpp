#pragma once
// Scene objects: a name, a transform, components, and the lookups through
// them; also the forwarded lookups of Component, and object destruction.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/frame_callbacks.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "engine/transform.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

namespace detail {
// dynamic_cast, with what it answered remembered per target type and
// component class (its number, given when attached): a failed cast compares
// type names, and lookups repeat it for every component they pass. For one
// class the cast always moves the pointer by the same offset, so a cast that
// was answered once is a table read after that.
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastFails = PTRDIFF_MIN + 1;

template <typename T>
T* ComponentAs(Component* c) {
  const std::uint32_t id = c->typeId();
  if (id == 0) return dynamic_cast<T*>(c);
  static thread_local std::vector<std::ptrdiff_t> offsets;
  if (id < offsets.size()) {
    const std::ptrdiff_t offset = offsets[id];
    if (offset == kCastFails) return nullptr;
    if (offset != kCastUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
  T* t = dynamic_cast<T*>(c);
  // A component half torn down casts as the class being destroyed: not remembered.
  if (typeid(*c) != ComponentTypes::TypeOf(id)) return t;
  if (id >= offsets.size()) offsets.resize(std::max<std::size_t>(ComponentTypes::Count(), id + 1u), kCastUnknown);
  offsets[id] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kCastFails;
  return t;
}

// The components FindObjectsOfType finds, for a test of the class a
// component belongs to: those the walk over the loaded scenes would find, in
// its order. Reuses one buffer between calls.
const std::vector<Component*>& FindAttached(bool (*matches)(Component*), bool includeInactive);
}  // namespace detail

class SceneObject final : public Object {
  ENGINE_OBJECT(SceneObject, Object)
 public:
  // Created in the active scene (or the scene given), active, with a Transform.
  explicit SceneObject(std::string name = "New Game Object");
  ~SceneObject() override;

  // A new object owned by the world, in the given scene or the active one.
  static SceneObject* Create(std::string name = "New Game Object");
  static SceneObject* Create(std::string name, Scene scene);

  Transform* transform() const { return transform_; }
  Scene scene() const { return Scene(sceneHandle_); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  int layer() const { return layer_; }
  // Grows with every change of any object's layer: lets a reader of many
  // objects' layers skip them while none changed.
  static std::uint64_t layerChanges() { return layerChanges_; }
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  template <typename T, typename... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    raw->frameCallbacks_ = detail::OverriddenFrameCallbacks<T>();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The callbacks (frame_callbacks.hpp bits) that any of its components'
  // classes override, destroyed ones until they are detached: a sender
  // tells at once that no component of the object handles a message.
  std::uint8_t componentCallbacks() const { return componentCallbacks_; }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  template <typename T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return FirstBelow<T>(includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    AllBelow(out, includeInactive);
  }
  // This object first, then up the parents.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parentObject()) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->parentObject())
      if (includeInactive || o->activeInHierarchy()) o->GetComponents(out);
    return out;
  }

  SceneObject* parentObject() const;


 private:
  friend class World;
  friend class Transform;
  friend class SceneManager;
  friend void DontDestroyOnLoad(Object* object);
  friend const std::vector<Component*>& detail::FindAttached(bool (*)(Component*), bool);
  void Attach(std::unique_ptr<Component> component);
  // The walks below an object already known to be active in the hierarchy
  // (or with inactive ones asked for): a child is then active when it is
  // active itself, so no walk goes back up the parents.
  bool ActiveUnderActive() const { return activeSelf_ && !destroyed(); }
  // activeInHierarchy's parent walk, answered from a cache that holds while
  // no object's active flag or parent changed since (every change bumps the
  // stamp), so a steady frame's calls are a compare.
  bool ActiveChain() const;
  static void HierarchyChanged() { ++hierarchyStamp_; }
  static std::uint64_t hierarchyStamp_;
  static inline std::uint64_t layerChanges_ = 0;
  template <typename T>
  T* FirstBelow(bool includeInactive) const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
      const SceneObject* o = child->gameObject();
      if (includeInactive || o->ActiveUnderActive())
        if (auto* t = o->FirstBelow<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void AllBelow(std::vector<T*>& out, bool includeInactive) const {
    GetComponents(out);
    for (Transform* child : transform_->children()) {
      const SceneObject* o = child->gameObject();
      if (includeInactive || o->ActiveUnderActive()) o->AllBelow(out, includeInactive);
    }
  }

  std::vector<std::unique_ptr<Component>> components_;
  std::uint8_t componentCallbacks_ = 0;
  Transform* transform_ = nullptr;
  int sceneHandle_ = 0;
  std::size_t worldIndex_ = 0;
  std::size_t rootIndex_ = 0;  // place in its scene's root list while a root
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  mutable bool activeChain_ = true;
  mutable std::uint64_t activeStamp_ = 0;
  // While a root: its place among the loaded roots at the lookup of that stamp.
  std::uint64_t findStamp_ = 0;
  std::size_t findOrder_ = 0;
};

inline Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }

inline bool SceneObject::activeInHierarchy() const {
  return (activeStamp_ == hierarchyStamp_ ? activeChain_ : ActiveChain()) && !destroyed();
}

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && object_ && object_->activeInHierarchy();
}

template <typename T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}
template <typename T>
bool Component::TryGetComponent(T*& out) const {
  out = GetComponent<T>();
  return out != nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_ ? object_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return object_ ? object_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return object_ ? object_->GetComponents<T>() : std::vector<T*>{};
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return object_ ? object_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <typename T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
  return object_ ? object_->GetComponentsInParent<T>(includeInactive) : std::vector<T*>{};
}

namespace detail {
// The root objects of the loaded scenes, the persistent one last, in a
// buffer reused between calls (the caller clears it when done).
std::vector<SceneObject*>& LoadedRoots();
}  // namespace detail

// Every component of type T (a component class or any interface one
// implements) on the objects of the loaded scenes, the persistent one last,
// in scene and hierarchy order: only on objects active in the hierarchy
// unless includeInactive. Objects being destroyed and prefab templates are
// not found.
template <typename T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
  out.clear();
  const auto matches = [](Component* c) { return detail::ComponentAs<T>(c) != nullptr; };
  for (Component* c : detail::FindAttached(matches, includeInactive)) out.push_back(detail::ComponentAs<T>(c));
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  FindObjectsOfType(out, includeInactive);
  return out;
}

// Destroys an object (a scene object with its children and components, a
// component, or an asset) at the end of the frame, or after a delay in
// seconds of scaled time. Handles read none at once.
void Destroy(Object* object, float delay = 0.f);
// Tears down at once; for tests and tools.
void DestroyImmediate(Object* object);
// Moves a root scene object (or a component's object's root) to the
// persistent scene, so that it survives single loads.
void DontDestroyOnLoad(Object* object);

}  // namespace Engine
