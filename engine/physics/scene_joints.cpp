// Joints in the Bullet world: building, refreshing and driving them through their kind's
// operations, following a body's new centre of mass, and breaking.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>
#include <cmath>
#include <limits>


namespace Engine::detail {

void PhysicsScene::ShiftFrames(BodyImpl& b, const btTransform& oldPrincipal) {
  const btTransform shift = b.principal.inverse() * oldPrincipal;
  for (JointImpl* j : joints_) {
    if (!j->constraint) continue;
    btTransform fa = j->constraint->getFrameOffsetA(), fb = j->constraint->getFrameOffsetB();
    bool changed = false;
    if (j->builtBody == &b) {
      fb = shift * fb;
      changed = true;
    }
    if (j->builtConnected == &b) {
      fa = shift * fa;
      changed = true;
    }
    if (changed) j->constraint->setFrames(fa, fb);
  }
}

void PhysicsScene::DropConstraint(JointImpl& j) {
  if (!j.constraint) return;
  if (world_) world_->removeConstraint(j.constraint.get());
  if (j.builtBody && j.builtBody->rb) j.builtBody->rb->activate(true);
  if (j.builtConnected && j.builtConnected->rb) j.builtConnected->rb->activate(true);
  j.constraint.reset();
  j.builtBody = j.builtConnected = nullptr;
}

void PhysicsScene::DropJointsOf(BodyImpl& b, bool bodyLeaving) {
  for (JointImpl* j : joints_) {
    if (!j->constraint) continue;
    if (j->builtConnected == &b) {
      if (bodyLeaving && b.rb) {
        j->worldFrame = b.rb->getCenterOfMassTransform() * j->constraint->getFrameOffsetA();
        j->holdWorld = true;
      }
      DropConstraint(*j);
      j->rebuild = true;
    } else if (j->builtBody == &b) {
      DropConstraint(*j);
      j->rebuild = true;
    }
  }
}

void PhysicsScene::SyncJoints() {
  for (JointImpl* jp : joints_) {
    JointImpl& j = *jp;
    if (j.broken) continue;
    Joint* joint = j.owner;
    Rigidbody* ownBody = j.ownBody.Get();
    if (!ownBody || ownBody->gameObject() != joint->gameObject()) {
      ownBody = joint->gameObject()->GetComponent<Rigidbody>();
      j.ownBody = ownBody;
    }
    BodyImpl* own = ownBody && ownBody->impl()->inWorld ? ownBody->impl() : nullptr;
    if (!own) {
      DropConstraint(j);
      j.rebuild = true;
      continue;
    }
    Rigidbody* cb = joint->jointSettings().connectedBody.Get();
    BodyImpl* conn = cb && cb->impl()->inWorld && cb != ownBody ? cb->impl() : nullptr;
    const bool set = joint->jointSettings().connectedBody.IsSet();
    if (set && !conn) {
      if (!j.holdWorld) {
        // Never joined (or already gone): hold where the joint's anchor is now.
        j.holdWorld = true;
        const Pose bp = BodyPose(*own);
        j.worldFrame = ToBt(bp.Apply(joint->jointSettings().anchor), bp.q);
        j.rebuild = true;
      }
    } else if (j.holdWorld) {
      j.holdWorld = false;
      j.rebuild = true;
    }
    if (j.constraint && (j.builtBody != own || j.builtConnected != conn)) j.rebuild = true;
    if (j.rebuild) {
      DropConstraint(j);
      BuildJoint(j, *own, conn);
      j.rebuild = false;
      j.refresh = true;
    }
    if (j.refresh) {
      j.refresh = false;
      RefreshJoint(j);
    }
  }
}

void PhysicsScene::BuildJoint(JointImpl& j, BodyImpl& own, BodyImpl* conn) {
  Joint* joint = j.owner;
  const Pose bp = BodyPose(own);
  const Vector3 anchorWorld = bp.Apply(joint->jointSettings().anchor);
  const Quaternion frame = j.ops->frame(*joint, bp.q);
  btTransform worldA;
  if (j.holdWorld) {
    worldA = j.worldFrame;
    if (joint->autoConfigureConnectedAnchor()) joint->SetConnectedAnchor(FromBt(worldA.getOrigin()));
  } else {
    Vector3 connectedWorld;
    if (joint->jointSettings().autoConfigureConnectedAnchor) {
      connectedWorld = anchorWorld;
      if (conn) {
        const Pose cp = BodyPose(*conn);
        const Vector3 local = glm::inverse(cp.q) * (anchorWorld - cp.p);
        // With the anchor configured automatically, this does not ask for a rebuild.
        joint->SetConnectedAnchor({cp.s.x != 0.f ? local.x / cp.s.x : 0.f, cp.s.y != 0.f ? local.y / cp.s.y : 0.f,
                                   cp.s.z != 0.f ? local.z / cp.s.z : 0.f});
      } else {
        joint->SetConnectedAnchor(anchorWorld);
      }
    } else {
      connectedWorld = conn ? BodyPose(*conn).Apply(joint->jointSettings().connectedAnchor) : joint->jointSettings().connectedAnchor;
    }
    worldA = ToBt(connectedWorld, frame);
  }
  const btTransform frameInB = own.rb->getCenterOfMassTransform().inverse() * ToBt(anchorWorld, frame);
  btRigidBody& rbA = conn ? *conn->rb : btTypedConstraint::getFixedBody();
  const btTransform frameInA = conn ? conn->rb->getCenterOfMassTransform().inverse() * worldA : worldA;
  j.constraint.emplace(rbA, *own.rb, frameInA, frameInB, RO_XYZ);
  j.constraint->setJointFeedback(&j.feedback);
  j.constraint->enableFeedback(j.wantsFeedback || std::isfinite(joint->jointSettings().breakForce) || std::isfinite(joint->jointSettings().breakTorque));
  for (int i = 0; i < 6; ++i) j.constraint->setLimit(i, 1.f, -1.f);
  j.feedback = btJointFeedback();
  world_->addConstraint(j.constraint.get(), !joint->jointSettings().enableCollision);
  j.builtBody = &own;
  j.builtConnected = conn;
  own.rb->activate(true);
  if (conn) conn->rb->activate(true);
  for (bool& e : j.explicitRow) e = false;
}

void PhysicsScene::RefreshJoint(JointImpl& j) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  j.ops->limits(*j.owner, c);
  // Firm limits: correct most of a limit's error each step.
  for (int i = 0; i < 6; ++i) c.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
  if (j.builtBody) j.builtBody->rb->activate(true);
}


