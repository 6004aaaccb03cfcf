#include "engine/physics/physics_scene.hpp"

#include <algorithm>
#include <cmath>
#include <bit>
#include <limits>

#include "engine/log.hpp"
#include "engine/physics/mesh.hpp"
#include "engine/physics/physic_material.hpp"
#include "engine/time.hpp"

namespace Engine::detail {

namespace {

PhysicsScene* g_scene = nullptr;  // left alive at exit, so late teardown finds it

constexpr float kFar = 1e6f;  // stands in for an infinite query distance

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
  const Vector3 d = glm::abs(a - b);
  return d.x <= eps && d.y <= eps && d.z <= eps;
}

bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-7f; }

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// The joint frame from a primary and a secondary axis: x along the primary
// axis, z along their cross product, y completing the frame.
Quaternion AxisFrame(Vector3 primary, Vector3 secondary) {
  if (glm::length(primary) < 1e-6f) primary = {1.f, 0.f, 0.f};
  primary = glm::normalize(primary);
  Vector3 forward = glm::cross(primary, secondary);
  if (glm::length(forward) < 1e-6f) {
    secondary = std::abs(primary.y) < 0.9f ? Vector3(0.f, 1.f, 0.f) : Vector3(0.f, 0.f, 1.f);
    forward = glm::cross(primary, secondary);
  }
  forward = glm::normalize(forward);
  const Vector3 up = glm::normalize(glm::cross(forward, primary));
  return glm::normalize(glm::quat_cast(glm::mat3(primary, up, forward)));
}

float Volume(const btCollisionShape* s) {
  btVector3 lo, hi;
  s->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 d = hi - lo;
  return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const ColliderImpl* a = PhysicsScene::ColliderOfShape(s0);
  const ColliderImpl* b = PhysicsScene::ColliderOfShape(s1);
  if (!a || !b || !g_scene) return true;
  return g_scene->ShapesAllowed(a, b);
}

ColliderImpl* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  if (ColliderImpl* c = PhysicsScene::ColliderOfShape(w->getCollisionShape())) return c;
  return PhysicsScene::ColliderOf(w->getCollisionObject(), -1);
}

const PhysicMaterial* MaterialOf(const ColliderImpl* c) { return c ? c->owner->sharedMaterial() : nullptr; }

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  const ColliderImpl* a = ColliderOfWrapper(w0);
  const ColliderImpl* b = ColliderOfWrapper(w1);
  cp.m_combinedFriction = PhysicMaterial::CombinedFriction(MaterialOf(a), MaterialOf(b));
  cp.m_combinedRestitution = PhysicMaterial::CombinedBounciness(MaterialOf(a), MaterialOf(b));
  return true;
}

bool Awake(const btCollisionObject* o) {
  switch (PhysicsScene::KindOf(o)) {
    case ObjectKind::Body: return o->isActive();
    case ObjectKind::Trigger: {
      const auto* c = static_cast<const ColliderImpl*>(o->getUserPointer());
      return c->body && c->body->rb->isActive();
    }
    default: return false;
  }
}

class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!Awake(a) && !Awake(b)) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
};

class OverlapFilter final : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const PhysicsScene* s) : scene_(s) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return scene_->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const PhysicsScene* scene_;
};

std::uint32_t LayerBitsOf(const btCollisionObject* o) {
  switch (PhysicsScene::KindOf(o)) {
    case ObjectKind::Body: return static_cast<const BodyImpl*>(o->getUserPointer())->layerBits;
    case ObjectKind::Static:
    case ObjectKind::Trigger: return 1u << (static_cast<const ColliderImpl*>(o->getUserPointer())->layer & 31);
    default: return 0;
  }
}

std::uint64_t PairKey(const Collider* a, const Collider* b) {
  const auto ia = static_cast<std::uint32_t>(a->GetInstanceID());
  const auto ib = static_cast<std::uint32_t>(b->GetInstanceID());
  return ia < ib ? (std::uint64_t(ia) << 32 | ib) : (std::uint64_t(ib) << 32 | ia);
}

template <typename F>
void Send(SceneObject* obj, F&& fn) {
  if (!obj || obj->destroyed() || !obj->activeInHierarchy()) return;
  const Ref<SceneObject> alive(obj);
  for (std::size_t i = 0; alive.Get() && i < obj->components().size(); ++i) {
    Component* c = obj->components()[i].get();
    if (c->destroyed() || !c->awoken()) continue;
    try {
      fn(c);
    } catch (...) {
      Debug::LogCurrentException(c);
    }
  }
}

}  // namespace

// --- helpers --------------------------------------------------------------------

Pose WorldPose(const Transform* t) {
  if (!t) return {};
  const Pose local{t->localPosition(), t->localRotation(), t->localScale()};
  const Transform* parent = t->parent();
  if (!parent) return local;
  const Pose p = WorldPose(parent);
  return {p.Apply(local.p), glm::normalize(p.q * local.q), p.s * local.s};
}

std::uint64_t ChainHash(const Transform* from, const Transform* stop) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (const Transform* t = from; t && t != stop; t = t->parent())
    h = Mix(h ^ reinterpret_cast<std::uintptr_t>(t)) + t->version();
  return Mix(h);
}

ColliderImpl::~ColliderImpl() = default;
BodyImpl::~BodyImpl() = default;
JointImpl::~JointImpl() = default;

// --- the scene ------------------------------------------------------------------

PhysicsScene& PhysicsScene::Get() {
  if (!g_scene) g_scene = new PhysicsScene();
  return *g_scene;
}

PhysicsScene* PhysicsScene::Existing() { return g_scene; }

void PhysicsScene::Reset() {
  delete g_scene;
  g_scene = nullptr;
}

PhysicsScene::PhysicsScene() {
  std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  gContactAddedCallback = &ContactAdded;
}

PhysicsScene::~PhysicsScene() {
  // Everything should have left with its component; whatever is left is let go.
  while (!joints_.empty()) Unregister(joints_.back()->owner);
  while (!colliders_.empty()) Unregister(colliders_.back()->owner);
  while (!bodies_.empty()) Unregister(bodies_.back()->owner);
  DestroyWorld();
}

void PhysicsScene::CreateWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  world_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<OverlapFilter>(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  querySphere_ = std::make_unique<btSphereShape>(1.f);
  queryObject_ = std::make_unique<btCollisionObject>();
  queryObject_->setCollisionShape(querySphere_.get());
  iterationsDirty_ = true;
  // Room for a busy scene's contacts, so steps do not grow them.
  contacts_.reserve(1024);
  pairs_.reserve(256);
  previous_.reserve(256);
  events_.reserve(512);
  scratch_.reserve(64);
}

void PhysicsScene::DestroyWorld() {
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
  filter_.reset();
  queryObject_.reset();
  querySphere_.reset();
}

// --- registration ------------------------------------------------------------------

void PhysicsScene::Register(Rigidbody* body) {
  BodyImpl& b = *body->impl_;
  if (b.registered) return;
  if (!world_) CreateWorld();
  b.registered = true;
  b.sequence = nextSequence_++;
  if (!b.rb) {
    btRigidBody::btRigidBodyConstructionInfo info(body->mass_, nullptr, &b.empty, btVector3(1.f, 1.f, 1.f) * body->mass_);
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(static_cast<int>(ObjectKind::Body));
    b.rb->setUserPointer(&b);
  }
  const Pose p = WorldPose(body->transform());
  b.rb->setCenterOfMassTransform(ToBt(p.p, p.q) * b.principal);
  b.rb->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
  b.rb->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
  b.rb->clearForces();
  b.hash = 0;
  b.hasMove = b.moved = false;
  b.shapeDirty = true;
  b.depth = Depth(body->transform());
  bodies_.push_back(&b);
  writeOrder_.push_back(&b);
  structureDirty_ = orderDirty_ = iterationsDirty_ = true;
}

