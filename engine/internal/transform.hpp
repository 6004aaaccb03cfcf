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
  // Where the fields a chain test, a composition and a write read begin
  // (the chain version, the kept pose, the local values, the parent, the
  // version): the three lines from there are the ones to ask for ahead.
  static const void* PoseFields(const Transform& transform) { return &transform.chainVersion_; }
};

}  // namespace Engine
