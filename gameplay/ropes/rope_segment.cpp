#include "gameplay/ropes/rope_segment.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(RopeSegment, "Game.Scripts.Runtime.Ropes.RopeSegment", "Game.Scripts.Runtime")

void RopeSegment::Awake() { Cache(); }

void RopeSegment::Cache() const {
  // A found component that went is searched for again; a miss stays a miss.
  if (looked_ && (rigidbody_.Get() || !rigidbody_.IsSet()) && (joint_.Get() || !joint_.IsSet())) return;
  looked_ = true;
  if (!rigidbody_) rigidbody_ = GetComponent<Engine::Rigidbody>();
  if (!joint_) {
    Engine::SpringJoint* found = GetComponent<Engine::SpringJoint>();
    joint_ = found != lastJoint_.Get() ? found : nullptr;
  }
}

void RopeSegment::ConnectJoint(Engine::SpringJoint& joint, Engine::Rigidbody* body, const Engine::Vector3& localAnchor) {
  joint.SetAutoConfigureConnectedAnchor(false);
  joint.SetAnchor(localAnchor);
  joint.SetConnectedBody(body);
}

void RopeSegment::Connect(Engine::Rigidbody* body, const Engine::Vector3& localAnchor) {
  Cache();
  if (Engine::SpringJoint* joint = joint_.Get()) ConnectJoint(*joint, body, localAnchor);
}

void RopeSegment::AddLastJoint() {
  if (lastJoint_) return;
  Cache();
  // Joint() is the object's first spring joint, so this one stays the second.
  lastJoint_ = gameObject()->AddComponent<Engine::SpringJoint>();
}

void RopeSegment::ConnectToLastJoint(Engine::Rigidbody* body, const Engine::Vector3& localAnchor) {
  AddLastJoint();
  if (Engine::SpringJoint* joint = lastJoint_.Get()) ConnectJoint(*joint, body, localAnchor);
}

}  // namespace Game::Scripts::Runtime::Ropes
