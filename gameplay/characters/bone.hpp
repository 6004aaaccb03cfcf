#pragma once
// One bone of a rig as recorded when the rig starts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Game::Scripts::Runtime::Characters {

struct Bone {
  Engine::Ref<Engine::Transform> Transform;
  // Humanoid bone id (Engine::HumanBodyBones).
  std::int32_t BoneType = 0;
  std::vector<Engine::Ref<Engine::Collider>> Colliders;
  Engine::Ref<Engine::ConfigurableJoint> Joint;
  Engine::Ref<Engine::Rigidbody> Rigidbody;
  // The node's local rotation when the record was made.
  Engine::Quaternion InitialRotation{1.f, 0.f, 0.f, 0.f};

  // The record of a node: the colliders, joint and body of its own object.
  static Bone Of(Engine::Transform* node, std::int32_t boneType);
  // The same bone with the colliders of its object and its active descendants.
  Bone WithChildColliders() const;
  class ColliderBoxes;
  // A box on the node's position grown around the world bounds of every
  // enabled collider; an empty box at the origin without a node. With
  // `boxes`, colliders already asked in the pass are not asked again (the
  // same box, to the bit).
  Engine::Bounds GetBounds(ColliderBoxes* boxes = nullptr) const;
  // A record that names no node (a missing hips bone).
  bool IsEmpty() const { return !Transform.IsSet(); }

  // The boxes of colliders already asked in one pass over a rig, while
  // nothing moves: a bone that takes its children's colliders shares them
  // with the child bones' own records. Only records of several colliders are
  // kept; a full memo keeps no more.
  class ColliderBoxes {
   public:
    struct Entry {
      const Engine::Collider* collider;
      Engine::Bounds box;
      bool counted;
    };
    const Entry* Find(const Engine::Collider* collider) const;
    void Keep(const Entry& entry);

   private:
    static constexpr std::size_t kSize = 16;
    std::array<Entry, kSize> entries_{};
    std::size_t count_ = 0;
  };
};

}  // namespace Game::Scripts::Runtime::Characters
