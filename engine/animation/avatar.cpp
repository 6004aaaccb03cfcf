/*
 * Registers the humanoid bone kinds, the bone-to-node pair and the avatar asset under their
 * "Engine." names, with the fields each type exposes. The avatar exposes its bone list alone, and
 * each entry in that list pairs a registered bone kind with a node name.
 */
#include "engine/animation/avatar.hpp"

namespace Engine {

// These numbers are written by hand, while the enum in the header counts up from Hips = 0, so an
// enumerator inserted there shifts all later ones and leaves this table behind. UpperChest is 54,
// after the fingers, and not next to Chest at 8. LastBone is registered too, though it is no bone:
// its value 55 is the count behind kHumanBoneCount.
ENGINE_REGISTER_ENUM(HumanBodyBones, "Engine.HumanBodyBones", "Engine", {"Hips", 0}, {"LeftUpperLeg", 1},
                     {"RightUpperLeg", 2}, {"LeftLowerLeg", 3}, {"RightLowerLeg", 4}, {"LeftFoot", 5},
                     {"RightFoot", 6}, {"Spine", 7}, {"Chest", 8}, {"Neck", 9}, {"Head", 10}, {"LeftShoulder", 11},
                     {"RightShoulder", 12}, {"LeftUpperArm", 13}, {"RightUpperArm", 14}, {"LeftLowerArm", 15},
                     {"RightLowerArm", 16}, {"LeftHand", 17}, {"RightHand", 18}, {"LeftToes", 19},
                     {"RightToes", 20}, {"LeftEye", 21}, {"RightEye", 22}, {"Jaw", 23},
                     {"LeftThumbProximal", 24}, {"LeftThumbIntermediate", 25}, {"LeftThumbDistal", 26},
                     {"LeftIndexProximal", 27}, {"LeftIndexIntermediate", 28}, {"LeftIndexDistal", 29},
                     {"LeftMiddleProximal", 30}, {"LeftMiddleIntermediate", 31}, {"LeftMiddleDistal", 32},
                     {"LeftRingProximal", 33}, {"LeftRingIntermediate", 34}, {"LeftRingDistal", 35},
                     {"LeftLittleProximal", 36}, {"LeftLittleIntermediate", 37}, {"LeftLittleDistal", 38},
                     {"RightThumbProximal", 39}, {"RightThumbIntermediate", 40}, {"RightThumbDistal", 41},
                     {"RightIndexProximal", 42}, {"RightIndexIntermediate", 43}, {"RightIndexDistal", 44},
                     {"RightMiddleProximal", 45}, {"RightMiddleIntermediate", 46}, {"RightMiddleDistal", 47},
                     {"RightRingProximal", 48}, {"RightRingIntermediate", 49}, {"RightRingDistal", 50},
                     {"RightLittleProximal", 51}, {"RightLittleIntermediate", 52}, {"RightLittleDistal", 53},
                     {"UpperChest", 54}, {"LastBone", 55})
ENGINE_REGISTER(HumanBone, "Engine.HumanBone", "Engine",
                .Field("humanBone", &HumanBone::humanBone)
                .Field("boneName", &HumanBone::boneName))
ENGINE_REGISTER(Avatar, "Engine.Avatar", "Engine", .Field("human", &Avatar::human))

}  // namespace Engine