void PhysicsScene::Unregister(Rigidbody* body) {
  BodyImpl& b = *body->impl_;
  if (!b.registered) return;
  DropJointsOf(b, true);
  if (b.inWorld) RemoveBodyFromWorld(b);
  for (ColliderImpl* c : b.colliders) {
    c->body = nullptr;
    c->placed = false;
  }
  for (ColliderImpl* c : b.triggers) {
    if (c->object && c->objectInWorld) {
      world_->removeCollisionObject(c->object.get());
      c->objectInWorld = false;
    }
    c->body = nullptr;
    c->placed = false;
  }
  b.colliders.clear();
  b.triggers.clear();
  if (b.rb) b.rb->setCollisionShape(&b.empty);
  b.compound.reset();
  b.principal.setIdentity();
  std::erase(bodies_, &b);
  std::erase(writeOrder_, &b);
  b.registered = false;
  structureDirty_ = iterationsDirty_ = true;
}

void PhysicsScene::Register(Collider* collider) {
  ColliderImpl& c = *collider->impl_;
  if (c.registered) return;
  if (!world_) CreateWorld();
  c.registered = true;
  c.sequence = nextSequence_++;
  c.placed = false;
  c.layer = collider->gameObject()->layer();
  colliders_.push_back(&c);
  structureDirty_ = true;
}

void PhysicsScene::Unregister(Collider* collider) {
  ColliderImpl& c = *collider->impl_;
  if (!c.registered) return;
  Detach(c);
  c.placed = false;
  std::erase(colliders_, &c);
  c.registered = false;
  structureDirty_ = true;
}

void PhysicsScene::Register(Joint* joint) {
  JointImpl& j = *joint->impl_;
  if (j.registered) return;
  if (!world_) CreateWorld();
  j.registered = true;
  j.sequence = nextSequence_++;
  j.rebuild = j.refresh = true;
  j.holdWorld = false;
  joints_.push_back(&j);
}

void PhysicsScene::Unregister(Joint* joint) {
  JointImpl& j = *joint->impl_;
  if (!j.registered) return;
  DropConstraint(j);
  std::erase(joints_, &j);
  j.registered = false;
}

void PhysicsScene::PruneDestroyed() {
  for (std::size_t i = joints_.size(); i-- > 0;)
    if (joints_[i]->owner->destroyed()) Unregister(joints_[i]->owner);
  for (std::size_t i = colliders_.size(); i-- > 0;)
    if (colliders_[i]->owner->destroyed()) Unregister(colliders_[i]->owner);
  for (std::size_t i = bodies_.size(); i-- > 0;)
    if (bodies_[i]->owner->destroyed()) Unregister(bodies_[i]->owner);
}

// --- structure ---------------------------------------------------------------------

BodyImpl* PhysicsScene::FindBody(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->impl_->registered) return rb->impl_.get();
  }
  return nullptr;
}