void PhysicsScene::DetectBreaks(float) {
  breaks_.clear();
  for (JointImpl* jp : joints_) {
    JointImpl& j = *jp;
    if (!j.constraint || j.broken) continue;
    const Joint* jo = j.owner;
    const bool breakable = std::isfinite(jo->jointSettings().breakForce) || std::isfinite(jo->jointSettings().breakTorque);
    // Only joints that can break (or were asked) pay for measuring.
    const bool measure = breakable || j.wantsFeedback;
    if (j.constraint->needsFeedback() != measure) {
      j.constraint->enableFeedback(measure);
      j.feedback = btJointFeedback();
      continue;
    }
    if (!measure) continue;
    const btJointFeedback& fb = j.feedback;
    const btRigidBody& rbB = j.constraint->getRigidBodyB();
    // The torque about the anchor, from the one Bullet measures about the centre of mass.
    const btVector3 arm = rbB.getCenterOfMassTransform().getBasis() * j.constraint->getFrameOffsetB().getOrigin();
    const btVector3 torque = fb.m_appliedTorqueBodyB - arm.cross(fb.m_appliedForceBodyB);
    j.force = FromBt(fb.m_appliedForceBodyB);
    j.torque = FromBt(torque);
    const float f = fb.m_appliedForceBodyB.length();
    const float t = torque.length();
    const Joint* joint = j.owner;
    if (f > joint->jointSettings().breakForce || t > joint->jointSettings().breakTorque) {
      j.broken = true;
      DropConstraint(j);
      breaks_.push_back({Ref<Joint>(j.owner), f > joint->jointSettings().breakForce ? f : t});
    }
  }
}

}  // namespace Engine::detail
