#include "engine/physics/joint.hpp"

#include "engine/physics/physics_scene.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Engine {

using detail::PhysicsScene;

namespace {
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

ENGINE_REGISTER(JointDrive, "Engine.JointDrive", "Engine",
                .Field("positionSpring", &JointDrive::positionSpring)
                .Field("positionDamper", &JointDrive::positionDamper)
                .Field("maximumForce", &JointDrive::maximumForce)
                .Field("useAcceleration", &JointDrive::useAcceleration))
ENGINE_REGISTER(SoftJointLimit, "Engine.SoftJointLimit", "Engine",
                .Field("limit", &SoftJointLimit::limit)
                .Field("bounciness", &SoftJointLimit::bounciness)
                .Field("contactDistance", &SoftJointLimit::contactDistance))

ENGINE_REGISTER(Joint, "Engine.Joint", "Engine",
                .Field("connectedBody", &Joint::connectedBody_)
                .Field("anchor", &Joint::anchor_)
                .Field("connectedAnchor", &Joint::connectedAnchor_)
                .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor_)
                .Field("axis", &Joint::axis_)
                .Field("breakForce", &Joint::breakForce_)
                .Field("breakTorque", &Joint::breakTorque_)
                .Field("enableCollision", &Joint::enableCollision_))
ENGINE_REGISTER(FixedJoint, "Engine.FixedJoint", "Engine", )
ENGINE_REGISTER(SpringJoint, "Engine.SpringJoint", "Engine",
                .Field("spring", &SpringJoint::spring_)
                .Field("damper", &SpringJoint::damper_)
                .Field("minDistance", &SpringJoint::minDistance_)
                .Field("maxDistance", &SpringJoint::maxDistance_))
ENGINE_REGISTER(ConfigurableJoint, "Engine.ConfigurableJoint", "Engine",
                .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis_)
                .Field("configuredInWorldSpace", &ConfigurableJoint::configuredInWorldSpace_)
                .Field("xMotion", &ConfigurableJoint::xMotion_)
                .Field("yMotion", &ConfigurableJoint::yMotion_)
                .Field("zMotion", &ConfigurableJoint::zMotion_)
                .Field("angularXMotion", &ConfigurableJoint::angularXMotion_)
                .Field("angularYMotion", &ConfigurableJoint::angularYMotion_)
                .Field("angularZMotion", &ConfigurableJoint::angularZMotion_)
                .Field("linearLimit", &ConfigurableJoint::linearLimit_)
                .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_)
                .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_)
                .Field("angularYLimit", &ConfigurableJoint::angularYLimit_)
                .Field("angularZLimit", &ConfigurableJoint::angularZLimit_)
                .Field("rotationDriveMode", &ConfigurableJoint::rotationDriveMode_)
                .Field("angularXDrive", &ConfigurableJoint::angularXDrive_)
                .Field("angularYZDrive", &ConfigurableJoint::angularYZDrive_)
                .Field("slerpDrive", &ConfigurableJoint::slerpDrive_)
                .Field("targetRotation", &ConfigurableJoint::targetRotation_))

Joint::Joint() : impl_(std::make_unique<detail::JointImpl>(this)) {}

Joint::~Joint() {
  if (impl_->registered)
    if (PhysicsScene* s = PhysicsScene::Existing()) s->Unregister(this);
}

