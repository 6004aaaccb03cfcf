#pragma once
// Animation clips: a length, a loop flag, events at normalised times that
// call methods by name on the components of the animator's object, and
// per-bone local position and rotation keys.
//
// A bone is named by its path below the object the clip plays on ("Hips" or
// "Hips/Spine"); keys are in seconds and interpolate linearly (rotations
// along the shortest way), holding the first and last key outside them.

#include <string>
#include <vector>

#include "engine/asset.hpp"

namespace Engine {

struct AnimationEvent {
  ENGINE_TYPE(AnimationEvent)
 public:
  float time = 0.f;  // normalised: 0 the clip's start, 1 its end
  std::string functionName;
};

struct Vector3Key {
  ENGINE_TYPE(Vector3Key)
 public:
  float time = 0.f;
  Vector3 value{0.f};
};

struct QuaternionKey {
  ENGINE_TYPE(QuaternionKey)
 public:
  float time = 0.f;
  Quaternion value{1.f, 0.f, 0.f, 0.f};
};

struct AnimationBoneCurve {
  ENGINE_TYPE(AnimationBoneCurve)
 public:
  std::string path;
  std::vector<Vector3Key> position;  // none leaves the bone's position alone
  std::vector<QuaternionKey> rotation;
};

class AnimationClip final : public Asset {
  ENGINE_OBJECT(AnimationClip, Asset)
 public:
  AnimationClip() = default;

  float length = 1.f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<AnimationBoneCurve> bones;

  // Poses the bones below `root` at `time` seconds (clamped to the clip;
  // wrapped for a looping clip). Bones the hierarchy lacks are skipped.
  void SampleAnimation(SceneObject* root, float time) const;

  // The pose of one curve at `time` seconds onto `bone`.
  void SampleBone(const AnimationBoneCurve& curve, Transform& bone, float time) const;
  // Seconds within the clip for a time that may run past its end.
  float ClipTime(float time) const;
};

}  // namespace Engine
