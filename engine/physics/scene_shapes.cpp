// Shapes: which body a collider belongs to, building its Bullet shape, a body's compound.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/physics/mesh.hpp"

namespace Engine::detail {

namespace {

// The volume of the bounding box, not of the shape: a sphere of radius 1 gives 8. RebuildBodyShape
// uses it only as a relative mass weight. The minimum gives a flat shape some weight and keeps the
// total there above zero.
float Volume(const btCollisionShape* s) {
  btVector3 lo, hi;
  s->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 d = hi - lo;
  return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

}  // namespace

// Walks from the collider's own object up through its parents and takes the nearest registered
// body. An unregistered one is passed over and the search goes on upwards; null means the collider
// is static.
BodyImpl* PhysicsScene::FindBody(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->impl()->registered) return rb->impl();
  }
  return nullptr;
}

// Undoes Attach but keeps c.shape and c.object for reuse. It reads c.body and c.trigger to find
// the right list, so both must still hold their old values. A collider that is attached to nothing
// passes through unchanged.
void PhysicsScene::Detach(ColliderImpl& c) {
  ++filterEpoch_;
  if (c.body) {
    BodyImpl& b = *c.body;
    if (c.trigger) {
      // std::erase returns the number removed, so the count stays right even when c was never
      // listed, as happens when it had no shape.
      bodyTriggers_ -= static_cast<int>(std::erase(b.triggers, &c));
    } else {
      std::erase(b.colliders, &c);
      // Nothing in Bullet may keep pointing at this shape: take the body out
      // until its shape is rebuilt.
      if (b.inWorld) RemoveBodyFromWorld(b);
      // The body is switched to its own empty shape before the compound is freed, so rb never
      // holds a dangling pointer. shapeDirty then makes RebuildStructure give it a real shape
      // again.
      if (b.rb) b.rb->setCollisionShape(&b.empty);
      b.compound.reset();
      b.shapeDirty = true;
    }
  }
  if (c.object && c.objectInWorld) {
    world_->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
  }
  c.body = nullptr;
}

