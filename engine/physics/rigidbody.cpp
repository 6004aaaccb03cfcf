/*
 * Stores a body's settings and carries setting changes, motion and forces to the Bullet body held
 * in impl_. Enabling registers the component with the PhysicsScene, and disabling or destroying
 * unregisters it. Setters write settings_ even without a live body, and notify the scene where
 * there is one to update. Velocity and force calls need a live, non-kinematic body and otherwise
 * do nothing. Pose calls use the scene while the body is in the world and the transform otherwise.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_scene.hpp"

namespace Engine {

using detail::FromBt;
using detail::PhysicsScene;
using detail::ToBt;

ENGINE_REGISTER(Rigidbody, "Engine.Rigidbody", "Engine",
                .Field("mass", &Rigidbody::settings_, &RigidbodySettings::mass)
                .Field("drag", &Rigidbody::settings_, &RigidbodySettings::drag)
                .Field("angularDrag", &Rigidbody::settings_, &RigidbodySettings::angularDrag)
                .Field("useGravity", &Rigidbody::settings_, &RigidbodySettings::useGravity)
                .Field("isKinematic", &Rigidbody::settings_, &RigidbodySettings::isKinematic)
                .Field("constraints", &Rigidbody::settings_, &RigidbodySettings::constraints)
                .Field("maxAngularVelocity", &Rigidbody::settings_, &RigidbodySettings::maxAngularVelocity)
                .Field("solverIterations", &Rigidbody::settings_, &RigidbodySettings::solverIterations)
                .Field("solverVelocityIterations", &Rigidbody::settings_, &RigidbodySettings::solverVelocityIterations))

Rigidbody::Rigidbody() : impl_(std::make_unique<detail::BodyImpl>(this)) {
  // Existing() may return null, in which case the defaults declared in settings_ stay. Scene
  // defaults are copied once, so later changes to them don't reach this body through here.
  if (PhysicsScene* s = PhysicsScene::Existing()) {
    settings_.maxAngularVelocity = s->defaultMaxAngularSpeed;
    settings_.solverIterations = s->defaultSolverIterations;
    settings_.solverVelocityIterations = s->defaultSolverVelocityIterations;
  }
}

// Covers a body that is still registered at destruction, so the scene does not keep a pointer to a
// dead component.
Rigidbody::~Rigidbody() {
  if (impl_->registered)
    if (PhysicsScene* s = PhysicsScene::Existing()) s->Unregister(this);
}

void Rigidbody::OnEnable() { PhysicsScene::Get().Register(this); }
void Rigidbody::OnDisable() {
  if (PhysicsScene* s = PhysicsScene::Existing()) s->Unregister(this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

namespace {
// Registration alone is not enough: rb can still be null, and callers dereference it after this
// test.
bool Live(const detail::BodyImpl& b) { return b.registered && b.rb; }
bool Dynamic(const Rigidbody& r) { return Live(*r.impl()) && !r.isKinematic(); }
}  // namespace

// Goes through the setters so that clamping and scene notification apply. Unchanged values return
// early in the setters that compare.
void Rigidbody::ApplySettings(const RigidbodySettings& s) {
  SetMass(s.mass);
  SetDrag(s.drag);
  SetAngularDrag(s.angularDrag);
  SetUseGravity(s.useGravity);
  SetIsKinematic(s.isKinematic);
  SetConstraints(s.constraints);
  SetMaxAngularVelocity(s.maxAngularVelocity);
  SetSolverIterations(s.solverIterations);
  SetSolverVelocityIterations(s.solverVelocityIterations);
}

void Rigidbody::SetMass(float mass) {
  // Keeps mass above zero, so SetMass(0) stores 1e-7. Clamping comes before the comparison, so
  // repeating SetMass(0) counts as no change.
  mass = std::max(mass, 1e-7f);
  if (mass == settings_.mass) return;
  settings_.mass = mass;
  if (Live(*impl_)) PhysicsScene::Get().MassChanged(*impl_);
}

void Rigidbody::SetDrag(float drag) {
  if (drag == settings_.drag) return;
  settings_.drag = drag;
  if (Live(*impl_)) PhysicsScene::Get().BodySettingsChanged(*impl_);
}

void Rigidbody::SetAngularDrag(float drag) {
  if (drag == settings_.angularDrag) return;
  settings_.angularDrag = drag;
  if (Live(*impl_)) PhysicsScene::Get().BodySettingsChanged(*impl_);
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == settings_.useGravity) return;
  settings_.useGravity = use;
  if (Live(*impl_)) PhysicsScene::Get().BodySettingsChanged(*impl_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == settings_.isKinematic) return;
  settings_.isKinematic = kinematic;
  if (Live(*impl_)) {
    PhysicsScene& s = PhysicsScene::Get();
    // settings_ is already updated at this point, because the scene receives only the impl and has
    // to find the new mode through it.
    s.KinematicChanged(*impl_);
    s.SolverIterationsChanged();
  }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  if (constraints == settings_.constraints) return;
  settings_.constraints = constraints;
  if (Live(*impl_)) PhysicsScene::Get().BodySettingsChanged(*impl_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  const int c = static_cast<int>(settings_.constraints);
  // 112 is the three rotation bits, 16+32+64. Position bits survive both ways: from 126,
  // unfreezing gives 126 & ~112 = 14.
  SetConstraints(static_cast<RigidbodyConstraints>(freeze ? c | 112 : c & ~112));
}

Vector3 Rigidbody::velocity() const { return Live(*impl_) ? FromBt(impl_->rb->getLinearVelocity()) : Vector3(0.f); }

void Rigidbody::SetVelocity(const Vector3& v) {
  if (!Dynamic(*this)) return;
  // The linear factor scales each axis, so an axis whose factor is zero gets no velocity.
  impl_->rb->setLinearVelocity(ToBt(v) * impl_->rb->getLinearFactor());
  // Setting zero does not wake a sleeping body.
  if (v != Vector3(0.f)) impl_->rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return Live(*impl_) ? FromBt(impl_->rb->getAngularVelocity()) : Vector3(0.f);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!Dynamic(*this)) return;
  // The factor is applied before the limit, so spin on a locked axis does not use up the
  // allowance.
  btVector3 v = ToBt(w) * impl_->rb->getAngularFactor();
  const float limit = std::max(settings_.maxAngularVelocity, 0.f);
  // Scales the whole vector, keeping its axis: with limit 7, (0, 10, 0) becomes (0, 7, 0). The
  // strict comparison means the length is above zero when it divides.
  if (v.length2() > limit * limit) v *= limit / v.length();
  impl_->rb->setAngularVelocity(v);
  if (w != Vector3(0.f)) impl_->rb->activate(true);
}

void Rigidbody::SetMaxAngularVelocity(float w) { settings_.maxAngularVelocity = std::max(w, 0.f); }

void Rigidbody::SetSolverIterations(int n) {
  n = std::max(n, 1);
  if (n == settings_.solverIterations) return;
  settings_.solverIterations = n;
  if (PhysicsScene* s = PhysicsScene::Existing()) s->SolverIterationsChanged();
}

void Rigidbody::SetSolverVelocityIterations(int n) { settings_.solverVelocityIterations = std::max(n, 1); }

Vector3 Rigidbody::position() const {
  if (impl_->inWorld) return PhysicsScene::Get().BodyPose(*impl_).p;
  return transform()->position();
}

Quaternion Rigidbody::rotation() const {
  if (impl_->inWorld) return PhysicsScene::Get().BodyPose(*impl_).q;
  return transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
  // Read before the transform is written, so the teleport pairs the new position with the rotation
  // the body had.
  const Quaternion q = rotation();
  transform()->SetPosition(p);
  if (impl_->inWorld) {
    PhysicsScene& s = PhysicsScene::Get();
    s.TeleportBody(*impl_, p, q);
    // Taken after the write, so the stored version already includes this move and matches the pose
    // just given to the body.
    impl_->chain = transform()->chainVersion();
  }
}

void Rigidbody::SetRotation(const Quaternion& q) {
  const Vector3 p = position();
  transform()->SetRotation(q);
  if (impl_->inWorld) {
    PhysicsScene& s = PhysicsScene::Get();
    s.TeleportBody(*impl_, p, glm::normalize(q));
    impl_->chain = transform()->chainVersion();
  }
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (!settings_.isKinematic || !Live(*impl_)) {
    SetPosition(p);
    return;
  }
  // The first move since hasMove was last clear fills in the other half from the current pose and
  // notes the body with the scene. Later calls only overwrite their own half: MovePosition(a),
  // MovePosition(b), MoveRotation(q) leaves b with q.
  if (!impl_->hasMove) {
    impl_->moveRotation = rotation();
    PhysicsScene::Get().NoteMove(*impl_);
  }
  impl_->movePosition = p;
  impl_->hasMove = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!settings_.isKinematic || !Live(*impl_)) {
    SetRotation(q);
    return;
  }
  // Mirrors MovePosition: a position already requested is kept, since it is filled in only when no
  // move is pending.
  if (!impl_->hasMove) {
    impl_->movePosition = position();
    PhysicsScene::Get().NoteMove(*impl_);
  }
  impl_->moveRotation = glm::normalize(q);
  impl_->hasMove = true;
}

Vector3 Rigidbody::centerOfMass() const {
  // The sync must come before principal is read, or the centre could predate pending structural
  // changes.
  if (Live(*impl_)) PhysicsScene::Get().SyncStructure();
  return FromBt(impl_->principal.getOrigin());
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (Live(*impl_)) {
    PhysicsScene::Get().SyncStructure();
    if (impl_->inWorld) return FromBt(impl_->rb->getCenterOfMassPosition());
  }
  // Outside the world the Bullet transform is not used; the local centre is carried through the
  // component's transform instead.
  return transform()->TransformPoint(FromBt(impl_->principal.getOrigin()));
}

void Rigidbody::ApplyForce(const Vector3& force, const Vector3* at, ForceMode mode) {
  if (!Dynamic(*this)) return;
  // A NaN or infinite component would spread into the body's velocity and then its pose, so the
  // whole call is dropped.
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
  btRigidBody& rb = *impl_->rb;
  btVector3 f = ToBt(force);
  // Bullet divides by mass, so multiplying first cancels it: an Acceleration of 3 on mass 2 is
  // applied as force 6, which gives 3 again.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= settings_.mass;
  const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  if (at) {
    // Bullet expects an offset from the centre of mass, in world axes, not a world point.
    const btVector3 rel = ToBt(*at) - rb.getCenterOfMassPosition();
    if (instant) rb.applyImpulse(f, rel);
    else rb.applyForce(f, rel);
  } else {
    if (instant) rb.applyCentralImpulse(f);
    else rb.applyCentralForce(f);
  }
  rb.activate(true);
}

void Rigidbody::ApplyTorque(const Vector3& torque, ForceMode mode) {
  if (!Dynamic(*this)) return;
  if (!std::isfinite(torque.x) || !std::isfinite(torque.y) || !std::isfinite(torque.z)) return;
  btRigidBody& rb = *impl_->rb;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Through the inertia tensor, so the spin changes by the same amount whatever the shape.
    const btMatrix3x3& basis = rb.getCenterOfMassTransform().getBasis();
    // The inverse inertia is diagonal only in the body's principal frame, so the torque is turned
    // into that frame, scaled there and turned back.
    const btVector3 local = basis.transpose() * t;
    const btVector3 inv = rb.getInvInertiaDiagLocal();
    // Dividing by the inverse multiplies by the inertia: inverse 0.5 turns 3 into 6, and Bullet's
    // own multiplication brings back 3. An axis with zero inverse cannot spin, so it gets 0
    // instead of a division by zero.
    const btVector3 scaled(inv.x() > 0.f ? local.x() / inv.x() : 0.f, inv.y() > 0.f ? local.y() / inv.y() : 0.f,
                           inv.z() > 0.f ? local.z() / inv.z() : 0.f);
    t = basis * scaled;
  }
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) rb.applyTorqueImpulse(t);
  else rb.applyTorque(t);
  rb.activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { ApplyForce(force, nullptr, mode); }
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  ApplyForce(rotation() * force, nullptr, mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { ApplyTorque(torque, mode); }
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { ApplyTorque(rotation() * torque, mode); }
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  ApplyForce(force, &position, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!Dynamic(*this)) return;
  // Brings the collider list and shapes up to date before the loop below walks them.
  PhysicsScene::Get().SyncStructure();
  // The body's point nearest to the centre: on its solid colliders, or its centre of mass.
  Vector3 nearest = worldCenterOfMass();
  float best = glm::length(nearest - explosionPosition);
  bool any = false;
  for (const detail::ColliderImpl* c : impl_->colliders) {
    if (!c->shape) continue;
    const Vector3 p = c->owner->ClosestPoint(explosionPosition);
    const float d = glm::length(p - explosionPosition);
    // The first collider with a shape replaces the centre of mass even when it is farther away;
    // after that only a closer point wins.
    if (!any || d < best) {
      best = d;
      nearest = p;
      any = true;
    }
  }
  if (explosionRadius > 0.f && best > explosionRadius) return;
  // Falls off linearly: radius 10 and distance 4 give 0.6, so a force of 500 becomes 300. A radius
  // of zero or less means full strength at any distance.
  const float scale = explosionRadius > 0.f ? 1.f - best / explosionRadius : 1.f;
  // The lowered origin affects direction only, as distance was measured from the real centre. With
  // the explosion at (0, 0, 0), modifier 1 and nearest point (1, 0, 0), the push goes along (1, 1,
  // 0), normalised.
  const Vector3 origin = explosionPosition - Vector3(0.f, upwardsModifier, 0.f);
  Vector3 dir = nearest - origin;
  const float len = glm::length(dir);
  if (len > 1e-5f) {
    dir /= len;
  } else {
    // The nearest point is on the origin and gives no direction, so the centre of mass is tried,
    // then straight up.
    dir = worldCenterOfMass() - origin;
    const float l2 = glm::length(dir);
    dir = l2 > 1e-5f ? dir / l2 : Vector3(0.f, 1.f, 0.f);
  }
  // Applied at the nearest point, so an off-centre hit also spins the body.
  ApplyForce(dir * (explosionForce * scale), &nearest, mode);
}

// A body outside the world reports false, while a kinematic one can report true.
bool Rigidbody::IsSleeping() const { return Live(*impl_) && impl_->inWorld && !impl_->rb->isActive(); }

void Rigidbody::WakeUp() {
  if (Dynamic(*this)) impl_->rb->activate(true);
}

void Rigidbody::Sleep() {
  if (!Dynamic(*this) || !impl_->inWorld) return;
  // Velocities are cleared before the state changes, so the body does not resume its old motion
  // when woken.
  impl_->rb->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
  impl_->rb->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
  impl_->rb->setActivationState(ISLAND_SLEEPING);
}

}  // namespace Engine
