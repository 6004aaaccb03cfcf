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
//
// Transform (engine/transform.hpp) and SceneObject (engine/scene_object.hpp)
// follow, in that order, whichever of the three is included first: each
// includes the next after its own class.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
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

namespace detail {
// Component classes numbered from 1 in the order they are first attached, with
// the attached components of each: lookups by type go through the classes
// that match instead of through every object. Numbers are never reused, so
// tables keyed by them stay valid across world resets.
struct ComponentTypes {
  static std::uint32_t IdOf(const std::type_info& type);
  // One more than the highest number given so far.
  static std::uint32_t Count();
  static const std::type_info& TypeOf(std::uint32_t id);
  static const std::vector<Component*>& Attached(std::uint32_t id);
  static void Add(Component* component);
  static void Remove(Component* component);
};
}  // namespace detail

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
  // The number of its class once attached (0 before).
  std::uint32_t typeId() const { return typeId_; }
  // Whether its class overrides any of the callbacks (frame_callbacks.hpp bits).
  bool Overrides(std::uint8_t callbacks) const { return (frameCallbacks_ & callbacks) != 0; }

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
  std::uint8_t frameCallbacks_ = detail::kAllCallbacks;  // the ones its type overrides
  std::uint64_t sequence_ = 0;  // creation order, to keep callback order stable
  friend struct detail::ComponentTypes;
  std::uint32_t typeId_ = 0;
  std::uint32_t typeSlot_ = 0;  // place in its class's list of attached components
};

}  // namespace Engine

#include "engine/transform.hpp"
