// The configurable joint: its settings and its operations in the physics scene.
#include "engine/physics/joint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/joint_drive.hpp"
#include "engine/physics/joint_frame.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Engine {

namespace {
// Reports whether the field changed, so that setters disturb the joint only for a new value. Both
// arguments must have the same type, as T is deduced from each.
template <typename T>
bool Assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

ENGINE_REGISTER_ENUM(ConfigurableJointMotion, "Engine.ConfigurableJointMotion", "Engine", {"Locked", 0},
                     {"Limited", 1}, {"Free", 2})
ENGINE_REGISTER_ENUM(RotationDriveMode, "Engine.RotationDriveMode", "Engine", {"XYAndZ", 0}, {"Slerp", 1})

ENGINE_REGISTER(ConfigurableJoint, "Engine.ConfigurableJoint", "Engine",
                .Field("secondaryAxis", &ConfigurableJoint::settings_, &ConfigurableJointSettings::secondaryAxis)
                .Field("configuredInWorldSpace", &ConfigurableJoint::settings_, &ConfigurableJointSettings::configuredInWorldSpace)
                .Field("xMotion", &ConfigurableJoint::settings_, &ConfigurableJointSettings::xMotion)
                .Field("yMotion", &ConfigurableJoint::settings_, &ConfigurableJointSettings::yMotion)
                .Field("zMotion", &ConfigurableJoint::settings_, &ConfigurableJointSettings::zMotion)
                .Field("angularXMotion", &ConfigurableJoint::settings_, &ConfigurableJointSettings::angularXMotion)
                .Field("angularYMotion", &ConfigurableJoint::settings_, &ConfigurableJointSettings::angularYMotion)
                .Field("angularZMotion", &ConfigurableJoint::settings_, &ConfigurableJointSettings::angularZMotion)
                .Field("linearLimit", &ConfigurableJoint::settings_, &ConfigurableJointSettings::linearLimit)
                .Field("lowAngularXLimit", &ConfigurableJoint::settings_, &ConfigurableJointSettings::lowAngularXLimit)
                .Field("highAngularXLimit", &ConfigurableJoint::settings_, &ConfigurableJointSettings::highAngularXLimit)
                .Field("angularYLimit", &ConfigurableJoint::settings_, &ConfigurableJointSettings::angularYLimit)
                .Field("angularZLimit", &ConfigurableJoint::settings_, &ConfigurableJointSettings::angularZLimit)
                .Field("rotationDriveMode", &ConfigurableJoint::settings_, &ConfigurableJointSettings::rotationDriveMode)
                .Field("angularXDrive", &ConfigurableJoint::settings_, &ConfigurableJointSettings::angularXDrive)
                .Field("angularYZDrive", &ConfigurableJoint::settings_, &ConfigurableJointSettings::angularYZDrive)
                .Field("slerpDrive", &ConfigurableJoint::settings_, &ConfigurableJointSettings::slerpDrive)
                .Field("targetRotation", &ConfigurableJoint::settings_, &ConfigurableJointSettings::targetRotation))

void ConfigurableJoint::ApplySettings(const ConfigurableJointSettings& s) {
  // Each setter reacts on its own, so a call that changes several fields may trigger Rebuild,
  // Refresh and Wake more than once, while applying identical settings triggers none of them. A
  // new setting needs a line here as well as its registration above.
  SetSecondaryAxis(s.secondaryAxis);
  SetConfiguredInWorldSpace(s.configuredInWorldSpace);
  SetXMotion(s.xMotion);
  SetYMotion(s.yMotion);
  SetZMotion(s.zMotion);
  SetAngularXMotion(s.angularXMotion);
  SetAngularYMotion(s.angularYMotion);
  SetAngularZMotion(s.angularZMotion);
  SetLinearLimit(s.linearLimit);
  SetLowAngularXLimit(s.lowAngularXLimit);
  SetHighAngularXLimit(s.highAngularXLimit);
  SetAngularYLimit(s.angularYLimit);
  SetAngularZLimit(s.angularZLimit);
  SetRotationDriveMode(s.rotationDriveMode);
  SetAngularXDrive(s.angularXDrive);
  SetAngularYZDrive(s.angularYZDrive);
  SetSlerpDrive(s.slerpDrive);
  SetTargetRotation(s.targetRotation);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
  if (a == settings_.secondaryAxis) return;
  settings_.secondaryAxis = a;
  // The secondary axis feeds ConfigurableFrame, which sets the joint's axes, so new limits alone
  // would not be enough; the same holds for configuredInWorldSpace below.
  Rebuild();
}
void ConfigurableJoint::SetConfiguredInWorldSpace(bool on) {
  if (on == settings_.configuredInWorldSpace) return;
  settings_.configuredInWorldSpace = on;
  Rebuild();
}

void ConfigurableJoint::SetXMotion(ConfigurableJointMotion m) {
  // Motions and limits are read by ConfigurableLimits and leave the joint's frame as it is, so
  // these setters call Refresh instead of Rebuild.
  if (Assign(settings_.xMotion, m)) Refresh();
}
void ConfigurableJoint::SetYMotion(ConfigurableJointMotion m) {
  if (Assign(settings_.yMotion, m)) Refresh();
}
void ConfigurableJoint::SetZMotion(ConfigurableJointMotion m) {
  if (Assign(settings_.zMotion, m)) Refresh();
}
void ConfigurableJoint::SetAngularXMotion(ConfigurableJointMotion m) {
  if (Assign(settings_.angularXMotion, m)) Refresh();
}
void ConfigurableJoint::SetAngularYMotion(ConfigurableJointMotion m) {
  if (Assign(settings_.angularYMotion, m)) Refresh();
}
void ConfigurableJoint::SetAngularZMotion(ConfigurableJointMotion m) {
  if (Assign(settings_.angularZMotion, m)) Refresh();
}
void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
  // One linear limit serves x, y and z alike; it matters only for axes whose motion is Limited.
  if (Assign(settings_.linearLimit, l)) Refresh();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
  // Only the x angle has separate low and high limits. The y and z angles use one value each,
  // applied to both sides.
  if (Assign(settings_.lowAngularXLimit, l)) Refresh();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
  if (Assign(settings_.highAngularXLimit, l)) Refresh();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
  if (Assign(settings_.angularYLimit, l)) Refresh();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
  if (Assign(settings_.angularZLimit, l)) Refresh();
}
void ConfigurableJoint::SetRotationDriveMode(RotationDriveMode m) {
  // ConfigurableDrive reads the drive settings anew each time it runs, so this setter and those
  // below have no limits or frame to update and only call Wake.
  if (Assign(settings_.rotationDriveMode, m)) Wake();
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
  if (Assign(settings_.angularXDrive, d)) Wake();
}
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
  if (Assign(settings_.angularYZDrive, d)) Wake();
}
void ConfigurableJoint::SetSlerpDrive(const JointDrive& d) {
  if (Assign(settings_.slerpDrive, d)) Wake();
}
void ConfigurableJoint::SetTargetRotation(const Quaternion& q) {
  // The converted goal angles are not touched here; ConfigurableDrive notices that the target
  // differs from goalFor and converts it then.
  if (Assign(settings_.targetRotation, q)) Wake();
}

