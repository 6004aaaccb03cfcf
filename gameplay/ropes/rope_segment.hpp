#pragma once
// One link of a rope: a rigid body held by a spring joint to the link before
// it (or to anchor A), and for the last link a second spring joint to anchor B.

#include "engine/component.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Game::Scripts::Runtime::Ropes {

class RopeSegment final : public Engine::Component {
  ENGINE_OBJECT(RopeSegment, Engine::Component)
 public:
  RopeSegment() = default;

  // Found on the segment's object (the first spring joint there), also
  // before the segment wakes: the rope uses them while building its chain.
  Engine::Rigidbody* Rigidbody() const {
    Cache();
    return rigidbody_.Get();
  }
  Engine::SpringJoint* Joint() const {
    Cache();
    return joint_.Get();
  }
  // None until the segment first serves as the last one; kept afterwards.
  Engine::SpringJoint* LastJoint() const { return lastJoint_.Get(); }

  // The joint's connected anchor stops following automatically, its own
  // anchor becomes `localAnchor` and it holds to `body`.
  void Connect(Engine::Rigidbody* body, const Engine::Vector3& localAnchor);
  // The same on the last joint, made first when missing.
  void ConnectToLastJoint(Engine::Rigidbody* body, const Engine::Vector3& localAnchor);
  void AddLastJoint();

  void Awake() override;

 private:
  void Cache() const;
  static void ConnectJoint(Engine::SpringJoint& joint, Engine::Rigidbody* body, const Engine::Vector3& localAnchor);

  mutable Engine::Ref<Engine::Rigidbody> rigidbody_;
  mutable Engine::Ref<Engine::SpringJoint> joint_;
  // Set once the object was searched: a segment made without a joint (the
  // rope's start) is not searched again every step, and the last joint added
  // later is not taken for its joint.
  mutable bool looked_ = false;
  Engine::Ref<Engine::SpringJoint> lastJoint_;
};

}  // namespace Game::Scripts::Runtime::Ropes
