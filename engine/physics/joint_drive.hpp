#pragma once
// A spring-damper on one row of a joint, for the kinds that drive rows
// (internal to engine/physics; inline, since it runs for every driven row of
// every step).

#include <algorithm>
#include <cstdint>

#include "engine/physics/physics_scene.hpp"

namespace Engine::detail {

// A linear row's axis and the joint's anchors in the world, for a drive
// that works them out without the joint's angles.
struct LinearRow {
  btVector3 axis, anchorA, anchorB;
};

// A joint's anchors and its frame's first axis in the world, composed as its
// calculateTransforms composes them (the same bits), without the angles
// that it also works out, a few arc tangents each.
inline btVector3 AnchorA(const btGeneric6DofSpring2Constraint& c) {
  return c.getRigidBodyA().getCenterOfMassTransform()(c.getFrameOffsetA().getOrigin());
}
inline btVector3 AnchorB(const btGeneric6DofSpring2Constraint& c) {
  return c.getRigidBodyB().getCenterOfMassTransform()(c.getFrameOffsetB().getOrigin());
}
inline btVector3 FirstAxisA(const btGeneric6DofSpring2Constraint& c) {
  return (c.getRigidBodyA().getCenterOfMassTransform().getBasis() * c.getFrameOffsetA().getBasis()).getColumn(0);
}

// Bullet's motor setters of a 6-dof constraint are out-of-line calls that
// each store one field, and a drive sets four per row every step (the calls
// also make the compiler keep the row's values on the stack around them).
// These store the same fields through the motors Bullet exposes. The solver
// takes a motor's softness only where setParam has flagged it, so a row's
// first softness after the constraint was built still goes through setParam;
// `flagged` holds a bit per row that has been (reset with the constraint).
inline void EnableMotor(btGeneric6DofSpring2Constraint& c, int row, bool on) {
  if (row < 3) c.getTranslationalLimitMotor()->m_enableMotor[row] = on;
  else c.getRotationalLimitMotor(row - 3)->m_enableMotor = on;
}

inline void SetSoftMotor(btGeneric6DofSpring2Constraint& c, std::uint8_t& flagged, int row, float maxForce, float cfm,
                         float targetVelocity) {
  const auto bit = static_cast<std::uint8_t>(1u << row);
  if (!(flagged & bit)) {
    flagged |= bit;
    c.setParam(BT_CONSTRAINT_CFM, cfm, row);
  }
  if (row < 3) {
    btTranslationalLimitMotor2& m = *c.getTranslationalLimitMotor();
    m.m_enableMotor[row] = true;
    m.m_maxMotorForce[row] = maxForce;
    m.m_motorCFM[row] = cfm;
    m.m_targetVelocity[row] = targetVelocity;
  } else {
    btRotationalLimitMotor2& m = *c.getRotationalLimitMotor(row - 3);
    m.m_enableMotor = true;
    m.m_maxMotorForce = maxForce;
    m.m_motorCFM = cfm;
    m.m_targetVelocity = targetVelocity;
  }
}

// Row 0..2 linear, 3..5 angular. Stiff rows are solved as soft constraints
// (implicit, stable at any stiffness), soft ones as forces. `error` is the
// row's distance or angle from its target. Without `linear`, a linear row
// reads the joint's calculated transforms.
inline void DriveRow(JointImpl& j, int row, float spring, float damper, float maxForce, bool acceleration, float error,
                     float dt, const LinearRow* linear = nullptr) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  btRigidBody& rbA = c.getRigidBodyA();
  btRigidBody& rbB = c.getRigidBodyB();
  const bool angular = row >= 3;
  btVector3 axis, rA(0.f, 0.f, 0.f), rB(0.f, 0.f, 0.f);
  float inv = 0.f;
  if (angular) {
    axis = c.getAxis(row - 3);
    inv = axis.dot(rbA.getInvInertiaTensorWorld() * axis) + axis.dot(rbB.getInvInertiaTensorWorld() * axis);
  } else {
    axis = linear ? linear->axis : c.getCalculatedTransformA().getBasis().getColumn(row);
    rA = (linear ? linear->anchorA : c.getCalculatedTransformA().getOrigin()) - rbA.getCenterOfMassPosition();
    rB = (linear ? linear->anchorB : c.getCalculatedTransformB().getOrigin()) - rbB.getCenterOfMassPosition();
    const btVector3 ca = rA.cross(axis), cb = rB.cross(axis);
    inv = rbA.getInvMass() + rbB.getInvMass() + ca.dot(rbA.getInvInertiaTensorWorld() * ca) +
          cb.dot(rbB.getInvInertiaTensorWorld() * cb);
  }
  if (inv <= 0.f || dt <= 0.f) {
    EnableMotor(c, row, false);
    return;
  }
  const float mass = 1.f / inv;
  if (acceleration) {
    spring *= mass;
    damper *= mass;
  }
  spring = std::max(spring, 0.f);
  damper = std::max(damper, 0.f);
  if (spring <= 0.f && damper <= 0.f) {
    EnableMotor(c, row, false);
    return;
  }
  const float soft = dt * spring + damper;
  // Bullet's solver takes the softness in units of the row's mass, and only
  // converges below 1.
  const float cfm = mass / (dt * soft);
  if (cfm < 0.8f) {
    // Linear rows move against the target velocity, angular rows with it.
    SetSoftMotor(c, j.cfmRows, row, std::max(maxForce, 0.f), cfm,
                 angular ? -spring * error / soft : spring * error / soft);
    return;
  }
  EnableMotor(c, row, false);
  float force;
  if (angular) {
    // The row's angle runs against the rotation about the axis.
    const float rate = (rbB.getAngularVelocity() - rbA.getAngularVelocity()).dot(axis);
    force = spring * error - damper * rate;
  } else {
    const float rate = (rbB.getVelocityInLocalPoint(rB) - rbA.getVelocityInLocalPoint(rA)).dot(axis);
    force = -spring * error - damper * rate;
  }
  force = std::clamp(force, -std::max(maxForce, 0.f), std::max(maxForce, 0.f));
  const btVector3 impulse = axis * (force * dt);
  if (angular) {
    rbB.applyTorqueImpulse(impulse);
    rbA.applyTorqueImpulse(-impulse);
  } else {
    rbB.applyImpulse(impulse, rB);
    rbA.applyImpulse(-impulse, rA);
  }
}

}  // namespace Engine::detail
