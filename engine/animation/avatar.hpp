#pragma once
// The humanoid bone kinds, numbered as the engine numbers them, and the
// avatar asset that names the node of each bone in a skeleton. Animators of
// skeletons with the same node names share one avatar.

#include <string>
#include <vector>

#include "engine/asset.hpp"

namespace Engine {

enum class HumanBodyBones : std::int32_t {
  Hips = 0, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest, Neck,
  Head, LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand,
  RightHand, LeftToes, RightToes, LeftEye, RightEye, Jaw, LeftThumbProximal, LeftThumbIntermediate,
  LeftThumbDistal, LeftIndexProximal, LeftIndexIntermediate, LeftIndexDistal, LeftMiddleProximal,
  LeftMiddleIntermediate, LeftMiddleDistal, LeftRingProximal, LeftRingIntermediate, LeftRingDistal,
  LeftLittleProximal, LeftLittleIntermediate, LeftLittleDistal, RightThumbProximal, RightThumbIntermediate,
  RightThumbDistal, RightIndexProximal, RightIndexIntermediate, RightIndexDistal, RightMiddleProximal,
  RightMiddleIntermediate, RightMiddleDistal, RightRingProximal, RightRingIntermediate, RightRingDistal,
  RightLittleProximal, RightLittleIntermediate, RightLittleDistal, UpperChest, LastBone
};
ENGINE_ENUM_TYPE(HumanBodyBones)

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);  // 55

struct HumanBone {
  ENGINE_TYPE(HumanBone)
 public:
  HumanBodyBones humanBone = HumanBodyBones::Hips;
  std::string boneName;  // the node's name below the animator's object
};

class Avatar final : public Asset {
  ENGINE_OBJECT(Avatar, Asset)
 public:
  Avatar() = default;
  std::vector<HumanBone> human;
  bool isHuman() const { return !human.empty(); }
};

}  // namespace Engine
