#pragma once
// Jointed bodies (a rope, a ragdoll) built from a description: one part per
// bone, each a body, a collider and a joint to its parent bone.
//
//   std::vector<BoneSettings> rope(11);
//   for (int i = 0; i < 11; ++i) {
//     rope[i].parent = i - 1;                       // the first hangs from the world
//     rope[i].position = top + Vector3(0.5f * (i + 0.5f), 0.f, 0.f);
//     rope[i].shape = CapsuleColliderSettings{{0.f, 0.f, 0.f}, 0.05f, 0.5f, 0};
//     rope[i].joint.anchor = {-0.25f, 0.f, 0.f};
//     rope[i].jointKind = ConfigurableJointSettings{...};
//   }
//   std::vector<Ref<Rigidbody>> bodies = BuildBones(rope);

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Engine {

struct BoneSettings {
  std::string name = "Bone";
  // The earlier bone this one is joined to; -1 joins it to the world (or
  // leaves it free when it has no joint kind).
  int parent = -1;
  Vector3 position{0.f};  // world space
  Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  int layer = 0;
  // Applied as given: RigidbodySettings' defaults are the physics defaults
  // unless Physics::SetDefault... changed them.
  RigidbodySettings body;
  ColliderSettings collider;
  // None: the bone has no collider.
  std::variant<std::monostate, BoxColliderSettings, SphereColliderSettings, CapsuleColliderSettings> shape;
  // Anchors local to this bone; connectedBody is ignored (the parent's body,
  // or the world, is connected).
  JointSettings joint;
  // None: no joint.
  std::variant<std::monostate, FixedJointSettings, SpringJointSettings, ConfigurableJointSettings> jointKind;
};

// One object per bone, at the root of the scene or under `parent`; returns
// the bodies in bone order. A parent index that is not an earlier bone is
// logged and the bone joined to the world instead.
std::vector<Ref<Rigidbody>> BuildBones(std::span<const BoneSettings> bones, Transform* parent = nullptr);

}  // namespace Engine
