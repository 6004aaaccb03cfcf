// Bodies in the Bullet world: settings, mass, kinematic state, poses, following moved transforms.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/internal/transform.hpp"
#include "engine/time.hpp"

namespace Engine::detail {

void PhysicsScene::ApplyDamping(BodyImpl& b, float dt) {
  const Rigidbody* o = b.owner;
  if (b.dampingDt == dt && b.builtDrag == o->settings().drag && b.builtAngularDrag == o->settings().angularDrag) return;
  b.dampingDt = dt;
  b.builtDrag = o->settings().drag;
  b.builtAngularDrag = o->settings().angularDrag;
  // The engine shrinks velocity by (1 - drag dt) per step; Bullet by (1 - d)^dt.
  auto convert = [dt](float drag) {
    if (dt <= 0.f) return 0.f;
    const float keep = std::max(0.f, 1.f - std::max(drag, 0.f) * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
  };
  b.rb->setDamping(convert(o->settings().drag), convert(o->settings().angularDrag));
}

void PhysicsScene::BodySettingsChanged(BodyImpl& b) {
  if (!b.rb) return;
  const Rigidbody* o = b.owner;
  const bool kin = o->settings().isKinematic;
  if (!o->settings().useGravity || kin) {
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(btVector3(0.f, 0.f, 0.f));
  } else {
    b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(ToBt(gravity_));
  }
  const int c = static_cast<int>(o->settings().constraints);
  b.rb->setLinearFactor(btVector3(c & 2 ? 0.f : 1.f, c & 4 ? 0.f : 1.f, c & 8 ? 0.f : 1.f));
  b.rb->setAngularFactor(btVector3(c & 16 ? 0.f : 1.f, c & 32 ? 0.f : 1.f, c & 64 ? 0.f : 1.f));
  if (c != 0) {
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() * b.rb->getLinearFactor());
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * b.rb->getAngularFactor());
  }
  ApplyDamping(b, Time::fixedDeltaTime());
  if (!kin) b.rb->activate(true);
}

void PhysicsScene::MassChanged(BodyImpl& b) {
  if (!b.rb || b.kinematicBuilt || !b.inWorld) return;
  const float m = b.owner->settings().mass;
  b.rb->setMassProps(m, b.unitInertia * m);
  b.rb->updateInertiaTensor();
  b.rb->activate(true);
}

void PhysicsScene::AddBodyToWorld(BodyImpl& b) {
  if (b.inWorld || !b.registered) return;
  btRigidBody& rb = *b.rb;
  const bool kin = b.owner->settings().isKinematic;
  if (kin) rb.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
  else rb.setMassProps(b.owner->settings().mass, b.unitInertia * b.owner->settings().mass);
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  BodySettingsChanged(b);
  if (kin) {
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.f);
  }
  // The broadphase pairs the body up while adding it, so the rules must be current.
  b.kinematicBuilt = kin;
  world_->addRigidBody(&rb);
  jointsDirty_ = true;
  // addRigidBody sets the world gravity on every body that does not opt out.
  BodySettingsChanged(b);
  b.inWorld = true;
  iterationsDirty_ = true;
}

void PhysicsScene::RemoveBodyFromWorld(BodyImpl& b) {
  if (!b.inWorld) return;
  bodiesDirty_ = jointsDirty_ = true;
  world_->removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void PhysicsScene::KinematicChanged(BodyImpl& b) {
  if (!b.inWorld) return;
  const bool toDynamic = b.kinematicBuilt && !b.owner->settings().isKinematic;
  RemoveBodyFromWorld(b);
  AddBodyToWorld(b);
  if (toDynamic) {
    b.rb->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    b.rb->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
  }
  b.hasMove = false;
}

void PhysicsScene::RefreshProxy(btCollisionObject* o) {
  if (o && o->getBroadphaseHandle()) world_->refreshBroadphaseProxy(o);
}

// --- poses ---------------------------------------------------------------------------

Pose PhysicsScene::BodyPose(const BodyImpl& b) const {
  const btTransform t = b.rb->getCenterOfMassTransform() * b.principal.inverse();
  return {FromBt(t.getOrigin()), Normalized(FromBt(t.getRotation())), b.scale};
}

void PhysicsScene::TeleportBody(BodyImpl& b, const Vector3& p, const Quaternion& q) {
  b.rb->setCenterOfMassTransform(ToBt(p, q) * b.principal);
  if (!b.kinematicBuilt) b.rb->activate(true);
  if (b.inWorld) world_->updateSingleAabb(b.rb.get());
}
void PhysicsScene::SyncBodies() {
  // In a fight most bodies' chains moved since the last step (animation
  // poses the bones between them), and each body and transform is an
  // allocation of its own: ask for the next ones ahead.
  const std::size_t count = bodies_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAheadFar < count) Prefetch(bodies_[i + kAheadFar]);
    if (i + kAheadNear < count) Prefetch(Transform::Internal::PoseFields(*bodies_[i + kAheadNear]->transform));
    BodyImpl& b = *bodies_[i];
    if (!b.inWorld) continue;
    Transform* t = b.transform;
    const std::uint64_t chain = t->chainVersion();
    if (chain != b.chain) {
      b.chain = chain;
      const int depth = Depth(t);
      if (depth != b.depth) {
        b.depth = depth;
        orderDirty_ = true;
      }
      const Pose wp = WorldPose(t);
      if (!Near(wp.s, b.scale)) {
        b.scale = wp.s;
        for (ColliderImpl* c : b.colliders) c->shapeDirty = true;
        for (ColliderImpl* c : b.triggers) c->shapeDirty = true;
        structureDirty_ = true;
      }
      const Pose cur = BodyPose(b);
      if (!Near(cur.p, wp.p) || !SameRotation(cur.q, wp.q)) TeleportBody(b, wp.p, wp.q);
    }
  }
}

void PhysicsScene::ApplyMoves() {
  for (BodyImpl* bp : moves_) {
    BodyImpl& b = *bp;
    if (!b.hasMove || !b.inWorld) continue;
    b.hasMove = false;
    if (b.kinematicBuilt) {
      // Bullet takes the velocity of a kinematic body from its move.
      b.rb->setWorldTransform(ToBt(b.movePosition, b.moveRotation) * b.principal);
      b.moved = true;
    }
  }
  // A move left pending (its body out of the world) waits for the next step.
  std::erase_if(moves_, [](const BodyImpl* b) { return !b->hasMove; });
}

}  // namespace Engine::detail
