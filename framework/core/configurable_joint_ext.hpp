#pragma once
// Driving a configurable joint towards a target rotation, and setting one up
// as a character (ragdoll) joint.
//
// A configurable joint's drives pull towards a target rotation given in the
// joint's own axis frame: x along its primary axis, y along the secondary
// axis made orthogonal. These helpers turn a rotation of the connected body
// (world or local) into that frame.
//
// The operations are templates over the joint type so that they work with the
// physics layer's configurable joint; ConfigurableJointLike lists what they use.

#include <concepts>
#include <limits>
#include <type_traits>

#include "engine/log.hpp"
#include "engine/math_types.hpp"
#include "engine/object.hpp"
#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime {

template <typename J>
concept ConfigurableJointLike = requires(J& joint, const J& cjoint, Engine::Quaternion q) {
  { cjoint.axis() } -> std::convertible_to<Engine::Vector3>;
  { cjoint.secondaryAxis() } -> std::convertible_to<Engine::Vector3>;
  { cjoint.configuredInWorldSpace() } -> std::convertible_to<bool>;
  joint.SetTargetRotation(q);
};

// The motion enums need Locked and Limited, the drive-mode enum Slerp, and
// the slerp drive a float maximumForce.
template <typename J>
concept CharacterJointLike = requires(J& joint, const J& cjoint, float f) {
  joint.SetXMotion(std::remove_cvref_t<decltype(cjoint.xMotion())>::Locked);
  joint.SetYMotion(std::remove_cvref_t<decltype(cjoint.yMotion())>::Locked);
  joint.SetZMotion(std::remove_cvref_t<decltype(cjoint.zMotion())>::Locked);
  joint.SetAngularXMotion(std::remove_cvref_t<decltype(cjoint.angularXMotion())>::Limited);
  joint.SetAngularYMotion(std::remove_cvref_t<decltype(cjoint.angularYMotion())>::Limited);
  joint.SetAngularZMotion(std::remove_cvref_t<decltype(cjoint.angularZMotion())>::Limited);
  joint.SetBreakForce(f);
  joint.SetBreakTorque(f);
  joint.SetRotationDriveMode(std::remove_cvref_t<decltype(cjoint.rotationDriveMode())>::Slerp);
  { cjoint.slerpDrive().maximumForce } -> std::convertible_to<float>;
  joint.SetSlerpDrive(cjoint.slerpDrive());
};

class ConfigurableJointExt {
 public:
  ConfigurableJointExt() = delete;

  enum class Space { Local, World };

  // The joint-frame target rotation that drives a body from `startRotation`
  // to `targetRotation` (both in `space`), for a joint with the given axes.
  static Engine::Quaternion JointTargetRotation(Engine::Vector3 axis, Engine::Vector3 secondaryAxis,
                                                Engine::Quaternion targetRotation,
                                                Engine::Quaternion startRotation, Space space);

  // For joints configured in local space; a world-space joint logs an error
  // and is still given the local-space result.
  template <ConfigurableJointLike J>
  static void SetTargetRotationLocal(J* joint, Engine::Quaternion targetLocalRotation,
                                     Engine::Quaternion startLocalRotation) {
    if (!joint) throw NullReferenceError("joint");
    if (joint->configuredInWorldSpace())
      Engine::Debug::LogError(
          "SetTargetRotationLocal should not be used with joints that are configured in world space. For world "
          "space joints, use SetTargetRotation.",
          Context(joint));
    joint->SetTargetRotation(JointTargetRotation(joint->axis(), joint->secondaryAxis(), targetLocalRotation,
                                                 startLocalRotation, Space::Local));
  }

  // For joints configured in world space; a local-space joint logs an error
  // and is still given the world-space result.
  template <ConfigurableJointLike J>
  static void SetTargetRotation(J* joint, Engine::Quaternion targetWorldRotation,
                                Engine::Quaternion startWorldRotation) {
    if (!joint) throw NullReferenceError("joint");
    if (!joint->configuredInWorldSpace())
      Engine::Debug::LogError(
          "SetTargetRotation must be used with joints that are configured in world space. For local space joints, "
          "use SetTargetRotationLocal.",
          Context(joint));
    joint->SetTargetRotation(JointTargetRotation(joint->axis(), joint->secondaryAxis(), targetWorldRotation,
                                                 startWorldRotation, Space::World));
  }

  // No linear motion, limited angular motion on every axis, unbreakable, and
  // driven by spherical interpolation with no force limit (the slerp drive's
  // spring, damper and acceleration mode are kept).
  template <CharacterJointLike J>
  static void SetupAsCharacterJoint(J* joint) {
    if (!joint) throw NullReferenceError("joint");
    using Motion = std::remove_cvref_t<decltype(joint->xMotion())>;
    using AngularMotion = std::remove_cvref_t<decltype(joint->angularXMotion())>;
    using DriveMode = std::remove_cvref_t<decltype(joint->rotationDriveMode())>;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    joint->SetXMotion(Motion::Locked);
    joint->SetYMotion(Motion::Locked);
    joint->SetZMotion(Motion::Locked);
    joint->SetAngularXMotion(AngularMotion::Limited);
    joint->SetAngularYMotion(AngularMotion::Limited);
    joint->SetAngularZMotion(AngularMotion::Limited);
    joint->SetBreakForce(kInfinity);
    joint->SetBreakTorque(kInfinity);
    joint->SetRotationDriveMode(DriveMode::Slerp);
    auto drive = joint->slerpDrive();
    drive.maximumForce = kInfinity;
    joint->SetSlerpDrive(drive);
  }

 private:
  template <typename J>
  static const Engine::Object* Context(const J* joint) {
    if constexpr (std::is_base_of_v<Engine::Object, J>) return joint;
    else return nullptr;
  }
};

}  // namespace Tarnwick::Core::Runtime
