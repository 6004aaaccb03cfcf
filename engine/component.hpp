#pragma once
// Scene objects, their transforms and components.
//
// Lifecycle of a component (callbacks are virtual and empty by default):
// Awake when it first becomes active (at once when added to an active object),
// OnEnable each time it becomes enabled and active, Start before its first
// Update (on the next frame's update phase), then FixedUpdate / Update /
// LateUpdate, OnDisable, and OnDestroy when it is torn down at the end of the
// frame in which it was destroyed. Callbacks of a lower execution order run
// first (default 0). An exception thrown from a callback is logged and only
// ends that callback.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_callbacks.hpp"
#include "engine/math_types.hpp"
#include "engine/scene.hpp"
#include "engine/object.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

class SceneObject;
class Transform;
class Collision;
class Collider;
class Routine;
class RoutineHandle;
struct RoutineState;

class Component : public Object {
  ENGINE_OBJECT(Component, Object)
 public:
  Component();
  ~Component() override;

  SceneObject* gameObject() const { return object_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // Callbacks of lower orders run first; the default is 0.
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnJointBreak(float /*breakForce*/) {}
  // Sent to the components of a re-parented object and its children, before
  // and after the change, and to the components of the old and new parent.
  virtual void OnBeforeTransformParentChanged() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}
  // Sent by a particle system whose stop action is "callback".
  virtual void OnParticleSystemStopped() {}
  // Sent by a particle system on this object whose particles hit `other`.
  virtual void OnParticleCollision(SceneObject& /*other*/) {}

  // Routines: run at once up to the first wait; stop with the object's
  // deactivation or destruction. See routine.hpp.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Lookups forwarded to the scene object.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  bool TryGetComponent(T*& out) const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // Engine bookkeeping.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enabledCalled() const { return onEnableCalled_; }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool listed_ = false;         // in the world's lists of live components
  bool waitsForBuild_ = false;  // wakes when the open build closes
  std::uint8_t frameCallbacks_ = detail::kAllFrameCallbacks;  // the ones its type overrides
  std::uint64_t sequence_ = 0;  // creation order, to keep callback order stable
};

class Transform final : public Component {
  ENGINE_OBJECT(Transform, Component)
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& direction);

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  enum class Space { World, Self };
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A child by name, or a path of names separated by "/".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

  // Bumped on every change of this transform's local pose; lets physics tell
  // a moved transform from one it wrote itself.
  std::uint64_t version() const { return version_; }
  // Physics watches the transforms its bodies and colliders hang from: a
  // change to a watched one (pose, parent, its object's layer) bumps
  // watchedChanges(), so physics skips its scan while nothing it uses moved.
  void Watch() { watched_ = true; }
  static std::uint64_t watchedChanges() { return watchedChanges_; }

 private:
  friend class SceneObject;
  friend class World;
  Vector3 localPosition_{0.f};
  Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
  Vector3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
  bool watched_ = false;
  static inline std::uint64_t watchedChanges_ = 0;

  friend void DontDestroyOnLoad(Object* object);
  // Moves the hierarchy into a scene (its objects' scene handles).
  void JoinScene(int scene);
  void Changed() {
    ++version_;
    if (watched_) ++watchedChanges_;
  }
};

void DontDestroyOnLoad(Object* object);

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

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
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
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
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
    GetComponents(out);
    for (Transform* child : transform_->children())
      child->gameObject()->GetComponentsInChildren(out, includeInactive);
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
  void Attach(std::unique_ptr<Component> component);

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  int sceneHandle_ = 0;
  std::size_t worldIndex_ = 0;
  std::size_t rootIndex_ = 0;  // place in its scene's root list while a root
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
};

inline Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }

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
  std::vector<SceneObject*>& roots = detail::LoadedRoots();
  for (SceneObject* root : roots)
    if (!root->destroyed()) root->GetComponentsInChildren(out, includeInactive);
  roots.clear();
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
