#pragma once
// The scene manager's entry points that only the engine calls: the player's
// frame and quit, the root lists that objects join and leave, the reset.

#include <vector>

#include "engine/scene.hpp"

namespace Engine {

struct SceneManager::Internal {
  static void AdvanceAsync();  // once per frame, before routines resume
  static void AddRoot(int handle, SceneObject* object);
  static void RemoveRoot(int handle, SceneObject* object);
  // Appends the roots of the loaded scenes in load order, then the persistent scene's.
  static void AppendLoadedRoots(std::vector<SceneObject*>& out);
  static void UnloadAllForQuit();
  static void Reset();
};

}  // namespace Engine
