// The spring joint: its settings and its operations in the physics scene.
#include "engine/physics/joint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/joint_drive.hpp"
#include "engine/physics/joint_frame.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Engine {

ENGINE_REGISTER(SpringJoint, "Engine.SpringJoint", "Engine",
                .Field("spring", &SpringJoint::settings_, &SpringJointSettings::spring)
                .Field("damper", &SpringJoint::settings_, &SpringJointSettings::damper)
                .Field("minDistance", &SpringJoint::settings_, &SpringJointSettings::minDistance)
                .Field("maxDistance", &SpringJoint::settings_, &SpringJointSettings::maxDistance))

void SpringJoint::ApplySettings(const SpringJointSettings& s) {
  SetSpring(s.spring);
  SetDamper(s.damper);
  SetMinDistance(s.minDistance);
  SetMaxDistance(s.maxDistance);
}

void SpringJoint::SetSpring(float s) {
  if (s != settings_.spring) Wake();
  settings_.spring = s;
}
void SpringJoint::SetDamper(float d) {
  if (d != settings_.damper) Wake();
  settings_.damper = d;
}
void SpringJoint::SetMinDistance(float d) {
  if (d != settings_.minDistance) Wake();
  settings_.minDistance = d;
}
void SpringJoint::SetMaxDistance(float d) {
  if (d != settings_.maxDistance) Wake();
  settings_.maxDistance = d;
}

namespace detail {
namespace {

Quaternion SpringFrame(const Joint& joint, const Quaternion& bodyRotation) {
  return glm::normalize(bodyRotation * JointFrame(joint.axis(), Vector3(0.f, 1.f, 0.f)));
}

// Every row free: the drive pulls along the line between the anchors.
void SpringLimits(const Joint&, btGeneric6DofSpring2Constraint& c) {
  for (int i = 0; i < 6; ++i) c.setLimit(i, 1.f, -1.f);
}

void SpringDrive(JointImpl& j, float dt) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  const SpringJointSettings& sj = static_cast<const SpringJoint*>(j.owner)->settings();
  if (sj.spring <= 0.f && sj.damper <= 0.f) {
    EnableMotor(c, 0, false);
    return;
  }
  // Only the anchors: the joint's angles are not needed here, and the step
  // works everything out again from the new frame.
  LinearRow row{btVector3(0.f, 0.f, 0.f), AnchorA(c), AnchorB(c)};
  const btVector3 d = row.anchorB - row.anchorA;
  const float length = d.length();
  const float lo = std::max(sj.minDistance, 0.f);
  const float hi = std::max(sj.maxDistance, lo);
  const float target = std::clamp(length, lo, hi);
  float error = 0.f;
  if (length > 1e-6f) {
    // Point the row along the line between the anchors.
    row.axis = d / length;
    btVector3 y, z;
    btPlaneSpace1(row.axis, y, z);
    const btVector3& x = row.axis;
    const btMatrix3x3 world(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    c.getFrameOffsetA().setBasis(c.getRigidBodyA().getCenterOfMassTransform().getBasis().transpose() * world);
    error = length - target;
  } else {
    row.axis = FirstAxisA(c);
    if (target > 0.f) error = -target;
  }
  DriveRow(j, 0, sj.spring, sj.damper, std::numeric_limits<float>::max(), false, error, dt, &row);
}

}  // namespace

const JointOps kSpringJointOps{&SpringFrame, &SpringLimits, &SpringDrive};

}  // namespace detail
}  // namespace Engine