void PhysicsScene::Detach(ColliderImpl& c) {
  if (c.body) {
    BodyImpl& b = *c.body;
    if (c.trigger) {
      std::erase(b.triggers, &c);
    } else {
      std::erase(b.colliders, &c);
      // Nothing in Bullet may keep pointing at this shape: take the body out
      // until its shape is rebuilt.
      if (b.inWorld) RemoveBodyFromWorld(b);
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

void PhysicsScene::BuildShape(ColliderImpl& c) {
  c.shape.reset();
  c.meshArray.reset();
  c.meshVertices.clear();
  c.meshIndices.clear();
  c.builtMesh = nullptr;
  c.shapeDirty = false;
  Collider* owner = c.owner;
  const Vector3 s = glm::abs(WorldPose(owner->transform()).s);
  c.scale = s;
  const float maxS = std::max({s.x, s.y, s.z});
  switch (owner->kind()) {
    case Collider::Kind::Box: {
      const auto* box = static_cast<const BoxCollider*>(owner);
      const Vector3 he = glm::max(glm::abs(box->size() * s) * 0.5f, Vector3(1e-4f));
      auto shape = std::make_unique<btBoxShape>(ToBt(he));
      shape->setMargin(std::min(0.04f, std::min({he.x, he.y, he.z}) * 0.5f));
      c.shape = std::move(shape);
      break;
    }
    case Collider::Kind::Sphere: {
      const auto* sphere = static_cast<const SphereCollider*>(owner);
      c.shape = std::make_unique<btSphereShape>(std::max(std::abs(sphere->radius()) * maxS, 1e-4f));
      break;
    }
    case Collider::Kind::Capsule: {
      const auto* cap = static_cast<const CapsuleCollider*>(owner);
      const int d = std::clamp(cap->direction(), 0, 2);
      float other = 0.f;
      for (int i = 0; i < 3; ++i)
        if (i != d) other = std::max(other, s[i]);
      const float r = std::max(std::abs(cap->radius()) * other, 1e-4f);
      const float cylinder = std::max(std::abs(cap->height()) * s[d] - 2.f * r, 0.f);
      if (d == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (d == 1) c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case Collider::Kind::Mesh: {
      const auto* mc = static_cast<const MeshCollider*>(owner);
      const Mesh* mesh = mc->sharedMesh();
      c.builtMesh = mesh;
      c.builtMeshVersion = mesh ? mesh->version() : 0;
      c.builtForBody = c.body != nullptr;
      if (!mesh || mesh->vertices().empty()) break;
      const auto& verts = mesh->vertices();
      const Vector3 signedScale = WorldPose(owner->transform()).s;
      if (c.builtForBody || mc->convex()) {
        if (c.builtForBody && !mc->convex() && !c.warnedConcave) {
          c.warnedConcave = true;
          Debug::LogWarning("A mesh collider on a rigid body collides as the convex hull of its mesh.", owner);
        }
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : verts) hull->addPoint(ToBt(v * signedScale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        c.shape = std::move(hull);
      } else {
        const int count = static_cast<int>(verts.size());
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
          const auto& tris = mesh->GetTriangles(sub);
          for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            if (tris[i] < 0 || tris[i] >= count || tris[i + 1] < 0 || tris[i + 1] >= count || tris[i + 2] < 0 ||
                tris[i + 2] >= count)
              continue;
            c.meshIndices.insert(c.meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
          }
        }
        if (c.meshIndices.empty()) break;
        c.meshVertices.reserve(verts.size() * 3);
        for (const Vector3& v : verts) {
          const Vector3 w = v * signedScale;
          c.meshVertices.insert(c.meshVertices.end(), {w.x, w.y, w.z});
        }
        c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)), count,
            c.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
      }
      break;
    }
  }
  if (c.shape) {
    c.shape->setUserPointer(&c);
    c.volume = Volume(c.shape.get());
  }
}

Pose PhysicsScene::ShapePose(const ColliderImpl& c) const {
  const Collider* owner = c.owner;
  const Pose wp = WorldPose(owner->transform());
  Vector3 center{0.f};
  switch (owner->kind()) {
    case Collider::Kind::Box: center = static_cast<const BoxCollider*>(owner)->center(); break;
    case Collider::Kind::Sphere: center = static_cast<const SphereCollider*>(owner)->center(); break;
    case Collider::Kind::Capsule: center = static_cast<const CapsuleCollider*>(owner)->center(); break;
    case Collider::Kind::Mesh: break;
  }
  const Vector3 shapeWorld = wp.Apply(center);
  if (!c.body) return {shapeWorld, wp.q, wp.s};
  const Pose bp = WorldPose(c.body->owner->transform());
  const Quaternion inv = glm::inverse(bp.q);
  return {inv * (shapeWorld - bp.p), glm::normalize(inv * wp.q), wp.s};
}

void PhysicsScene::Attach(ColliderImpl& c) {
  Collider* owner = c.owner;
  const Transform* ct = owner->transform();
  c.pose = ShapePose(c);
  c.hash = ChainHash(ct, c.body ? c.body->owner->transform() : nullptr);
  c.layer = owner->gameObject()->layer();
  if (!c.shape) return;
  if (c.trigger || !c.body) {
    if (!c.object) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setUserPointer(&c);
    }
    c.object->setUserIndex(static_cast<int>(c.trigger ? ObjectKind::Trigger : ObjectKind::Static));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setCollisionShape(c.shape.get());
    btTransform t = ToBt(c.pose.p, c.pose.q);
    if (c.body && c.body->rb) t = c.body->rb->getCenterOfMassTransform() * c.body->principal.inverse() * t;
    c.object->setWorldTransform(t);
    c.object->forceActivationState(ISLAND_SLEEPING);
    AddObject(c);
    if (c.body) c.body->triggers.push_back(&c);
  } else {
    auto& list = c.body->colliders;
    auto at = std::lower_bound(list.begin(), list.end(), &c,
                               [](const ColliderImpl* x, const ColliderImpl* y) { return x->sequence < y->sequence; });
    list.insert(at, &c);
    if (c.body->inWorld) RemoveBodyFromWorld(*c.body);
    c.body->shapeDirty = true;
  }
}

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

void PhysicsScene::RebuildStructure() {
  for (int pass = 0; pass < 4 && structureDirty_; ++pass) {
    structureDirty_ = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
      ColliderImpl& c = *colliders_[i];
      BodyImpl* nb = FindBody(c.owner);
      const bool trig = c.owner->isTrigger_;
      const bool forBodyChanged = c.owner->kind() == Collider::Kind::Mesh && (nb != nullptr) != c.builtForBody;
      if (c.placed && nb == c.body && trig == c.trigger && !c.shapeDirty && !forBodyChanged) continue;
      Detach(c);
      c.body = nb;
      c.trigger = trig;
      if (c.shapeDirty || forBodyChanged || !c.shape) BuildShape(c);
      Attach(c);
      c.placed = true;
    }
  }
  for (BodyImpl* b : bodies_) {
    if (b->shapeDirty) RebuildBodyShape(*b);
    else if (!b->inWorld) AddBodyToWorld(*b);
  }
  orderDirty_ = true;
}

void PhysicsScene::UpdateLayerBits(BodyImpl& b) {
  std::uint32_t bits = 0;
  for (const ColliderImpl* c : b.colliders)
    if (c->shape) bits |= 1u << (c->layer & 31);
  b.layerBits = bits;
}

void PhysicsScene::RebuildBodyShape(BodyImpl& b) {
  b.shapeDirty = false;
  if (!b.registered) return;
  const bool wasIn = b.inWorld;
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
  for (ColliderImpl* c : list) c->childIndex = -1;
  if (solid == 1 && Near(single->pose.p, Vector3(0.f), 1e-6f) && SameRotation(single->pose.q, Quaternion(1.f, 0.f, 0.f, 0.f))) {
    shape = single->shape.get();
    shape->calculateLocalInertia(1.f, unit);
  } else if (solid > 0) {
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
      masses.push_back(c->volume / total);
    }
    compound->calculatePrincipalAxisTransform(masses.data(), principal, unit);
    const btTransform inv = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
    compound->recalculateLocalAabb();
    shape = compound.get();
  }
  for (int i = 0; i < 3; ++i) unit[i] = std::max(unit[i], 1e-7f);
  b.unitInertia = unit;
  b.principal = principal;
  b.rb->setCollisionShape(shape);
  b.compound = std::move(compound);
  b.scale = WorldPose(b.owner->transform()).s;
  b.rb->setCenterOfMassTransform(ToBt(bodyPose.p, bodyPose.q) * principal);
  UpdateLayerBits(b);
  if (!(oldPrincipal == principal)) ShiftFrames(b, oldPrincipal);
  AddBodyToWorld(b);
}

void PhysicsScene::ShiftFrames(BodyImpl& b, const btTransform& oldPrincipal) {
  const btTransform shift = b.principal.inverse() * oldPrincipal;
  for (JointImpl* j : joints_) {
    if (!j->constraint) continue;
    btTransform fa = j->constraint->getFrameOffsetA(), fb = j->constraint->getFrameOffsetB();
    bool changed = false;
    if (j->builtBody == &b) {
      fb = shift * fb;
      changed = true;
    }
    if (j->builtConnected == &b) {
      fa = shift * fa;
      changed = true;
    }
    if (changed) j->constraint->setFrames(fa, fb);
  }
}

void PhysicsScene::ApplyDamping(BodyImpl& b, float dt) {
  const Rigidbody* o = b.owner;
  if (b.dampingDt == dt && b.builtDrag == o->drag_ && b.builtAngularDrag == o->angularDrag_) return;
  b.dampingDt = dt;
  b.builtDrag = o->drag_;
  b.builtAngularDrag = o->angularDrag_;
  // The engine shrinks velocity by (1 - drag dt) per step; Bullet by (1 - d)^dt.
  auto convert = [dt](float drag) {
    if (dt <= 0.f) return 0.f;
    const float keep = std::max(0.f, 1.f - std::max(drag, 0.f) * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
  };
  b.rb->setDamping(convert(o->drag_), convert(o->angularDrag_));
}

void PhysicsScene::BodySettingsChanged(BodyImpl& b) {
  if (!b.rb) return;
  const Rigidbody* o = b.owner;
  const bool kin = o->isKinematic_;
  if (!o->useGravity_ || kin) {
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(btVector3(0.f, 0.f, 0.f));
  } else {
    b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(ToBt(gravity_));
  }
  const int c = static_cast<int>(o->constraints_);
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
  const float m = b.owner->mass_;
  b.rb->setMassProps(m, b.unitInertia * m);
  b.rb->updateInertiaTensor();
  b.rb->activate(true);
}

void PhysicsScene::AddBodyToWorld(BodyImpl& b) {
  if (b.inWorld || !b.registered) return;
  btRigidBody& rb = *b.rb;
  const bool kin = b.owner->isKinematic_;
  if (kin) rb.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
  else rb.setMassProps(b.owner->mass_, b.unitInertia * b.owner->mass_);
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
  // addRigidBody sets the world gravity on every body that does not opt out.
  BodySettingsChanged(b);
  b.inWorld = true;
  iterationsDirty_ = true;
}

void PhysicsScene::RemoveBodyFromWorld(BodyImpl& b) {
  if (!b.inWorld) return;
  world_->removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void PhysicsScene::KinematicChanged(BodyImpl& b) {
  if (!b.inWorld) return;
  const bool toDynamic = b.kinematicBuilt && !b.owner->isKinematic_;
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
  return {FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())), b.scale};
}

