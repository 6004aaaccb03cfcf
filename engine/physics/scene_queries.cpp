// Ray casts, sphere casts and overlap tests.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>

namespace Engine::detail {

namespace {
// Raycast, RaycastAll and SphereCast clamp maxDistance to this, so an infinite distance still
// gives a finite end point for Bullet.
constexpr float kFar = 1e6f;  // stands in for an infinite query distance
}  // namespace

// The exact filter for one collider, asked after ObjectMayHit has let the whole object through. A
// body can carry colliders on different layers, so the layer is tested again here. A null c is
// refused, which lets callers pass the result of ColliderOf straight in.
bool PhysicsScene::QueryAccepts(const ColliderImpl* c, std::int32_t mask, bool triggers) const {
  if (!c || !c->registered || !c->placed || c->owner->destroyed()) return false;
  // The unsigned cast makes the shift logical, so mask -1 accepts all 32 layers. Layer 8 with mask
  // 256 gives 256 >> 8 = 1 and passes; with mask 255 it gives 0 and is refused.
  if ((static_cast<std::uint32_t>(mask) >> (c->layer & 31) & 1u) == 0) return false;
  return triggers || !c->trigger;
}

namespace {

// The coarse filter, run on a broadphase proxy before any shape is tested. It knows the object but
// not which child shape will be hit, so a pass is not final: each addSingleResult still asks
// QueryAccepts.
bool ObjectMayHit(const btBroadphaseProxy* p, std::int32_t mask, bool triggers) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  const ObjectKind k = PhysicsScene::KindOf(o);
  if (k == ObjectKind::None) return false;
  if (k == ObjectKind::Trigger && !triggers) return false;
  return (LayerBitsOf(o) & static_cast<std::uint32_t>(mask)) != 0;
}

// For a compound Bullet puts the child's index in m_triangleIndex; for a plain mesh the same field
// is a triangle number. ColliderOf uses the value only when the body has a compound, so the second
// meaning and the -1 do no harm there.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

}  // namespace