namespace detail {
namespace {

// The rotation of the joint's axes in world space. The cast is unchecked, so this function, like
// the two below, may be given only a ConfigurableJoint.
Quaternion ConfigurableFrame(const Joint& joint, const Quaternion& bodyRotation) {
  const ConfigurableJointSettings& cj = static_cast<const ConfigurableJoint&>(joint).settings();
  const Quaternion basis = JointFrame(joint.axis(), cj.secondaryAxis);
  // When configured in world space the axes are used as they are; otherwise they are given in the
  // body's space and turned with it. Normalizing removes the rounding error of the product, so the
  // result stays a unit rotation.
  return cj.configuredInWorldSpace ? basis : glm::normalize(bodyRotation * basis);
}

void ConfigurableLimits(const Joint& joint, btGeneric6DofSpring2Constraint& c) {
  const ConfigurableJointSettings& cj = static_cast<const ConfigurableJoint&>(joint).settings();
  const ConfigurableJointMotion linear[3] = {cj.xMotion, cj.yMotion, cj.zMotion};
  // The sign of the limit is ignored: -0.5 and 0.5 both allow travel from -0.5 to 0.5.
  const float reach = std::abs(cj.linearLimit.limit);
  for (int i = 0; i < 3; ++i) {
    switch (linear[i]) {
      // Equal lower and upper limits hold the axis in place.
      case ConfigurableJointMotion::Locked: c.setLimit(i, 0.f, 0.f); break;
      case ConfigurableJointMotion::Limited: c.setLimit(i, -reach, reach); break;
      // Bullet treats a lower limit above the upper one as no limit, so 1 and -1 are only a way to
      // say free, not distances.
      case ConfigurableJointMotion::Free: c.setLimit(i, 1.f, -1.f); break;
    }
  }
  // Authored limits are in degrees, while the constraint takes radians.
  constexpr float toRad = 3.14159265f / 180.f;
  // Bullet measures these angles with the opposite sign.
  const float lows[3] = {-cj.highAngularXLimit.limit * toRad, -std::abs(cj.angularYLimit.limit) * toRad,
                         -std::abs(cj.angularZLimit.limit) * toRad};
  // Because of the sign flip, the low x limit supplies the upper bound and the high one the lower.
  // Limits of -20 and 70 degrees become -70 to 20, about -1.22 to 0.35 radians. The y and z ranges
  // are symmetric, so flipping them would change nothing.
  const float highs[3] = {-cj.lowAngularXLimit.limit * toRad, std::abs(cj.angularYLimit.limit) * toRad,
                          std::abs(cj.angularZLimit.limit) * toRad};
  const ConfigurableJointMotion angular[3] = {cj.angularXMotion, cj.angularYMotion, cj.angularZMotion};
  for (int i = 0; i < 3; ++i) {
    switch (angular[i]) {
      // The constraint numbers its axes 0 to 2 for linear and 3 to 5 for angular motion, hence the
      // 3 + i.
      case ConfigurableJointMotion::Locked: c.setLimit(3 + i, 0.f, 0.f); break;
      case ConfigurableJointMotion::Limited:
        // Sorted because limits authored the wrong way round would otherwise read as a free axis.
        // A low of 30 and a high of -10 give 10 and -30 here, which are set as -30 to 10.
        c.setLimit(3 + i, std::min(lows[i], highs[i]), std::max(lows[i], highs[i]));
        break;
      case ConfigurableJointMotion::Free: c.setLimit(3 + i, 1.f, -1.f); break;
    }
  }
}

// Computes the angle error about each joint axis and passes it to DriveRow together with that
// axis's drive.
void ConfigurableDrive(JointImpl& j, float dt) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  const ConfigurableJointSettings& cj = static_cast<const ConfigurableJoint*>(j.owner)->settings();
  const bool slerp = cj.rotationDriveMode == RotationDriveMode::Slerp;
  // In Slerp mode one drive serves all three axes; otherwise x has its own and y and z share one.
  // Both modes go through the same per-axis loop below.
  const JointDrive* drives[3] = {slerp ? &cj.slerpDrive : &cj.angularXDrive,
                                 slerp ? &cj.slerpDrive : &cj.angularYZDrive,
                                 slerp ? &cj.slerpDrive : &cj.angularYZDrive};
  bool any = false;
  // A drive counts as active if it has a spring or a damper. A single active one is enough for all
  // three rows to be processed.
  for (const JointDrive* d : drives) any = any || d->positionSpring > 0.f || d->positionDamper > 0.f;
  if (!any) {
    // Switches the angular motors off before leaving, so that a row enabled by earlier settings
    // does not go on turning the body.
    for (int i = 3; i < 6; ++i) EnableMotor(c, i, false);
    return;
  }
  // Brings the constraint's angles up to date with the bodies; getAngle below would otherwise
  // return those of an earlier calculation.
  c.calculateTransforms();
  // The drives turn the body so that its rotation relative to the start is
  // the inverse of the target rotation, in joint axes.
  // Converted once per target, not every step.
  if (!(j.goalFor == cj.targetRotation)) {
    // goalFor records which target `goal` was converted from, so the two must be updated together.
    j.goalFor = cj.targetRotation;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(glm::inverse(cj.targetRotation))), j.goal);
  }
  for (int i = 0; i < 3; ++i) {
    const JointDrive& d = *drives[i];
    // The difference is wrapped so that the drive takes the short way round: an angle of 170
    // degrees with a goal of -170 differs by 340, which becomes -20. Here getAngle counts the
    // angular axes from 0, while DriveRow takes the constraint's numbering from 3.
    const float error = btNormalizeAngle(c.getAngle(i) - j.goal[i]);
    DriveRow(j, 3 + i, d.positionSpring, d.positionDamper, d.maximumForce, d.useAcceleration, error, dt);
  }
}

}  // namespace

// The entries are matched by position: frame, limits, drive.
const JointOps kConfigurableJointOps{&ConfigurableFrame, &ConfigurableLimits, &ConfigurableDrive};

}  // namespace detail
}  // namespace Engine