void PhysicsScene::TeleportBody(BodyImpl& b, const Vector3& p, const Quaternion& q) {
  b.rb->setCenterOfMassTransform(ToBt(p, q) * b.principal);
  if (!b.kinematicBuilt) b.rb->activate(true);
  if (b.inWorld) world_->updateSingleAabb(b.rb.get());
}

// --- sync ------------------------------------------------------------------------------

void PhysicsScene::SyncStructure() {
  if (!world_) CreateWorld();
  PruneDestroyed();
  if (structureDirty_) RebuildStructure();
}

void PhysicsScene::SyncBodies(bool step) {
  for (BodyImpl* bp : bodies_) {
    BodyImpl& b = *bp;
    if (!b.inWorld) continue;
    Transform* t = b.owner->transform();
    const std::uint64_t h = ChainHash(t, nullptr);
    if (h != b.hash) {
      b.hash = h;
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
    if (step && b.hasMove) {
      b.hasMove = false;
      if (b.kinematicBuilt) {
        // Bullet takes the velocity of a kinematic body from its move.
        b.rb->setWorldTransform(ToBt(b.movePosition, b.moveRotation) * b.principal);
        b.moved = true;
      }
    }
  }
}

void PhysicsScene::SyncColliders() {
  for (ColliderImpl* cp : colliders_) {
    ColliderImpl& c = *cp;
    if (!c.placed) continue;
    Collider* owner = c.owner;
    if (owner->kind() == Collider::Kind::Mesh) {
      const Mesh* m = static_cast<const MeshCollider*>(owner)->sharedMesh();
      if (m != c.builtMesh || (m && m->version() != c.builtMeshVersion)) {
        c.shapeDirty = true;
        structureDirty_ = true;
        continue;
      }
    }
    const int layer = owner->gameObject()->layer();
    if (layer != c.layer) {
      c.layer = layer;
      if (c.body && !c.trigger) {
        UpdateLayerBits(*c.body);
        if (c.body->inWorld) RefreshProxy(c.body->rb.get());
      } else if (c.objectInWorld) {
        RefreshProxy(c.object.get());
      }
    }
    const Transform* ct = owner->transform();
    const std::uint64_t h = ChainHash(ct, c.body ? c.body->owner->transform() : nullptr);
    if (h != c.hash) {
      c.hash = h;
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
          if (b.compound && c.childIndex >= 0 && c.childIndex < b.compound->getNumChildShapes()) {
            b.compound->updateChildTransform(c.childIndex, b.principal.inverse() * ToBt(pose.p, pose.q));
            if (b.inWorld) world_->updateSingleAabb(b.rb.get());
          } else {
            b.shapeDirty = true;
          }
        } else if (!c.body && c.objectInWorld) {
          c.object->setWorldTransform(ToBt(c.pose.p, c.pose.q));
          world_->updateSingleAabb(c.object.get());
        }
      }
    }
    if (c.trigger && c.body && c.objectInWorld && c.body->rb) {
      c.object->setWorldTransform(c.body->rb->getCenterOfMassTransform() * c.body->principal.inverse() *
                                  ToBt(c.pose.p, c.pose.q));
      world_->updateSingleAabb(c.object.get());
    }
  }
}

void PhysicsScene::Sync(bool step) {
  SyncStructure();
  SyncBodies(step);
  SyncColliders();
  if (structureDirty_) RebuildStructure();
  for (BodyImpl* b : bodies_) {
    if (b->shapeDirty) RebuildBodyShape(*b);
    else if (!b->inWorld) AddBodyToWorld(*b);
  }
  if (orderDirty_) {
    orderDirty_ = false;
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyImpl* a, const BodyImpl* b) {
      if (a->depth != b->depth) return a->depth < b->depth;
      return a->sequence < b->sequence;
    });
  }
  SyncJoints();
  if (iterationsDirty_) {
    iterationsDirty_ = false;
    int n = 1;
    for (const BodyImpl* b : bodies_)
      if (b->inWorld && !b->kinematicBuilt) n = std::max(n, b->owner->solverIterations_);
    world_->getSolverInfo().m_numIterations = n;
  }
  // Between steps the broadphase still has the boxes from before the last
  // integration; queries need the current ones (a step recomputes them anyway).
  if (aabbsStale_ && !step) {
    aabbsStale_ = false;
    world_->updateAabbs();
  }
  const std::uint64_t changes = PhysicMaterial::changeCount() + materialSwaps_;
  if (changes != materialChanges_) {
    materialChanges_ = changes;
    RefreshMaterials();
  }
}

void PhysicsScene::RefreshMaterials() {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      btManifoldPoint& pt = m->getContactPoint(k);
      const ColliderImpl* a = ColliderOf(m->getBody0(), pt.m_index0);
      const ColliderImpl* b = ColliderOf(m->getBody1(), pt.m_index1);
      pt.m_combinedFriction = PhysicMaterial::CombinedFriction(MaterialOf(a), MaterialOf(b));
      pt.m_combinedRestitution = PhysicMaterial::CombinedBounciness(MaterialOf(a), MaterialOf(b));
    }
  }
}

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

// --- pair rules --------------------------------------------------------------------------

bool PhysicsScene::ShapesAllowed(const ColliderImpl* a, const ColliderImpl* b) const {
  if (!LayersCollide(a->layer, b->layer)) return false;
  if (ignored_.empty()) return true;
  return !ignored_.contains(PairKey(a->owner, b->owner));
}

bool PhysicsScene::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  const ObjectKind ka = KindOf(a), kb = KindOf(b);
  if (ka == ObjectKind::None || kb == ObjectKind::None) return true;
  const BodyImpl* ba = ka == ObjectKind::Body ? static_cast<const BodyImpl*>(a->getUserPointer())
                                              : static_cast<const ColliderImpl*>(a->getUserPointer())->body;
  const BodyImpl* bb = kb == ObjectKind::Body ? static_cast<const BodyImpl*>(b->getUserPointer())
                                              : static_cast<const ColliderImpl*>(b->getUserPointer())->body;
  if (ba && ba == bb) return false;
  const bool ta = ka == ObjectKind::Trigger, tb = kb == ObjectKind::Trigger;
  if (!ta && !tb) {
    const bool da = ka == ObjectKind::Body && !ba->kinematicBuilt;
    const bool db = kb == ObjectKind::Body && !bb->kinematicBuilt;
    if (!da && !db) return false;
  } else if (!ba && !bb) {
    return false;
  }
  const std::uint32_t la = LayerBitsOf(a), lb = LayerBitsOf(b);
  bool layers = false;
  for (std::uint32_t bits = la; bits && !layers; bits &= bits - 1)
    layers = (matrix_[std::countr_zero(bits)] & lb) != 0;
  if (!layers) return false;
  if (ignored_.empty()) return true;
  // Allowed unless every pair of shapes is ignored or filtered.
  auto each = [](const btCollisionObject* o, auto&& fn) {
    if (KindOf(o) == ObjectKind::Body) {
      for (const ColliderImpl* c : static_cast<const BodyImpl*>(o->getUserPointer())->colliders)
        if (c->shape && fn(c)) return true;
      return false;
    }
    return fn(static_cast<const ColliderImpl*>(o->getUserPointer()));
  };
  return each(a, [&](const ColliderImpl* ca) { return each(b, [&](const ColliderImpl* cb) { return ShapesAllowed(ca, cb); }); });
}

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  if (!world_) return;
  for (BodyImpl* body : bodies_)
    if (body->inWorld) RefreshProxy(body->rb.get());
  for (ColliderImpl* c : colliders_)
    if (c->objectInWorld) RefreshProxy(c->object.get());
}