namespace {

// What a collider kind does in the scene: where its shape's centre is, and
// how its Bullet shape is built (at the collider's absolute lossy scale).
struct ShapeOps {
  // Given in the collider's local space; ShapePose takes it to the world.
  Vector3 (*center)(const Collider& c);
  void (*build)(ColliderImpl& c, const Vector3& scale);
};

Vector3 NoCenter(const Collider&) { return Vector3(0.f); }
// The cast is unchecked, so T must match the collider's kind; the table in OpsOf pairs them.
template <typename T>
Vector3 CenterOf(const Collider& c) {
  return static_cast<const T&>(c).center();
}

void BuildBox(ColliderImpl& c, const Vector3& s) {
  const auto& box = static_cast<const BoxCollider&>(*c.owner);
  // Bullet takes half extents. The absolute value accepts negative sizes, and the minimum gives a
  // flat box some thickness.
  const Vector3 he = glm::max(glm::abs(box.size() * s) * 0.5f, Vector3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(ToBt(he));
  // Keeps the margin well inside thin boxes: half extents (1, 0.5, 0.01) give 0.005 instead of
  // 0.04.
  shape->setMargin(std::min(0.04f, std::min({he.x, he.y, he.z}) * 0.5f));
  c.shape = std::move(shape);
}

// A sphere cannot be stretched, so the largest axis scale applies: radius 0.5 at scale (1, 3, 2)
// becomes 1.5.
void BuildSphere(ColliderImpl& c, const Vector3& s) {
  const auto& sphere = static_cast<const SphereCollider&>(*c.owner);
  c.shape = std::make_unique<btSphereShape>(std::max(std::abs(sphere.radius()) * std::max({s.x, s.y, s.z}), 1e-4f));
}

void BuildCapsule(ColliderImpl& c, const Vector3& s) {
  const auto& cap = static_cast<const CapsuleCollider&>(*c.owner);
  const int d = std::clamp(cap.direction(), 0, 2);
  float other = 0.f;
  // The radius follows the larger scale of the two axes across the capsule; the scale along it
  // affects only the height.
  for (int i = 0; i < 3; ++i)
    if (i != d) other = std::max(other, s[i]);
  const float r = std::max(std::abs(cap.radius()) * other, 1e-4f);
  // The collider's height includes both round ends, while Bullet wants only the straight part.
  // Height 2 and radius 0.5 at scale 1 give 1; a height below twice the radius gives 0, which
  // leaves a sphere.
  const float cylinder = std::max(std::abs(cap.height()) * s[d] - 2.f * r, 0.f);
  if (d == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (d == 1) c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
}

// Static or on a kinematic body the mesh itself; convex, or on a dynamic
// body, the hull of its vertices.
void BuildMesh(ColliderImpl& c, const Vector3&) {
  const auto& mc = static_cast<const MeshCollider&>(*c.owner);
  const Mesh* mesh = mc.sharedMesh();
  // Recorded before the early returns, so SyncColliders does not take a missing or empty mesh for
  // a change on each call. builtForBody lets RebuildStructure notice a mesh that gains or loses
  // its body.
  c.builtMesh = mesh;
  c.builtMeshVersion = mesh ? mesh->version() : 0;
  c.builtForBody = c.body != nullptr;
  // c.shape stays null here, and Attach then puts nothing in the world.
  if (!mesh || mesh->vertices().empty()) return;
  const auto& verts = mesh->vertices();
  // The signed scale, unlike the absolute one passed in, mirrors the vertices along a negative
  // axis.
  const Vector3 signedScale = WorldPose(mc.transform()).s;
  // The test is only whether c.body is set, so RebuildStructure must assign the body before it
  // calls BuildShape.
  if (c.builtForBody || mc.convex()) {
    if (c.builtForBody && !mc.convex() && !c.warnedConcave) {
      c.warnedConcave = true;
      Debug::LogWarning("A mesh collider on a rigid body collides as the convex hull of its mesh.", &mc);
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // false puts off the bounds update for each point; recalcLocalAabb does it once after the
    // loop.
    for (const Vector3& v : verts) hull->addPoint(ToBt(v * signedScale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    c.shape = std::move(hull);
    return;
  }
  const int count = static_cast<int>(verts.size());
  for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
    const auto& tris = mesh->GetTriangles(sub);
    // An incomplete triple at the end is ignored, and a triangle with an index outside the
    // vertices is dropped, since Bullet would read past the array.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      if (tris[i] < 0 || tris[i] >= count || tris[i + 1] < 0 || tris[i + 1] >= count || tris[i + 2] < 0 ||
          tris[i + 2] >= count)
        continue;
      c.meshIndices.insert(c.meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
    }
  }
  if (c.meshIndices.empty()) return;
  c.meshVertices.reserve(verts.size() * 3);
  for (const Vector3& v : verts) {
    const Vector3 w = v * signedScale;
    c.meshVertices.insert(c.meshVertices.end(), {w.x, w.y, w.z});
  }
  // The array keeps raw pointers into meshIndices and meshVertices. Both must be complete by now
  // and must not be resized while the shape lives.
  c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)), count,
      c.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
  c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
}

// Indexed by the enum's value, so the rows must follow the order of Collider::Kind; the assertion
// stops the build if the enum is reordered.
const ShapeOps& OpsOf(Collider::Kind kind) {
  static const ShapeOps kOps[] = {{&CenterOf<BoxCollider>, &BuildBox},
                                  {&CenterOf<SphereCollider>, &BuildSphere},
                                  {&CenterOf<CapsuleCollider>, &BuildCapsule},
                                  {&NoCenter, &BuildMesh}};
  static_assert(static_cast<int>(Collider::Kind::Box) == 0 && static_cast<int>(Collider::Kind::Sphere) == 1 &&
                static_cast<int>(Collider::Kind::Capsule) == 2 && static_cast<int>(Collider::Kind::Mesh) == 3);
  return kOps[static_cast<int>(kind)];
}

}  // namespace

// Call this only on a detached collider, because the old shape is freed. The shape goes first,
// then the array it reads, then the vectors that array points into. The result can be null for a
// mesh with nothing usable in it.
void PhysicsScene::BuildShape(ColliderImpl& c) {
  ++filterEpoch_;
  c.shape.reset();
  c.meshArray.reset();
  c.meshVertices.clear();
  c.meshIndices.clear();
  c.builtMesh = nullptr;
  c.shapeDirty = false;
  const Vector3 s = glm::abs(WorldPose(c.owner->transform()).s);
  // The scale is built into the shape; SyncColliders compares against this copy to see when a
  // rebuild is due.
  c.scale = s;
  OpsOf(c.owner->kind()).build(c, s);
  if (c.shape) {
    c.shape->setUserPointer(&c);
    c.volume = Volume(c.shape.get());
  }
}

// Gives the shape's pose in world space for a static collider, otherwise relative to its body. The
// body's scale is not divided out, so offsets are in world units: with an unrotated body at (10,
// 0, 0), a centre at (12, 1, 0) gives (2, 1, 0).
Pose PhysicsScene::ShapePose(const ColliderImpl& c) const {
  const Collider* owner = c.owner;
  const Pose wp = WorldPose(owner->transform());
  const Vector3 shapeWorld = wp.Apply(OpsOf(owner->kind()).center(*owner));
  if (!c.body) return {shapeWorld, wp.q, wp.s};
  const Pose bp = WorldPose(c.body->owner->transform());
  const Quaternion inv = glm::inverse(bp.q);
  return {inv * (shapeWorld - bp.p), glm::normalize(inv * wp.q), wp.s};
}

// Expects body, trigger and shape to be settled already. A trigger or static collider gets a
// collision object of its own; a solid one on a body only joins the body's list and waits for
// RebuildBodyShape.
void PhysicsScene::Attach(ColliderImpl& c) {
  ++filterEpoch_;
  Collider* owner = c.owner;
  const Transform* ct = owner->transform();
  c.pose = ShapePose(c);
  c.chain = ChainVersion(ct, c.body ? c.body->transform : nullptr);
  c.layer = owner->gameObject()->layer();
  WatchChain(owner->transform());
  if (!c.shape) return;
  if (c.trigger || !c.body) {
    if (!c.object) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setUserPointer(&c);
    }
    // Set again on each attach, because a reused object may have changed between static and
    // trigger.
    c.object->setUserIndex(static_cast<int>(c.trigger ? ObjectKind::Trigger : ObjectKind::Static));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setCollisionShape(c.shape.get());
    btTransform t = ToBt(c.pose.p, c.pose.q);
    // c.pose is relative to the body's transform, but Bullet moves the centre of mass frame, which
    // is that transform times principal. The inverse takes the offset out again.
    if (c.body && c.body->rb) t = c.body->rb->getCenterOfMassTransform() * c.body->principal.inverse() * t;
    c.object->setWorldTransform(t);
    c.object->forceActivationState(ISLAND_SLEEPING);
    AddObject(c);
    if (c.body) {
      c.body->triggers.push_back(&c);
      ++bodyTriggers_;
    }
  } else {
    auto& list = c.body->colliders;
    // Keeping the list sorted by sequence makes the order of compound children independent of the
    // order of attaching.
    auto at = std::lower_bound(list.begin(), list.end(), &c,
                               [](const ColliderImpl* x, const ColliderImpl* y) { return x->sequence < y->sequence; });
    list.insert(at, &c);
    // The body's current shape lacks this collider, so the body stays out until RebuildBodyShape
    // has run.
    if (c.body->inWorld) RemoveBodyFromWorld(*c.body);
    c.body->shapeDirty = true;
  }
}

