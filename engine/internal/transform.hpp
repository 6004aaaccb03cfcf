#pragma once
// The transform entry points that only the engine calls: moving a hierarchy
// into a scene (its objects' scene handles), as re-parenting and
// DontDestroyOnLoad do; the world pose physics keeps on a transform.

#include "engine/transform.hpp"

namespace Engine {

struct Transform::Internal {
  static void JoinScene(Transform& transform, int scene) { transform.JoinScene(scene); }
  // Physics' own composition of the world pose, kept on the transform.
  using ComposedPose = Transform::ComposedPose;
  static ComposedPose& Composed(const Transform& transform) { return transform.composed_; }
  // Asks for the lines a chain test and a composition read (the chain
  // version, the kept pose, the local values and the parent) ahead of use.
  static void Prefetch(const Transform& transform) {
    const char* p = reinterpret_cast<const char*>(&transform.chainVersion_);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
  }
};

}  // namespace Engine