btCollisionObject* PhysicsScene::ObjectOf(const ColliderImpl& c) const {
  if (c.objectInWorld) return c.object.get();
  if (c.body && c.body->inWorld && !c.trigger) return c.body->rb.get();
  return nullptr;
}

void PhysicsScene::SetIgnore(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  const std::uint64_t key = PairKey(a, b);
  ColliderImpl& ca = *a->impl_;
  ColliderImpl& cb = *b->impl_;
  if (ignore) {
    if (!ignored_.insert(key).second) return;
    ca.ignorePartners.push_back(b->GetInstanceID());
    cb.ignorePartners.push_back(a->GetInstanceID());
  } else {
    if (ignored_.erase(key) == 0) return;
    if (auto it = std::find(ca.ignorePartners.begin(), ca.ignorePartners.end(), b->GetInstanceID());
        it != ca.ignorePartners.end())
      ca.ignorePartners.erase(it);
    if (auto it = std::find(cb.ignorePartners.begin(), cb.ignorePartners.end(), a->GetInstanceID());
        it != cb.ignorePartners.end())
      cb.ignorePartners.erase(it);
  }
  if (!world_) return;
  btCollisionObject* oa = ObjectOf(ca);
  btCollisionObject* ob = ObjectOf(cb);
  if (!oa || !ob || oa == ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
  btOverlappingPairCache* cache = world_->getPairCache();
  if (ignore) {
    if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle())) {
      if (!PairAllowed(oa, ob)) cache->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), dispatcher_.get());
      else cache->cleanOverlappingPair(*pair, dispatcher_.get());
    }
  } else {
    // Pair the two again if their boxes touch; their other contacts go on.
    btBroadphaseProxy* pa = oa->getBroadphaseHandle();
    btBroadphaseProxy* pb = ob->getBroadphaseHandle();
    if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
      if (btBroadphasePair* pair = cache->findPair(pa, pb)) cache->cleanOverlappingPair(*pair, dispatcher_.get());
      else cache->addOverlappingPair(pa, pb);
    }
  }
}

bool PhysicsScene::Ignored(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return ignored_.contains(PairKey(a, b));
}

void PhysicsScene::ForgetIgnores(ColliderImpl& c) {
  const auto self = static_cast<std::uint32_t>(c.owner->GetInstanceID());
  for (int partner : c.ignorePartners) {
    const auto p = static_cast<std::uint32_t>(partner);
    ignored_.erase(self < p ? (std::uint64_t(self) << 32 | p) : (std::uint64_t(p) << 32 | self));
  }
  c.ignorePartners.clear();
}

void PhysicsScene::SetGravity(const Vector3& g) {
  gravity_ = g;
  if (!world_) return;
  world_->setGravity(ToBt(g));
  for (BodyImpl* b : bodies_)
    if (b->inWorld) BodySettingsChanged(*b);
}

// --- joints ----------------------------------------------------------------------------

void PhysicsScene::DropConstraint(JointImpl& j) {
  if (!j.constraint) return;
  if (world_) world_->removeConstraint(j.constraint.get());
  if (j.builtBody && j.builtBody->rb) j.builtBody->rb->activate(true);
  if (j.builtConnected && j.builtConnected->rb) j.builtConnected->rb->activate(true);
  j.constraint.reset();
  j.builtBody = j.builtConnected = nullptr;
}

void PhysicsScene::DropJointsOf(BodyImpl& b, bool bodyLeaving) {
  for (JointImpl* j : joints_) {
    if (!j->constraint) continue;
    if (j->builtConnected == &b) {
      if (bodyLeaving && b.rb) {
        j->worldFrame = b.rb->getCenterOfMassTransform() * j->constraint->getFrameOffsetA();
        j->holdWorld = true;
      }
      DropConstraint(*j);
      j->rebuild = true;
    } else if (j->builtBody == &b) {
      DropConstraint(*j);
      j->rebuild = true;
    }
  }
}

void PhysicsScene::SyncJoints() {
  for (JointImpl* jp : joints_) {
    JointImpl& j = *jp;
    if (j.broken) continue;
    Joint* joint = j.owner;
    Rigidbody* ownBody = j.ownBody.Get();
    if (!ownBody || ownBody->gameObject() != joint->gameObject()) {
      ownBody = joint->gameObject()->GetComponent<Rigidbody>();
      j.ownBody = ownBody;
    }
    BodyImpl* own = ownBody && ownBody->impl_->inWorld ? ownBody->impl_.get() : nullptr;
    if (!own) {
      DropConstraint(j);
      j.rebuild = true;
      continue;
    }
    Rigidbody* cb = joint->connectedBody_.Get();
    BodyImpl* conn = cb && cb->impl_->inWorld && cb != ownBody ? cb->impl_.get() : nullptr;
    const bool set = joint->connectedBody_.IsSet();
    if (set && !conn) {
      if (!j.holdWorld) {
        // Never joined (or already gone): hold where the joint's anchor is now.
        j.holdWorld = true;
        const Pose bp = BodyPose(*own);
        j.worldFrame = ToBt(bp.Apply(joint->anchor_), bp.q);
        j.rebuild = true;
      }
    } else if (j.holdWorld) {
      j.holdWorld = false;
      j.rebuild = true;
    }
    if (j.constraint && (j.builtBody != own || j.builtConnected != conn)) j.rebuild = true;
    if (j.rebuild) {
      DropConstraint(j);
      BuildJoint(j, *own, conn);
      j.rebuild = false;
      j.refresh = true;
    }
    if (j.refresh) {
      j.refresh = false;
      RefreshJoint(j);
    }
  }
}

