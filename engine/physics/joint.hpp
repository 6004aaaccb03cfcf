#pragma once
// Joints between the body on the joint's object and a connected body, or
// the world when there is none.
//
// A joint sets up its frame when it joins the simulation and again when its
// connected body, anchors or axes change: the frame in the connected body is
// placed where the joint's frame is at that moment (the connected anchor
// follows the anchor when autoConfigureConnectedAnchor is on), and the
// target rotation of a configurable joint is relative to that start.
//
// A joint whose measured force or torque exceeds its break force or torque
// is removed: OnJointBreak(force) runs on the components of its object, then
// the joint component is destroyed. A joint whose connected body is
// destroyed or leaves the simulation holds to the world where that body was.

#include <limits>
#include <memory>

#include "engine/component.hpp"
#include "engine/physics/physics_types.hpp"

namespace Engine {

class Rigidbody;

namespace detail {
struct JointImpl;
class PhysicsScene;
}  // namespace detail

class Joint : public Component {
  ENGINE_OBJECT(Joint, Component)
 public:
  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  // Local to this body's transform.
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(const Vector3& a);
  // Local to the connected body's transform, or world space without one.
  Vector3 connectedAnchor() const;
  void SetConnectedAnchor(const Vector3& a);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // The joint's primary axis, local to this body's transform.
  Vector3 axis() const { return axis_; }
  void SetAxis(const Vector3& a);
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float f);
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float t);
  // Whether the two joined bodies collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  // Force and torque the joint applied to its body in the last step.
  Vector3 currentForce() const;
  Vector3 currentTorque() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  enum class Kind { Fixed, Spring, Configurable };
  virtual Kind kind() const = 0;
  detail::JointImpl* impl() const { return impl_.get(); }

 protected:
  // A setting that needs a new frame or constraint changed.
  void Rebuild();
  // A setting the running constraint can take changed.
  void Refresh();
  // A drive changed: the joined bodies must not sleep through it.
  void Wake();

 private:
  friend class detail::PhysicsScene;
  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_{0.f};
  Vector3 connectedAnchor_{0.f};
  bool autoConfigureConnectedAnchor_ = true;
  Vector3 axis_{1.f, 0.f, 0.f};
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  std::unique_ptr<detail::JointImpl> impl_;
};

// Locks the two bodies together.
class FixedJoint final : public Joint {
  ENGINE_OBJECT(FixedJoint, Joint)
 public:
  FixedJoint() = default;
  Kind kind() const override { return Kind::Fixed; }
};

// Pulls the anchor toward the connected anchor while their distance lies
// outside [minDistance, maxDistance]; turning is free.
class SpringJoint final : public Joint {
  ENGINE_OBJECT(SpringJoint, Joint)
 public:
  SpringJoint() = default;
  float spring() const { return spring_; }
  void SetSpring(float s);
  float damper() const { return damper_; }
  void SetDamper(float d);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float d);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float d);
  Kind kind() const override { return Kind::Spring; }

 private:
  friend class detail::PhysicsScene;
  float spring_ = 10.f;
  float damper_ = 0.2f;
  float minDistance_ = 0.f;
  float maxDistance_ = 0.f;
};

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
ENGINE_ENUM_TYPE(ConfigurableJointMotion)

enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };
ENGINE_ENUM_TYPE(RotationDriveMode)

// A spring toward the target: force = spring x error - damper x speed, at
// most maximumForce. With useAcceleration the spring and damper ignore mass.
struct JointDrive {
  ENGINE_TYPE(JointDrive)
 public:
  float positionSpring = 0.f;
  float positionDamper = 0.f;
  float maximumForce = std::numeric_limits<float>::max();
  bool useAcceleration = false;
  friend bool operator==(const JointDrive&, const JointDrive&) = default;
};

// A limit in degrees (angular) or metres (linear).
struct SoftJointLimit {
  ENGINE_TYPE(SoftJointLimit)
 public:
  float limit = 0.f;
  float bounciness = 0.f;
  float contactDistance = 0.f;
  friend bool operator==(const SoftJointLimit&, const SoftJointLimit&) = default;
};

// Axes: x is the primary axis, y the secondary axis (made perpendicular),
// z their cross product. Angular x is the twist about the primary axis
// (limited to [lowAngularXLimit, highAngularXLimit]); angular y and z swing
// within +-angularYLimit and +-angularZLimit. Limited linear axes keep within
// +-linearLimit.
class ConfigurableJoint final : public Joint {
  ENGINE_OBJECT(ConfigurableJoint, Joint)
 public:
  ConfigurableJoint() = default;

  Vector3 secondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(const Vector3& a);
  // Axes given in world space rather than local to the body.
  bool configuredInWorldSpace() const { return configuredInWorldSpace_; }
  void SetConfiguredInWorldSpace(bool on);

  ConfigurableJointMotion xMotion() const { return xMotion_; }
  void SetXMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion yMotion() const { return yMotion_; }
  void SetYMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion zMotion() const { return zMotion_; }
  void SetZMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion angularXMotion() const { return angularXMotion_; }
  void SetAngularXMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion angularYMotion() const { return angularYMotion_; }
  void SetAngularYMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion angularZMotion() const { return angularZMotion_; }
  void SetAngularZMotion(ConfigurableJointMotion m);

  SoftJointLimit linearLimit() const { return linearLimit_; }
  void SetLinearLimit(const SoftJointLimit& l);
  SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
  void SetLowAngularXLimit(const SoftJointLimit& l);
  SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
  void SetHighAngularXLimit(const SoftJointLimit& l);
  SoftJointLimit angularYLimit() const { return angularYLimit_; }
  void SetAngularYLimit(const SoftJointLimit& l);
  SoftJointLimit angularZLimit() const { return angularZLimit_; }
  void SetAngularZLimit(const SoftJointLimit& l);

  RotationDriveMode rotationDriveMode() const { return rotationDriveMode_; }
  void SetRotationDriveMode(RotationDriveMode m);
  // Drives of the twist (x), of both swings (y and z), or of all three at
  // once in Slerp mode.
  JointDrive angularXDrive() const { return angularXDrive_; }
  void SetAngularXDrive(const JointDrive& d);
  JointDrive angularYZDrive() const { return angularYZDrive_; }
  void SetAngularYZDrive(const JointDrive& d);
  JointDrive slerpDrive() const { return slerpDrive_; }
  void SetSlerpDrive(const JointDrive& d);

  // The rotation the drives pull toward, in joint space, relative to the
  // start: the drives turn the body so that its rotation relative to the
  // connected body, expressed in joint axes, is the inverse of this one.
  Quaternion targetRotation() const { return targetRotation_; }
  void SetTargetRotation(const Quaternion& q);

  Kind kind() const override { return Kind::Configurable; }

 private:
  friend class detail::PhysicsScene;
  Vector3 secondaryAxis_{0.f, 1.f, 0.f};
  bool configuredInWorldSpace_ = false;
  ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit_;
  SoftJointLimit lowAngularXLimit_;
  SoftJointLimit highAngularXLimit_;
  SoftJointLimit angularYLimit_;
  SoftJointLimit angularZLimit_;
  RotationDriveMode rotationDriveMode_ = RotationDriveMode::XYAndZ;
  JointDrive angularXDrive_;
  JointDrive angularYZDrive_;
  JointDrive slerpDrive_;
  Quaternion targetRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace Engine
