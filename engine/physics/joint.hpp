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
}  // namespace detail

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

// Authored settings: the content fields of each joint kind.
struct JointSettings {
  Ref<Rigidbody> connectedBody;  // none: the world
  Vector3 anchor{0.f};           // local to this body's transform
  // Local to the connected body's transform, or world space without one;
  // written when the joint sets up while autoConfigureConnectedAnchor is on.
  Vector3 connectedAnchor{0.f};
  bool autoConfigureConnectedAnchor = true;
  Vector3 axis{1.f, 0.f, 0.f};  // the primary axis, local to this body's transform
  float breakForce = std::numeric_limits<float>::infinity();   // newtons; infinite: never breaks
  float breakTorque = std::numeric_limits<float>::infinity();  // newton metres
  bool enableCollision = false;
};

struct FixedJointSettings {};

struct SpringJointSettings {
  float spring = 10.f;  // newtons per metre
  float damper = 0.2f;  // newtons per metre per second
  float minDistance = 0.f;
  float maxDistance = 0.f;
};

// Limits in degrees (angular) or metres (linear); see ConfigurableJoint.
struct ConfigurableJointSettings {
  Vector3 secondaryAxis{0.f, 1.f, 0.f};
  bool configuredInWorldSpace = false;
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit;
  SoftJointLimit lowAngularXLimit;
  SoftJointLimit highAngularXLimit;
  SoftJointLimit angularYLimit;
  SoftJointLimit angularZLimit;
  RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
  JointDrive angularXDrive;
  JointDrive angularYZDrive;
  JointDrive slerpDrive;
  Quaternion targetRotation{1.f, 0.f, 0.f, 0.f};  // joint space, relative to the start
};


class Joint : public Component {
  ENGINE_OBJECT(Joint, Component)
 public:
  Joint();
  ~Joint() override;

  const JointSettings& jointSettings() const { return settings_; }
  void ApplyJointSettings(const JointSettings& s);

  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  // Local to this body's transform.
  Vector3 anchor() const { return settings_.anchor; }
  void SetAnchor(const Vector3& a);
  // Local to the connected body's transform, or world space without one.
  Vector3 connectedAnchor() const;
  void SetConnectedAnchor(const Vector3& a);
  bool autoConfigureConnectedAnchor() const { return settings_.autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // The joint's primary axis, local to this body's transform.
  Vector3 axis() const { return settings_.axis; }
  void SetAxis(const Vector3& a);
  float breakForce() const { return settings_.breakForce; }
  void SetBreakForce(float f);
  float breakTorque() const { return settings_.breakTorque; }
  void SetBreakTorque(float t);
  // Whether the two joined bodies collide with each other.
  bool enableCollision() const { return settings_.enableCollision; }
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
  // Asks the scene to measure the joint from the next step on.
  void AskFeedback() const;

 private:
  JointSettings settings_;
  std::unique_ptr<detail::JointImpl> impl_;
};

// Locks the two bodies together.
class FixedJoint final : public Joint {
  ENGINE_OBJECT(FixedJoint, Joint)
 public:
  FixedJoint() = default;
  const FixedJointSettings& settings() const { return settings_; }
  void ApplySettings(const FixedJointSettings&) {}
  Kind kind() const override { return Kind::Fixed; }

 private:
  FixedJointSettings settings_;
};

// Pulls the anchor toward the connected anchor while their distance lies
// outside [minDistance, maxDistance]; turning is free.
class SpringJoint final : public Joint {
  ENGINE_OBJECT(SpringJoint, Joint)
 public:
  SpringJoint() = default;
  const SpringJointSettings& settings() const { return settings_; }
  void ApplySettings(const SpringJointSettings& s);
  float spring() const { return settings_.spring; }
  void SetSpring(float s);
  float damper() const { return settings_.damper; }
  void SetDamper(float d);
  float minDistance() const { return settings_.minDistance; }
  void SetMinDistance(float d);
  float maxDistance() const { return settings_.maxDistance; }
  void SetMaxDistance(float d);
  Kind kind() const override { return Kind::Spring; }

 private:
  SpringJointSettings settings_;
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
  const ConfigurableJointSettings& settings() const { return settings_; }
  void ApplySettings(const ConfigurableJointSettings& s);

  Vector3 secondaryAxis() const { return settings_.secondaryAxis; }
  void SetSecondaryAxis(const Vector3& a);
  // Axes given in world space rather than local to the body.
  bool configuredInWorldSpace() const { return settings_.configuredInWorldSpace; }
  void SetConfiguredInWorldSpace(bool on);

  ConfigurableJointMotion xMotion() const { return settings_.xMotion; }
  void SetXMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion yMotion() const { return settings_.yMotion; }
  void SetYMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion zMotion() const { return settings_.zMotion; }
  void SetZMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion angularXMotion() const { return settings_.angularXMotion; }
  void SetAngularXMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion angularYMotion() const { return settings_.angularYMotion; }
  void SetAngularYMotion(ConfigurableJointMotion m);
  ConfigurableJointMotion angularZMotion() const { return settings_.angularZMotion; }
  void SetAngularZMotion(ConfigurableJointMotion m);

  SoftJointLimit linearLimit() const { return settings_.linearLimit; }
  void SetLinearLimit(const SoftJointLimit& l);
  SoftJointLimit lowAngularXLimit() const { return settings_.lowAngularXLimit; }
  void SetLowAngularXLimit(const SoftJointLimit& l);
  SoftJointLimit highAngularXLimit() const { return settings_.highAngularXLimit; }
  void SetHighAngularXLimit(const SoftJointLimit& l);
  SoftJointLimit angularYLimit() const { return settings_.angularYLimit; }
  void SetAngularYLimit(const SoftJointLimit& l);
  SoftJointLimit angularZLimit() const { return settings_.angularZLimit; }
  void SetAngularZLimit(const SoftJointLimit& l);

  RotationDriveMode rotationDriveMode() const { return settings_.rotationDriveMode; }
  void SetRotationDriveMode(RotationDriveMode m);
  // Drives of the twist (x), of both swings (y and z), or of all three at
  // once in Slerp mode.
  JointDrive angularXDrive() const { return settings_.angularXDrive; }
  void SetAngularXDrive(const JointDrive& d);
  JointDrive angularYZDrive() const { return settings_.angularYZDrive; }
  void SetAngularYZDrive(const JointDrive& d);
  JointDrive slerpDrive() const { return settings_.slerpDrive; }
  void SetSlerpDrive(const JointDrive& d);

  // The rotation the drives pull toward, in joint space, relative to the
  // start: the drives turn the body so that its rotation relative to the
  // connected body, expressed in joint axes, is the inverse of this one.
  Quaternion targetRotation() const { return settings_.targetRotation; }
  void SetTargetRotation(const Quaternion& q);

  Kind kind() const override { return Kind::Configurable; }

 private:
  ConfigurableJointSettings settings_;
};

}  // namespace Engine