// Finds the nearest accepted hit. dir need not have unit length: with dir (0, 0, 2) and
// maxDistance 10 the ray ends 10 units away, and a hit at fraction 0.25 reports 2.5. hit may be
// null when only the answer matters, and it is left untouched on a miss.
bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, std::int32_t mask,
                           bool triggers, RaycastHit* hit) {
  const float len = glm::length(dir);
  // Written as negated comparisons so that NaN, which compares false, is refused too.
  if (!(len > 1e-6f) || !(maxDistance > 0.f)) return false;
  const Vector3 d = dir / len;
  const float dist = std::min(maxDistance, kFar);
  struct Cb final : btCollisionWorld::ClosestRayResultCallback {
    Cb(const btVector3& f, const btVector3& t, const PhysicsScene* s, std::int32_t m, bool tr)
        : ClosestRayResultCallback(f, t), scene(s), mask(m), triggers(tr) {
      // The ray passes through triangles it meets from behind, so a mesh is hit on its front faces
      // only.
      m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return ObjectMayHit(p, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      ColliderImpl* c = PhysicsScene::ColliderOf(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
      // Returning the current closest fraction leaves the ray's length unchanged, so a refused
      // collider does not hide one behind it. A fraction of 0 is a contact at the very start of
      // the ray and does not count.
      if (!scene->QueryAccepts(c, mask, triggers) || r.m_hitFraction <= 0.f) return m_closestHitFraction;
      // Set in the same call that makes the base class store fraction, point and normal, so all
      // four describe the same hit.
      found = c;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsScene* scene;
    std::int32_t mask;
    bool triggers;
    ColliderImpl* found = nullptr;
  };
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * dist);
  Cb cb(from, to, this, mask, triggers);
  world_->rayTest(from, to, cb);
  if (!cb.found) return false;
  if (hit)
    *hit = RaycastHit(FromBt(cb.m_hitPointWorld), glm::normalize(FromBt(cb.m_hitNormalWorld)),
                      cb.m_closestHitFraction * dist, cb.found->owner);
  return true;
}

// Writes at most one entry per collider and returns how many were written. Entries stand in the
// order Bullet reports them, not by distance, and once out is full further colliders are dropped,
// even nearer ones.
int PhysicsScene::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, std::int32_t mask,
                             bool triggers, std::span<RaycastHit> out) {
  const float len = glm::length(dir);
  if (!(len > 1e-6f) || !(maxDistance > 0.f) || out.empty()) return 0;
  const Vector3 d = dir / len;
  const float dist = std::min(maxDistance, kFar);
  struct Cb final : btCollisionWorld::RayResultCallback {
    const PhysicsScene* scene;
    std::int32_t mask;
    bool triggers;
    std::span<RaycastHit> out;
    int count = 0;
    btVector3 from, to;
    float dist;
    bool needsCollision(btBroadphaseProxy* p) const override { return ObjectMayHit(p, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      ColliderImpl* c = PhysicsScene::ColliderOf(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
      // This callback never lowers m_closestHitFraction, so the ray keeps its full length and
      // objects behind a hit are still reported.
      if (!scene->QueryAccepts(c, mask, triggers) || r.m_hitFraction <= 0.f) return m_closestHitFraction;
      // Bullet may give the normal in the object's own space; the object's rotation then takes it
      // to world space.
      const btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      const RaycastHit hit(FromBt(from.lerp(to, r.m_hitFraction)), glm::normalize(FromBt(normal)),
                           r.m_hitFraction * dist, c->owner);
      // One mesh can report several triangles. Only the nearest is kept: hits at 7 and then 3 on
      // the same collider leave a single entry at 3.
      for (int i = 0; i < count; ++i) {
        if (out[static_cast<std::size_t>(i)].collider() == c->owner) {
          if (hit.distance() < out[static_cast<std::size_t>(i)].distance()) out[static_cast<std::size_t>(i)] = hit;
          return m_closestHitFraction;
        }
      }
      if (count < static_cast<int>(out.size())) out[static_cast<std::size_t>(count++)] = hit;
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
  } cb;
  cb.scene = this;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.out = out;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + d * dist);
  cb.dist = dist;
  cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  world_->rayTest(cb.from, cb.to, cb);
  return cb.count;
}

bool PhysicsScene::SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                              std::int32_t mask, bool triggers, RaycastHit& hit) {
  const float len = glm::length(dir);
  if (!(len > 1e-6f) || !(maxDistance > 0.f) || !(radius >= 0.f)) return false;
  const Vector3 d = dir / len;
  const float dist = std::min(maxDistance, kFar);
  struct Cb final : btCollisionWorld::ClosestConvexResultCallback {
    Cb(const btVector3& f, const btVector3& t, const PhysicsScene* s, std::int32_t m, bool tr)
        : ClosestConvexResultCallback(f, t), scene(s), mask(m), triggers(tr) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return ObjectMayHit(p, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      ColliderImpl* c = PhysicsScene::ColliderOf(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
      // A shape the sphere already overlaps at the start is not a hit.
      if (!scene->QueryAccepts(c, mask, triggers) || r.m_hitFraction <= 0.f) return m_closestHitFraction;
      found = c;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsScene* scene;
    std::int32_t mask;
    bool triggers;
    ColliderImpl* found = nullptr;
  };
  // SphereCast and OverlapSphere share this one sphere, so each must set the radius before its
  // query and two queries must not overlap in time. The minimum keeps a radius of 0 usable.
  querySphere_->setUnscaledRadius(std::max(radius, 1e-4f));
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * dist);
  Cb cb(from, to, this, mask, triggers);
  world_->convexSweepTest(querySphere_.get(), btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.found) return false;
  hit = RaycastHit(FromBt(cb.m_hitPointWorld), glm::normalize(FromBt(cb.m_hitNormalWorld)),
                   cb.m_closestHitFraction * dist, cb.found->owner);
  return true;
}

// Collects each touching collider once, in Bullet's order, and stops adding when out is full.
int PhysicsScene::OverlapSphere(const Vector3& center, float radius, std::int32_t mask, bool triggers,
                                std::span<Collider*> out) {
  if (out.empty() || !(radius >= 0.f)) return 0;
  struct Cb final : btCollisionWorld::ContactResultCallback {
    const PhysicsScene* scene;
    const btCollisionObject* self;
    std::int32_t mask;
    bool triggers;
    std::span<Collider*> out;
    int count = 0;
    bool needsCollision(btBroadphaseProxy* p) const override { return ObjectMayHit(p, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Bullet may pass the query object on either side of the pair, so the other side is the
      // candidate.
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
      ColliderImpl* c = PhysicsScene::ColliderOfWrapper(other);
      // Contact points can have a positive distance, which is a gap: 0.01 is refused, while 0 or
      // -0.2 counts as overlap.
      if (!scene->QueryAccepts(c, mask, triggers) || cp.getDistance() > 0.f) return 0.f;
      for (int i = 0; i < count; ++i)
        if (out[static_cast<std::size_t>(i)] == c->owner) return 0.f;
      if (count < static_cast<int>(out.size())) out[static_cast<std::size_t>(count++)] = c->owner;
      return 0.f;
    }
  } cb;
  querySphere_->setUnscaledRadius(std::max(radius, 1e-4f));
  queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  cb.scene = this;
  cb.self = queryObject_.get();
  cb.mask = mask;
  cb.triggers = triggers;
  cb.out = out;
  world_->contactTest(queryObject_.get(), cb);
  return cb.count;
}

}  // namespace Engine::detail
