/*
 * Forwards engine-only calls to the World that Get() returns, covering an object's life from
 * creation to destruction and the passes of a frame. Each function hands its arguments straight on
 * and adds no check, lock or state of its own.
 */
#pragma once
// The world's entry points that only the engine calls: objects and components
// registering and changing state, the player's frame passes and messages,
// destroy processing and the reset.

#include <string>
#include <utility>

#include "engine/world.hpp"

namespace Engine {

// A nested type has the access rights of its enclosing class, so these functions can call World
// members that are private.
struct World::Internal {
  static SceneObject* CreateObject(std::string name, int sceneHandle) {
    return Get().CreateObject(std::move(name), sceneHandle);
  }
  static void OnAttached(Component* component) { Get().OnAttached(component); }
  static void OnActiveChanged(SceneObject* object, bool nowActive) { Get().OnActiveChanged(object, nowActive); }
  static void OnEnabledChanged(Component* component) { Get().OnEnabledChanged(component); }
  static void ScheduleDestroy(SceneObject* object) { Get().ScheduleDestroy(object); }

  static void ProcessStarts() { Get().ProcessStarts(); }
  static void FixedUpdate() { Get().FixedUpdate(); }
  static void Update() { Get().Update(); }
  static void LateUpdate() { Get().LateUpdate(); }
  static void OnGUI() { Get().OnGUI(); }
  static void ProcessDelayedDestroys() { Get().ProcessDelayedDestroys(); }
  static void ProcessDestroys() { Get().ProcessDestroys(); }
  static void SendApplicationFocus(bool focus) { Get().SendApplicationFocus(focus); }
  static void SendApplicationPause(bool pause) { Get().SendApplicationPause(pause); }
  static void SendApplicationQuit() { Get().SendApplicationQuit(); }
  template <typename F>
  static void SendToObject(SceneObject* object, bool children, F&& fn) {
    // Forwarding keeps a temporary callable an rvalue and a named one a reference, so this layer
    // makes no copy of fn.
    Get().SendToObject(object, children, std::forward<F>(fn));
  }
  static void DestroyEverything() { Get().DestroyEverything(); }
  static void Reset() { Get().Reset(); }
};

}  // namespace Engine