// objectInWorld makes repeated calls harmless and prevents the object being added twice.
void PhysicsScene::AddObject(ColliderImpl& c) {
  if (c.objectInWorld || !c.object) return;
  world_->addCollisionObject(c.object.get());
  c.objectInWorld = true;
}

void PhysicsScene::RemoveObject(ColliderImpl& c) {
  if (!c.objectInWorld) return;
  world_->removeCollisionObject(c.object.get());
  c.objectInWorld = false;
}

// Brings colliders first and bodies second up to date, so a body that gained or lost several
// colliders is rebuilt once.
void PhysicsScene::RebuildStructure() {
  // Work in a pass may set structureDirty_ again, which causes another pass. The limit of four
  // guarantees an end; the flag can then still be set for a later call.
  for (int pass = 0; pass < 4 && structureDirty_; ++pass) {
    structureDirty_ = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
      ColliderImpl& c = *colliders_[i];
      BodyImpl* nb = FindBody(c.owner);
      const bool trig = c.owner->isTrigger();
      // A mesh is built differently with and without a body, so gaining or losing one needs a new
      // shape. Moving from one body to another does not.
      const bool forBodyChanged = c.owner->kind() == Collider::Kind::Mesh && (nb != nullptr) != c.builtForBody;
      if (c.placed && nb == c.body && trig == c.trigger && !c.shapeDirty && !forBodyChanged) continue;
      // The order matters: Detach needs the old body and trigger values, BuildMesh reads the new
      // body, and Attach needs the finished shape.
      Detach(c);
      c.body = nb;
      c.trigger = trig;
      if (c.shapeDirty || forBodyChanged || !c.shape) BuildShape(c);
      Attach(c);
      c.placed = true;
      c.transform = c.owner->transform();
      c.mesh = c.owner->kind() == Collider::Kind::Mesh;
    }
  }
  for (BodyImpl* b : bodies_) {
    if (b->shapeDirty) RebuildBodyShape(*b);
    else if (!b->inWorld) AddBodyToWorld(*b);
  }
  orderDirty_ = true;
}