void Joint::Awake() {
  // A joint needs a body on its own object.
  if (!gameObject()->GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
}

void Joint::OnEnable() { PhysicsScene::Get().Register(this); }
void Joint::OnDisable() {
  if (PhysicsScene* s = PhysicsScene::Existing()) s->Unregister(this);
}
void Joint::OnDestroy() { OnDisable(); }

void Joint::Rebuild() {
  impl_->rebuild = true;
  impl_->holdWorld = false;
}
void Joint::Refresh() { impl_->refresh = true; }
void Joint::Wake() {
  if (detail::BodyImpl* b = impl_->builtBody) b->rb->activate(true);
  if (detail::BodyImpl* b = impl_->builtConnected) b->rb->activate(true);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  if (connectedBody_.Get() == body && connectedBody_.IsSet() == (body != nullptr)) return;
  connectedBody_ = body;
  Rebuild();
}

Rigidbody* Joint::connectedBody() const { return connectedBody_.Get(); }

Vector3 Joint::connectedAnchor() const { return connectedAnchor_; }

void Joint::SetAnchor(const Vector3& a) {
  if (a == anchor_) return;
  anchor_ = a;
  Rebuild();
}
void Joint::SetConnectedAnchor(const Vector3& a) {
  if (a == connectedAnchor_) return;
  connectedAnchor_ = a;
  if (!autoConfigureConnectedAnchor_) Rebuild();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  if (on == autoConfigureConnectedAnchor_) return;
  autoConfigureConnectedAnchor_ = on;
  Rebuild();
}
void Joint::SetAxis(const Vector3& a) {
  if (a == axis_) return;
  axis_ = a;
  Rebuild();
}
void Joint::SetBreakForce(float f) { breakForce_ = f; }
void Joint::SetBreakTorque(float t) { breakTorque_ = t; }
void Joint::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  Rebuild();
}

// Measured from the first step after the first question on.
Vector3 Joint::currentForce() const {
  impl_->wantsFeedback = true;
  return impl_->force;
}
Vector3 Joint::currentTorque() const {
  impl_->wantsFeedback = true;
  return impl_->torque;
}

void SpringJoint::SetSpring(float s) {
  if (s != spring_) Wake();
  spring_ = s;
}
void SpringJoint::SetDamper(float d) {
  if (d != damper_) Wake();
  damper_ = d;
}
void SpringJoint::SetMinDistance(float d) {
  if (d != minDistance_) Wake();
  minDistance_ = d;
}
void SpringJoint::SetMaxDistance(float d) {
  if (d != maxDistance_) Wake();
  maxDistance_ = d;
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
  if (a == secondaryAxis_) return;
  secondaryAxis_ = a;
  Rebuild();
}
void ConfigurableJoint::SetConfiguredInWorldSpace(bool on) {
  if (on == configuredInWorldSpace_) return;
  configuredInWorldSpace_ = on;
  Rebuild();
}

void ConfigurableJoint::SetXMotion(ConfigurableJointMotion m) {
  if (Assign(xMotion_, m)) Refresh();
}
void ConfigurableJoint::SetYMotion(ConfigurableJointMotion m) {
  if (Assign(yMotion_, m)) Refresh();
}
void ConfigurableJoint::SetZMotion(ConfigurableJointMotion m) {
  if (Assign(zMotion_, m)) Refresh();
}
void ConfigurableJoint::SetAngularXMotion(ConfigurableJointMotion m) {
  if (Assign(angularXMotion_, m)) Refresh();
}
void ConfigurableJoint::SetAngularYMotion(ConfigurableJointMotion m) {
  if (Assign(angularYMotion_, m)) Refresh();
}
void ConfigurableJoint::SetAngularZMotion(ConfigurableJointMotion m) {
  if (Assign(angularZMotion_, m)) Refresh();
}
void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
  if (Assign(linearLimit_, l)) Refresh();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
  if (Assign(lowAngularXLimit_, l)) Refresh();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
  if (Assign(highAngularXLimit_, l)) Refresh();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
  if (Assign(angularYLimit_, l)) Refresh();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
  if (Assign(angularZLimit_, l)) Refresh();
}
void ConfigurableJoint::SetRotationDriveMode(RotationDriveMode m) {
  if (Assign(rotationDriveMode_, m)) Wake();
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
  if (Assign(angularXDrive_, d)) Wake();
}
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
  if (Assign(angularYZDrive_, d)) Wake();
}
void ConfigurableJoint::SetSlerpDrive(const JointDrive& d) {
  if (Assign(slerpDrive_, d)) Wake();
}
void ConfigurableJoint::SetTargetRotation(const Quaternion& q) {
  if (Assign(targetRotation_, q)) Wake();
}

}  // namespace Engine