void PhysicsScene::BuildJoint(JointImpl& j, BodyImpl& own, BodyImpl* conn) {
  Joint* joint = j.owner;
  const Pose bp = BodyPose(own);
  const Vector3 anchorWorld = bp.Apply(joint->anchor_);
  Quaternion frame{1.f, 0.f, 0.f, 0.f};
  if (joint->kind() == Joint::Kind::Configurable) {
    const auto* cj = static_cast<const ConfigurableJoint*>(joint);
    const Quaternion basis = AxisFrame(joint->axis_, cj->secondaryAxis_);
    frame = cj->configuredInWorldSpace_ ? basis : glm::normalize(bp.q * basis);
  } else {
    frame = glm::normalize(bp.q * AxisFrame(joint->axis_, Vector3(0.f, 1.f, 0.f)));
  }
  btTransform worldA;
  if (j.holdWorld) {
    worldA = j.worldFrame;
    if (joint->autoConfigureConnectedAnchor_) joint->connectedAnchor_ = FromBt(worldA.getOrigin());
  } else {
    Vector3 connectedWorld;
    if (joint->autoConfigureConnectedAnchor_) {
      connectedWorld = anchorWorld;
      if (conn) {
        const Pose cp = BodyPose(*conn);
        const Vector3 local = glm::inverse(cp.q) * (anchorWorld - cp.p);
        joint->connectedAnchor_ = {cp.s.x != 0.f ? local.x / cp.s.x : 0.f, cp.s.y != 0.f ? local.y / cp.s.y : 0.f,
                                   cp.s.z != 0.f ? local.z / cp.s.z : 0.f};
      } else {
        joint->connectedAnchor_ = anchorWorld;
      }
    } else {
      connectedWorld = conn ? BodyPose(*conn).Apply(joint->connectedAnchor_) : joint->connectedAnchor_;
    }
    worldA = ToBt(connectedWorld, frame);
  }
  const btTransform frameInB = own.rb->getCenterOfMassTransform().inverse() * ToBt(anchorWorld, frame);
  btRigidBody& rbA = conn ? *conn->rb : btTypedConstraint::getFixedBody();
  const btTransform frameInA = conn ? conn->rb->getCenterOfMassTransform().inverse() * worldA : worldA;
  j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, *own.rb, frameInA, frameInB, RO_XYZ);
  j.constraint->setJointFeedback(&j.feedback);
  j.constraint->enableFeedback(j.wantsFeedback || std::isfinite(joint->breakForce_) || std::isfinite(joint->breakTorque_));
  for (int i = 0; i < 6; ++i) j.constraint->setLimit(i, 1.f, -1.f);
  j.feedback = btJointFeedback();
  world_->addConstraint(j.constraint.get(), !joint->enableCollision_);
  j.builtBody = &own;
  j.builtConnected = conn;
  own.rb->activate(true);
  if (conn) conn->rb->activate(true);
  for (bool& e : j.explicitRow) e = false;
}

void PhysicsScene::RefreshJoint(JointImpl& j) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  const Joint* joint = j.owner;
  switch (joint->kind()) {
    case Joint::Kind::Fixed:
      for (int i = 0; i < 6; ++i) c.setLimit(i, 0.f, 0.f);
      break;
    case Joint::Kind::Spring:
      for (int i = 0; i < 6; ++i) c.setLimit(i, 1.f, -1.f);
      break;
    case Joint::Kind::Configurable: {
      const auto* cj = static_cast<const ConfigurableJoint*>(joint);
      const ConfigurableJointMotion linear[3] = {cj->xMotion_, cj->yMotion_, cj->zMotion_};
      const float reach = std::abs(cj->linearLimit_.limit);
      for (int i = 0; i < 3; ++i) {
        switch (linear[i]) {
          case ConfigurableJointMotion::Locked: c.setLimit(i, 0.f, 0.f); break;
          case ConfigurableJointMotion::Limited: c.setLimit(i, -reach, reach); break;
          case ConfigurableJointMotion::Free: c.setLimit(i, 1.f, -1.f); break;
        }
      }
      constexpr float toRad = 3.14159265f / 180.f;
      // Bullet measures these angles with the opposite sign.
      const float lows[3] = {-cj->highAngularXLimit_.limit * toRad, -std::abs(cj->angularYLimit_.limit) * toRad,
                             -std::abs(cj->angularZLimit_.limit) * toRad};
      const float highs[3] = {-cj->lowAngularXLimit_.limit * toRad, std::abs(cj->angularYLimit_.limit) * toRad,
                              std::abs(cj->angularZLimit_.limit) * toRad};
      const ConfigurableJointMotion angular[3] = {cj->angularXMotion_, cj->angularYMotion_, cj->angularZMotion_};
      for (int i = 0; i < 3; ++i) {
        switch (angular[i]) {
          case ConfigurableJointMotion::Locked: c.setLimit(3 + i, 0.f, 0.f); break;
          case ConfigurableJointMotion::Limited:
            c.setLimit(3 + i, std::min(lows[i], highs[i]), std::max(lows[i], highs[i]));
            break;
          case ConfigurableJointMotion::Free: c.setLimit(3 + i, 1.f, -1.f); break;
        }
      }
      break;
    }
  }
  // Firm limits: correct most of a limit's error each step.
  for (int i = 0; i < 6; ++i) c.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
  if (j.builtBody) j.builtBody->rb->activate(true);
}

// A spring-damper on one row of the joint. Stiff rows are solved as soft
// constraints (implicit, stable at any stiffness); soft ones as forces.
void PhysicsScene::DriveRow(JointImpl& j, int row, float spring, float damper, float maxForce, bool acceleration,
                            float error, float dt, const btVector3* linearAxis) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  btRigidBody& rbA = c.getRigidBodyA();
  btRigidBody& rbB = c.getRigidBodyB();
  const bool angular = row >= 3;
  btVector3 axis, rA(0.f, 0.f, 0.f), rB(0.f, 0.f, 0.f);
  float inv = 0.f;
  if (angular) {
    axis = c.getAxis(row - 3);
    inv = axis.dot(rbA.getInvInertiaTensorWorld() * axis) + axis.dot(rbB.getInvInertiaTensorWorld() * axis);
  } else {
    axis = linearAxis ? *linearAxis : c.getCalculatedTransformA().getBasis().getColumn(row);
    rA = c.getCalculatedTransformA().getOrigin() - rbA.getCenterOfMassPosition();
    rB = c.getCalculatedTransformB().getOrigin() - rbB.getCenterOfMassPosition();
    const btVector3 ca = rA.cross(axis), cb = rB.cross(axis);
    inv = rbA.getInvMass() + rbB.getInvMass() + ca.dot(rbA.getInvInertiaTensorWorld() * ca) +
          cb.dot(rbB.getInvInertiaTensorWorld() * cb);
  }
  if (inv <= 0.f || dt <= 0.f) {
    c.enableMotor(row, false);
    return;
  }
  const float mass = 1.f / inv;
  if (acceleration) {
    spring *= mass;
    damper *= mass;
  }
  spring = std::max(spring, 0.f);
  damper = std::max(damper, 0.f);
  if (spring <= 0.f && damper <= 0.f) {
    c.enableMotor(row, false);
    return;
  }
  const float soft = dt * spring + damper;
  // Bullet's solver takes the softness in units of the row's mass, and only
  // converges below 1.
  const float cfm = mass / (dt * soft);
  if (cfm < 0.8f) {
    c.enableMotor(row, true);
    c.setMaxMotorForce(row, std::max(maxForce, 0.f));
    c.setParam(BT_CONSTRAINT_CFM, cfm, row);
    // Linear rows move against the target velocity, angular rows with it.
    c.setTargetVelocity(row, angular ? -spring * error / soft : spring * error / soft);
    j.explicitRow[row] = false;
    return;
  }
  c.enableMotor(row, false);
  j.explicitRow[row] = true;
  float force;
  if (angular) {
    // The row's angle runs against the rotation about the axis.
    const float rate = (rbB.getAngularVelocity() - rbA.getAngularVelocity()).dot(axis);
    force = spring * error - damper * rate;
  } else {
    const float rate = (rbB.getVelocityInLocalPoint(rB) - rbA.getVelocityInLocalPoint(rA)).dot(axis);
    force = -spring * error - damper * rate;
  }
  force = std::clamp(force, -std::max(maxForce, 0.f), std::max(maxForce, 0.f));
  const btVector3 impulse = axis * (force * dt);
  if (angular) {
    rbB.applyTorqueImpulse(impulse);
    rbA.applyTorqueImpulse(-impulse);
  } else {
    rbB.applyImpulse(impulse, rB);
    rbA.applyImpulse(-impulse, rA);
  }
}

