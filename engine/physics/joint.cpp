/*
 * Holds the state shared by the joint kinds and turns changes to it into work for the physics
 * scene. Setters store into settings_ and then either raise the rebuild flag in impl_ or, for the
 * break thresholds, only mark the scene's measured joints dirty; no constraint is touched here.
 * Enabling registers the joint with the scene and disabling or destroying unregisters it. Measured
 * force and torque come back through impl_, once a caller has asked for them.
 */
#include "engine/physics/joint.hpp"

#include "engine/physics/physics_scene.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Engine {

using detail::PhysicsScene;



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
                // Through the setter, so that a write to a live joint sets it up again.
                .Property<Ref<Rigidbody>>(
                    "connectedBody", [](const Joint& j) { return j.settings_.connectedBody; },
                    [](Joint& j, Ref<Rigidbody> body) {
                      // A reference can be set and still resolve to null, so both the pointer and
                      // IsSet are compared.
                      if (body.Get() == j.settings_.connectedBody.Get() && body.IsSet() == j.settings_.connectedBody.IsSet())
                        return;
                      // Stores the reference itself, not the pointer it resolves to, so its set
                      // state survives even when Get gives null.
                      j.settings_.connectedBody = std::move(body);
                      j.Rebuild();
                    })
                .Field("anchor", &Joint::settings_, &JointSettings::anchor)
                .Field("connectedAnchor", &Joint::settings_, &JointSettings::connectedAnchor)
                .Field("autoConfigureConnectedAnchor", &Joint::settings_, &JointSettings::autoConfigureConnectedAnchor)
                .Field("axis", &Joint::settings_, &JointSettings::axis)
                .Field("breakForce", &Joint::settings_, &JointSettings::breakForce)
                .Field("breakTorque", &Joint::settings_, &JointSettings::breakTorque)
                .Field("enableCollision", &Joint::settings_, &JointSettings::enableCollision))

void Joint::ApplyJointSettings(const JointSettings& s) {
  // Several of these setters may call Rebuild, but that only raises flags, so repeated calls leave
  // a single pending request.
  SetConnectedBody(s.connectedBody.Get());
  SetAnchor(s.anchor);
  SetAutoConfigureConnectedAnchor(s.autoConfigureConnectedAnchor);
  SetConnectedAnchor(s.connectedAnchor);
  SetAxis(s.axis);
  SetBreakForce(s.breakForce);
  SetBreakTorque(s.breakTorque);
  SetEnableCollision(s.enableCollision);
}

Joint::Joint() : impl_(std::make_unique<detail::JointImpl>(this)) {}

Joint::~Joint() {
  // Covers a joint destroyed while still registered; Existing may give null, and then there is
  // nothing to unregister from.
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

// Also drops holdWorld, so the next setup does not start from a hold left by the earlier one.
void Joint::Rebuild() {
  impl_->rebuild = true;
  impl_->holdWorld = false;
  if (PhysicsScene* s = PhysicsScene::Existing()) s->MarkJointsDirty();
}
void Joint::Refresh() {
  impl_->refresh = true;
  if (PhysicsScene* s = PhysicsScene::Existing()) s->MarkJointsDirty();
}
// Works on the bodies recorded in impl_, not on settings_.connectedBody, and skips a null one.
// Passing true makes Bullet activate static and kinematic bodies too.
void Joint::Wake() {
  if (detail::BodyImpl* b = impl_->builtBody) b->rb->activate(true);
  if (detail::BodyImpl* b = impl_->builtConnected) b->rb->activate(true);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  // Passing null for a reference that is set but resolves to null still counts as a change, and
  // clears it.
  if (settings_.connectedBody.Get() == body && settings_.connectedBody.IsSet() == (body != nullptr)) return;
  settings_.connectedBody = body;
  Rebuild();
}

Rigidbody* Joint::connectedBody() const { return settings_.connectedBody.Get(); }

Vector3 Joint::connectedAnchor() const { return settings_.connectedAnchor; }

void Joint::SetAnchor(const Vector3& a) {
  if (a == settings_.anchor) return;
  settings_.anchor = a;
  Rebuild();
}
void Joint::SetConnectedAnchor(const Vector3& a) {
  if (a == settings_.connectedAnchor) return;
  settings_.connectedAnchor = a;
  // While the anchor is configured automatically, setup writes this value itself, so a new one is
  // stored without a rebuild.
  if (!settings_.autoConfigureConnectedAnchor) Rebuild();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  if (on == settings_.autoConfigureConnectedAnchor) return;
  settings_.autoConfigureConnectedAnchor = on;
  Rebuild();
}
void Joint::SetAxis(const Vector3& a) {
  if (a == settings_.axis) return;
  settings_.axis = a;
  Rebuild();
}
// The frame does not depend on the threshold, so no rebuild is requested.
void Joint::SetBreakForce(float f) {
  settings_.breakForce = f;
  if (PhysicsScene* s = PhysicsScene::Existing()) s->MarkMeasuredDirty();
}
void Joint::SetBreakTorque(float t) {
  settings_.breakTorque = t;
  if (PhysicsScene* s = PhysicsScene::Existing()) s->MarkMeasuredDirty();
}
void Joint::SetEnableCollision(bool on) {
  if (on == settings_.enableCollision) return;
  settings_.enableCollision = on;
  Rebuild();
}

// Acts once: wantsFeedback stays set here, and later calls return at once. It can be const because
// the flag lives behind impl_.
void Joint::AskFeedback() const {
  if (impl_->wantsFeedback) return;
  impl_->wantsFeedback = true;
  if (PhysicsScene* s = PhysicsScene::Existing()) s->MarkMeasuredDirty();
}

// Measured from the first step after the first question on.
Vector3 Joint::currentForce() const {
  AskFeedback();
  return impl_->force;
}
Vector3 Joint::currentTorque() const {
  AskFeedback();
  return impl_->torque;
}

}  // namespace Engine