// Joins the layers of the colliders that have a shape: layers 0 and 3 give 1 + 8 = 9.
void PhysicsScene::UpdateLayerBits(BodyImpl& b) {
  std::uint32_t bits = 0;
  for (const ColliderImpl* c : b.colliders)
    if (c->shape) bits |= 1u << (c->layer & 31);
  b.layerBits = bits;
}

// Makes one Bullet shape from the body's solid colliders. Bullet expects a body's origin at its
// centre of mass with the axes along the principal axes, so the children are moved into that frame
// and the rigid body is moved the opposite way, which leaves the shapes where they were in the
// world.
void PhysicsScene::RebuildBodyShape(BodyImpl& b) {
  ++filterEpoch_;
  b.shapeDirty = false;
  if (!b.registered) return;
  const bool wasIn = b.inWorld;
  // Taken before anything changes, so the body can be put back in the same place under its new
  // principal frame.
  const Pose bodyPose = wasIn ? BodyPose(b) : WorldPose(b.owner->transform());
  if (wasIn) RemoveBodyFromWorld(b);
  const btTransform oldPrincipal = b.principal;

  std::vector<ColliderImpl*>& list = b.colliders;
  std::size_t solid = 0;
  for (const ColliderImpl* c : list)
    if (c->shape) ++solid;
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &b.empty;
  btVector3 unit(1.f, 1.f, 1.f);
  btTransform principal = btTransform::getIdentity();
  const ColliderImpl* single = nullptr;
  for (const ColliderImpl* c : list)
    if (c->shape) single = c;
  // Clears indices from an earlier compound, so SyncColliders cannot move the wrong child.
  for (ColliderImpl* c : list) c->childIndex = -1;
  // A lone shape at the body's origin without rotation needs no compound and is used directly,
  // with principal left as identity.
  if (solid == 1 && Near(single->pose.p, Vector3(0.f), 1e-6f) && SameRotation(single->pose.q, Quaternion(1.f, 0.f, 0.f, 0.f))) {
    shape = single->shape.get();
    shape->calculateLocalInertia(1.f, unit);
  } else if (solid > 0) {
    // More than eight shapes get a bounding box tree; for fewer, Bullet checks each child in turn.
    compound = std::make_unique<btCompoundShape>(solid > 8);
    std::vector<btScalar> masses;
    masses.reserve(solid);
    float total = 0.f;
    for (const ColliderImpl* c : list)
      if (c->shape) total += c->volume;
    for (ColliderImpl* c : list) {
      if (!c->shape) continue;
      c->childIndex = compound->getNumChildShapes();
      compound->addChildShape(ToBt(c->pose.p, c->pose.q), c->shape.get());
      // The shares add up to 1: volumes 3 and 1 give 0.75 and 0.25. The inertia that follows is
      // therefore for unit mass.
      masses.push_back(c->volume / total);
    }
    compound->calculatePrincipalAxisTransform(masses.data(), principal, unit);
    const btTransform inv = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
    compound->recalculateLocalAabb();
    shape = compound.get();
  }
  // Keeps each component above zero, so it can be inverted. A body without shapes keeps (1, 1, 1).
  for (int i = 0; i < 3; ++i) unit[i] = std::max(unit[i], 1e-7f);
  b.unitInertia = unit;
  b.principal = principal;
  b.principalIsIdentity = principal == btTransform::getIdentity();
  // rb must take the new shape before the next line, which frees the old compound.
  b.rb->setCollisionShape(shape);
  b.compound = std::move(compound);
  b.scale = WorldPose(b.owner->transform()).s;
  b.rb->setCenterOfMassTransform(ToBt(bodyPose.p, bodyPose.q) * principal);
  UpdateLayerBits(b);
  // b.principal already holds the new frame, so the old one is passed along.
  if (!(oldPrincipal == principal)) ShiftFrames(b, oldPrincipal);
  AddBodyToWorld(b);
}
// Finds what changed since the last attach or sync. A new mesh, body or scale only sets dirty
// flags for RebuildStructure, while a layer change or a simple move is applied in place where
// possible.
void PhysicsScene::SyncColliders() {
  for (ColliderImpl* cp : colliders_) {
    ColliderImpl& c = *cp;
    if (!c.placed) continue;
    Collider* owner = c.owner;
    if (c.mesh) {
      const Mesh* m = static_cast<const MeshCollider*>(owner)->sharedMesh();
      if (m != c.builtMesh || (m && m->version() != c.builtMeshVersion)) {
        c.shapeDirty = true;
        structureDirty_ = true;
        continue;
      }
    }
    // The owner's object is read only after some object changed its layer.
    const std::uint64_t layerChanges = SceneObject::layerChanges();
    const int layer = c.layerSeenAt == layerChanges ? c.layer : owner->gameObject()->layer();
    c.layerSeenAt = layerChanges;
    if (layer != c.layer) {
      c.layer = layer;
      // A solid collider's layer is one bit among its body's, so the body's bits are joined again;
      // other colliders have a proxy of their own.
      if (c.body && !c.trigger) {
        UpdateLayerBits(*c.body);
        if (c.body->inWorld) RefreshProxy(c.body->rb.get());
      } else if (c.objectInWorld) {
        RefreshProxy(c.object.get());
      }
    }
    const Transform* ct = c.transform;
    const std::uint64_t chain = ChainVersion(ct, c.body ? c.body->transform : nullptr);
    if (chain != c.chain) {
      c.chain = chain;
      // Checked before the pose, since a pose relative to the wrong body would mean nothing.
      if (FindBody(owner) != c.body) {
        structureDirty_ = true;
        continue;
      }
      if (!Near(glm::abs(WorldPose(ct).s), c.scale)) {
        c.shapeDirty = true;
        structureDirty_ = true;
        continue;
      }
      const Pose pose = ShapePose(c);
      const bool moved = !Near(pose.p, c.pose.p) || !SameRotation(pose.q, c.pose.q);
      c.pose = pose;
      if (moved) {
        if (c.body && !c.trigger) {
          BodyImpl& b = *c.body;
          // A compound child can be moved in place, once its pose is taken into the principal
          // frame. A lone shape used directly has no child to move, so the body is marked for a
          // rebuild.
          if (b.compound && c.childIndex >= 0 && c.childIndex < b.compound->getNumChildShapes()) {
            b.compound->updateChildTransform(c.childIndex, b.principal.inverse() * ToBt(pose.p, pose.q));
            if (b.inWorld) world_->updateSingleAabb(b.rb.get());
          } else {
            b.shapeDirty = true;
            bodiesDirty_ = true;
          }
        } else if (!c.body && c.objectInWorld) {
          c.object->setWorldTransform(ToBt(c.pose.p, c.pose.q));
          world_->updateSingleAabb(c.object.get());
        }
      }
    }
  }
}