void PhysicsScene::DriveJoint(JointImpl& j, float dt) {
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  const Joint* joint = j.owner;
  if (joint->kind() == Joint::Kind::Spring) {
    const auto* sj = static_cast<const SpringJoint*>(joint);
    c.calculateTransforms();
    const btTransform& ta = c.getCalculatedTransformA();
    const btVector3 d = c.getCalculatedTransformB().getOrigin() - ta.getOrigin();
    const float length = d.length();
    const float lo = std::max(sj->minDistance_, 0.f);
    const float hi = std::max(sj->maxDistance_, lo);
    const float target = std::clamp(length, lo, hi);
    if (sj->spring_ <= 0.f && sj->damper_ <= 0.f) {
      c.enableMotor(0, false);
      return;
    }
    btVector3 x = ta.getBasis().getColumn(0);
    float error = 0.f;
    if (length > 1e-6f) {
      // Point the row along the line between the anchors (the step recomputes
      // the joint's transforms from the new frame).
      x = d / length;
      btVector3 y, z;
      btPlaneSpace1(x, y, z);
      const btMatrix3x3 world(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
      c.getFrameOffsetA().setBasis(c.getRigidBodyA().getCenterOfMassTransform().getBasis().transpose() * world);
      error = length - target;
    } else if (target > 0.f) {
      error = -target;
    }
    DriveRow(j, 0, sj->spring_, sj->damper_, std::numeric_limits<float>::max(), false, error, dt, &x);
    return;
  }
  if (joint->kind() != Joint::Kind::Configurable) return;
  const auto* cj = static_cast<const ConfigurableJoint*>(joint);
  const bool slerp = cj->rotationDriveMode_ == RotationDriveMode::Slerp;
  const JointDrive* drives[3] = {slerp ? &cj->slerpDrive_ : &cj->angularXDrive_,
                                 slerp ? &cj->slerpDrive_ : &cj->angularYZDrive_,
                                 slerp ? &cj->slerpDrive_ : &cj->angularYZDrive_};
  bool any = false;
  for (const JointDrive* d : drives) any = any || d->positionSpring > 0.f || d->positionDamper > 0.f;
  if (!any) {
    for (int i = 3; i < 6; ++i) c.enableMotor(i, false);
    return;
  }
  c.calculateTransforms();
  // The drives turn the body so that its rotation relative to the start is
  // the inverse of the target rotation, in joint axes.
  btVector3 goal;
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(glm::inverse(cj->targetRotation_))), goal);
  for (int i = 0; i < 3; ++i) {
    const JointDrive& d = *drives[i];
    const float error = btNormalizeAngle(c.getAngle(i) - goal[i]);
    DriveRow(j, 3 + i, d.positionSpring, d.positionDamper, d.maximumForce, d.useAcceleration, error, dt);
  }
}

// --- the step ------------------------------------------------------------------------------

void PhysicsScene::Step(float dt) {
  if (dt <= 0.f) return;
  Sync(true);
  for (JointImpl* j : joints_)
    if (j->constraint && !j->broken) DriveJoint(*j, dt);
  for (BodyImpl* b : bodies_) {
    if (!b->inWorld) continue;
    ApplyDamping(*b, dt);
    b->preVelocity = FromBt(b->rb->getLinearVelocity());
  }
  world_->stepSimulation(dt, 0, dt);
  aabbsStale_ = true;
  WriteBack();
  DetectBreaks(dt);
  CollectContacts();
  // Breaks first, then contacts.
  for (const Break& br : breaks_) {
    Joint* joint = br.joint.Get();
    if (!joint) continue;
    const float force = br.force;
    Send(joint->gameObject(), [force](Component* c) { c->OnJointBreak(force); });
    if (!joint->destroyed()) Engine::Destroy(joint);
  }
  DispatchContacts();
}

void PhysicsScene::WriteBack() {
  for (BodyImpl* bp : writeOrder_) {
    BodyImpl& b = *bp;
    if (!b.inWorld) continue;
    if (b.kinematicBuilt) {
      if (!b.moved) continue;
      b.moved = false;
    } else {
      btVector3 w = b.rb->getAngularVelocity();
      const float limit = std::max(b.owner->maxAngularVelocity_, 0.f);
      const float w2 = w.length2();
      if (w2 > limit * limit) b.rb->setAngularVelocity(w * (limit / std::sqrt(w2)));
      if (!b.rb->isActive()) continue;
    }
    const btTransform t = b.rb->getCenterOfMassTransform() * b.principal.inverse();
    const Vector3 p = FromBt(t.getOrigin());
    const Quaternion q = glm::normalize(FromBt(t.getRotation()));
    Transform* tr = b.owner->transform();
    if (const Transform* parent = tr->parent()) {
      const Pose pp = WorldPose(parent);
      const Quaternion inv = glm::inverse(pp.q);
      const Vector3 local = inv * (p - pp.p);
      tr->SetLocalPosition({pp.s.x != 0.f ? local.x / pp.s.x : 0.f, pp.s.y != 0.f ? local.y / pp.s.y : 0.f,
                            pp.s.z != 0.f ? local.z / pp.s.z : 0.f});
      tr->SetLocalRotation(glm::normalize(inv * q));
    } else {
      tr->SetLocalPosition(p);
      tr->SetLocalRotation(q);
    }
    b.hash = ChainHash(tr, nullptr);
  }
}

void PhysicsScene::DetectBreaks(float) {
  breaks_.clear();
  for (JointImpl* jp : joints_) {
    JointImpl& j = *jp;
    if (!j.constraint || j.broken) continue;
    const Joint* jo = j.owner;
    const bool breakable = std::isfinite(jo->breakForce_) || std::isfinite(jo->breakTorque_);
    // Only joints that can break (or were asked) pay for measuring.
    const bool measure = breakable || j.wantsFeedback;
    if (j.constraint->needsFeedback() != measure) {
      j.constraint->enableFeedback(measure);
      j.feedback = btJointFeedback();
      continue;
    }
    if (!measure) continue;
    const btJointFeedback& fb = j.feedback;
    const btRigidBody& rbB = j.constraint->getRigidBodyB();
    const btVector3 anchor = (rbB.getCenterOfMassTransform() * j.constraint->getFrameOffsetB()).getOrigin();
    const btVector3 torque =
        fb.m_appliedTorqueBodyB - (anchor - rbB.getCenterOfMassPosition()).cross(fb.m_appliedForceBodyB);
    j.force = FromBt(fb.m_appliedForceBodyB);
    j.torque = FromBt(torque);
    const float f = fb.m_appliedForceBodyB.length();
    const float t = torque.length();
    const Joint* joint = j.owner;
    if (f > joint->breakForce_ || t > joint->breakTorque_) {
      j.broken = true;
      DropConstraint(j);
      breaks_.push_back({Ref<Joint>(j.owner), f > joint->breakForce_ ? f : t});
    }
  }
}

