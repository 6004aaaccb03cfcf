#pragma once
// Which per-frame callbacks a component type overrides, found at compile time,
// so that the world's passes walk only the components that do something in
// them, and contacts and triggers reach only the components that handle them.
// A type whose callback cannot be told (an override that is not public)
// counts as overriding it.

#include <cstdint>
#include <type_traits>

namespace Engine {

class Component;
class Collider;
class Collision;

namespace detail {

enum FrameCallback : std::uint8_t {
  kFixedUpdateCallback = 1,
  kUpdateCallback = 2,
  kLateUpdateCallback = 4,
  kOnGUICallback = 8,
  kAllFrameCallbacks = 15,
  kCollisionCallbacks = 16,  // OnCollisionEnter, OnCollisionStay or OnCollisionExit
  kTriggerCallbacks = 32,    // OnTriggerEnter, OnTriggerStay or OnTriggerExit
  kAllCallbacks = 63,
};

// Without an override anywhere below Component, &T::Update names Component's
// own member; an override in T or in a base between them names that class.
#define ENGINE_INHERITS_CALLBACK(T, name) \
  (requires { &T::name; } && std::is_same_v<decltype(&T::name), void (Component::*)()>)

template <typename T>
concept InheritsFixedUpdate = ENGINE_INHERITS_CALLBACK(T, FixedUpdate);
template <typename T>
concept InheritsUpdate = ENGINE_INHERITS_CALLBACK(T, Update);
template <typename T>
concept InheritsLateUpdate = ENGINE_INHERITS_CALLBACK(T, LateUpdate);
template <typename T>
concept InheritsOnGUI = ENGINE_INHERITS_CALLBACK(T, OnGUI);

#define ENGINE_INHERITS_MESSAGE(T, name, Arg) \
  (requires { &T::name; } && std::is_same_v<decltype(&T::name), void (Component::*)(Arg)>)

template <typename T>
concept InheritsCollisionCallbacks = ENGINE_INHERITS_MESSAGE(T, OnCollisionEnter, const Collision&) &&
                                     ENGINE_INHERITS_MESSAGE(T, OnCollisionStay, const Collision&) &&
                                     ENGINE_INHERITS_MESSAGE(T, OnCollisionExit, const Collision&);
template <typename T>
concept InheritsTriggerCallbacks = ENGINE_INHERITS_MESSAGE(T, OnTriggerEnter, Collider&) &&
                                   ENGINE_INHERITS_MESSAGE(T, OnTriggerStay, Collider&) &&
                                   ENGINE_INHERITS_MESSAGE(T, OnTriggerExit, Collider&);

#undef ENGINE_INHERITS_MESSAGE
#undef ENGINE_INHERITS_CALLBACK

template <typename T>
constexpr std::uint8_t OverriddenFrameCallbacks() {
  std::uint8_t mask = 0;
  if constexpr (!InheritsFixedUpdate<T>) mask |= kFixedUpdateCallback;
  if constexpr (!InheritsUpdate<T>) mask |= kUpdateCallback;
  if constexpr (!InheritsLateUpdate<T>) mask |= kLateUpdateCallback;
  if constexpr (!InheritsOnGUI<T>) mask |= kOnGUICallback;
  if constexpr (!InheritsCollisionCallbacks<T>) mask |= kCollisionCallbacks;
  if constexpr (!InheritsTriggerCallbacks<T>) mask |= kTriggerCallbacks;
  return mask;
}

}  // namespace detail
}  // namespace Engine