// A body's triggers are separate objects, not compound children, so Bullet does not carry them
// along. This places each one from the body's current centre of mass transform, by the same
// formula as in Attach.
void PhysicsScene::FollowTriggers() {
  for (BodyImpl* b : bodies_) {
    if (!b->rb) continue;
    for (ColliderImpl* c : b->triggers) {
      if (!c->placed || !c->objectInWorld) continue;
      c->object->setWorldTransform(b->rb->getCenterOfMassTransform() * b->principal.inverse() *
                                   ToBt(c->pose.p, c->pose.q));
      world_->updateSingleAabb(c->object.get());
    }
  }
}
// Finds the collider behind a Bullet result. childIndex counts only for a body with a compound,
// where an index out of range gives null. Without a compound at most one collider supplied the
// shape, so the first that has one is the answer.
ColliderImpl* PhysicsScene::ColliderOf(const btCollisionObject* o, int childIndex) {
  switch (KindOf(o)) {
    case ObjectKind::Body: {
      const auto* b = static_cast<const BodyImpl*>(o->getUserPointer());
      if (b->compound) {
        if (childIndex < 0 || childIndex >= b->compound->getNumChildShapes()) return nullptr;
        return ColliderOfShape(b->compound->getChildShape(childIndex));
      }
      for (ColliderImpl* c : b->colliders)
        if (c->shape) return c;
      return nullptr;
    }
    case ObjectKind::Static:
    case ObjectKind::Trigger: return static_cast<ColliderImpl*>(o->getUserPointer());
    default: return nullptr;
  }
}

}  // namespace Engine::detail
