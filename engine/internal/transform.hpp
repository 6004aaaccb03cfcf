#pragma once
// The transform entry point that only the engine calls: moving a hierarchy
// into a scene (its objects' scene handles), as re-parenting and
// DontDestroyOnLoad do.

#include "engine/transform.hpp"

namespace Engine {

struct Transform::Internal {
  static void JoinScene(Transform& transform, int scene) { transform.JoinScene(scene); }
};

}  // namespace Engine