void PhysicsScene::CollectContacts() {
  contacts_.clear();
  const int n = dispatcher_->getNumManifolds();
  int order = 0;
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (KindOf(o0) == ObjectKind::None || KindOf(o1) == ObjectKind::None) continue;
    const bool trigger = KindOf(o0) == ObjectKind::Trigger || KindOf(o1) == ObjectKind::Trigger;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (trigger && pt.getDistance() > 0.f) continue;
      ColliderImpl* c0 = ColliderOf(o0, pt.m_index0);
      ColliderImpl* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool first = c0->owner->GetInstanceID() < c1->owner->GetInstanceID();
      ContactRec r;
      r.key = PairKey(c0->owner, c1->owner);
      r.order = order++;
      r.a = first ? c0 : c1;
      r.b = first ? c1 : c0;
      r.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 to body 0.
      r.normal = first ? FromBt(pt.m_normalWorldOnB) : -FromBt(pt.m_normalWorldOnB);
      r.separation = pt.getDistance();
      r.impulse = pt.getAppliedImpulse();
      r.trigger = trigger;
      contacts_.push_back(r);
    }
  }
  std::sort(contacts_.begin(), contacts_.end(), [](const ContactRec& x, const ContactRec& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  pairs_.clear();
  for (int i = 0; i < static_cast<int>(contacts_.size());) {
    const ContactRec& r = contacts_[static_cast<std::size_t>(i)];
    int j = i + 1;
    while (j < static_cast<int>(contacts_.size()) && contacts_[static_cast<std::size_t>(j)].key == r.key) ++j;
    PairRec p;
    p.key = r.key;
    p.a = r.a->owner;
    p.b = r.b->owner;
    p.bodyA = r.a->body ? r.a->body->owner : nullptr;
    p.bodyB = r.b->body ? r.b->body->owner : nullptr;
    p.velocityA = r.a->body ? r.a->body->preVelocity : Vector3(0.f);
    p.velocityB = r.b->body ? r.b->body->preVelocity : Vector3(0.f);
    p.trigger = r.trigger;
    p.first = i;
    p.count = p.trigger ? 0 : j - i;
    pairs_.push_back(p);
    i = j;
  }
}

void PhysicsScene::DispatchContacts() {
  events_.clear();
  std::size_t i = 0, k = 0;
  while (i < pairs_.size() || k < previous_.size()) {
    if (k == previous_.size() || (i < pairs_.size() && pairs_[i].key < previous_[k].key)) {
      events_.push_back({EventType::Enter, pairs_[i++]});
    } else if (i == pairs_.size() || previous_[k].key < pairs_[i].key) {
      PairRec gone = previous_[k++];
      gone.count = 0;
      events_.push_back({EventType::Exit, gone});
    } else {
      events_.push_back({EventType::Stay, pairs_[i++]});
      ++k;
    }
  }
  std::swap(previous_, pairs_);
  for (const Event& e : events_) {
    Deliver(e.pair, e.type, true);
    Deliver(e.pair, e.type, false);
  }
}

void PhysicsScene::Deliver(const PairRec& pair, EventType type, bool sideA) {
  const Ref<Collider>& selfRef = sideA ? pair.a : pair.b;
  const Ref<Collider>& otherRef = sideA ? pair.b : pair.a;
  const Ref<Rigidbody>& bodyRef = sideA ? pair.bodyA : pair.bodyB;
  Collider* self = selfRef.Get();
  if (!self) return;
  // The collider's object, then its body's object when that is another one.
  // Everything is looked up again for each, since callbacks may destroy.
  SceneObject* targets[2] = {self->gameObject(), nullptr};
  if (Rigidbody* body = bodyRef.Get())
    if (body->gameObject() != targets[0]) targets[1] = body->gameObject();
  const Ref<SceneObject> second(targets[1]);
  if (pair.trigger) {
    for (int t = 0; t < 2; ++t) {
      Collider* other = otherRef.Get();
      SceneObject* target = t == 0 ? (selfRef.Get() ? selfRef->gameObject() : nullptr) : second.Get();
      if (!other || !target) continue;
      Send(target, [type, &otherRef](Component* c) {
        Collider* o = otherRef.Get();
        if (!o) return;
        switch (type) {
          case EventType::Enter: c->OnTriggerEnter(*o); break;
          case EventType::Stay: c->OnTriggerStay(*o); break;
          case EventType::Exit: c->OnTriggerExit(*o); break;
        }
      });
    }
    return;
  }
  Collider* other = otherRef.Get();
  scratch_.clear();
  Vector3 impulse{0.f};
  for (int n = 0; n < pair.count; ++n) {
    const ContactRec& r = contacts_[static_cast<std::size_t>(pair.first + n)];
    ContactPoint p;
    p.point = r.point;
    p.normal = sideA ? r.normal : -r.normal;
    p.impulse = p.normal * r.impulse;
    p.separation = r.separation;
    p.thisCollider = self;
    p.otherCollider = other;
    impulse += p.impulse;
    scratch_.push_back(p);
  }
  const Vector3 relative = sideA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
  collision_.Set(other, sideA ? pair.bodyB.Get() : pair.bodyA.Get(), relative, impulse,
                 std::span<const ContactPoint>(scratch_.data(), scratch_.size()));
  const Collision& col = collision_;
  auto call = [type, &col](Component* c) {
    switch (type) {
      case EventType::Enter: c->OnCollisionEnter(col); break;
      case EventType::Stay: c->OnCollisionStay(col); break;
      case EventType::Exit: c->OnCollisionExit(col); break;
    }
  };
  Send(targets[0], call);
  Send(second.Get(), call);
}

// --- queries --------------------------------------------------------------------------------

bool PhysicsScene::QueryAccepts(const ColliderImpl* c, std::int32_t mask, bool triggers) const {
  if (!c || !c->registered || !c->placed || c->owner->destroyed()) return false;
  if ((static_cast<std::uint32_t>(mask) >> (c->layer & 31) & 1u) == 0) return false;
  return triggers || !c->trigger;
}

namespace {

bool ObjectMayHit(const btBroadphaseProxy* p, std::int32_t mask, bool triggers) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  const ObjectKind k = PhysicsScene::KindOf(o);
  if (k == ObjectKind::None) return false;
  if (k == ObjectKind::Trigger && !triggers) return false;
  return (LayerBitsOf(o) & static_cast<std::uint32_t>(mask)) != 0;
}

int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

}  // namespace

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, std::int32_t mask,
                           bool triggers, RaycastHit* hit) {
  const float len = glm::length(dir);
  if (!(len > 1e-6f) || !(maxDistance > 0.f)) return false;
  const Vector3 d = dir / len;
  const float dist = std::min(maxDistance, kFar);
  struct Cb final : btCollisionWorld::ClosestRayResultCallback {
    Cb(const btVector3& f, const btVector3& t, const PhysicsScene* s, std::int32_t m, bool tr)
        : ClosestRayResultCallback(f, t), scene(s), mask(m), triggers(tr) {
      m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return ObjectMayHit(p, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      ColliderImpl* c = PhysicsScene::ColliderOf(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
      if (!scene->QueryAccepts(c, mask, triggers) || r.m_hitFraction <= 0.f) return m_closestHitFraction;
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
      if (!scene->QueryAccepts(c, mask, triggers) || r.m_hitFraction <= 0.f) return m_closestHitFraction;
      const btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      const RaycastHit hit(FromBt(from.lerp(to, r.m_hitFraction)), glm::normalize(FromBt(normal)),
                           r.m_hitFraction * dist, c->owner);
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
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
      ColliderImpl* c = ColliderOfWrapper(other);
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
