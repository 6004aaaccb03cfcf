// The scene's lifetime, registration, the sync before steps and queries, and the step.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/internal/transform.hpp"
#include "engine/log.hpp"
#include "engine/physics/mesh.hpp"
#include "engine/physics/physic_material.hpp"
#include "engine/time.hpp"

namespace Engine::detail {

namespace {

PhysicsScene* g_scene = nullptr;  // left alive at exit, so late teardown finds it

const JointOps& OpsOf(Joint::Kind kind) {
  // Indexed by the kind's number, so a new kind needs its entry at the matching place and a line
  // in the assert below.
  static const JointOps* const kOps[] = {&kFixedJointOps, &kSpringJointOps, &kConfigurableJointOps};
  static_assert(static_cast<int>(Joint::Kind::Fixed) == 0 && static_cast<int>(Joint::Kind::Spring) == 1 &&
                static_cast<int>(Joint::Kind::Configurable) == 2);
  return *kOps[static_cast<int>(kind)];
}

// What a joint's drive reads of its component each step, so the step can ask for it ahead.
const void* DriveSettingsOf(const Joint* joint) {
  switch (joint->kind()) {
    case Joint::Kind::Spring: return &static_cast<const SpringJoint*>(joint)->settings();
    case Joint::Kind::Configurable: return &static_cast<const ConfigurableJoint*>(joint)->settings().rotationDriveMode;
    case Joint::Kind::Fixed: break;
  }
  return nullptr;
}

// Adding the two counts lets one comparison in Sync notice a change of either.
std::uint64_t WatchedChanges() { return Transform::watchedChanges() + Mesh::changeCount(); }

}  // namespace

ColliderImpl::~ColliderImpl() = default;
BodyImpl::~BodyImpl() = default;
JointImpl::~JointImpl() = default;

PhysicsScene& PhysicsScene::Get() {
  if (!g_scene) g_scene = new PhysicsScene();
  return *g_scene;
}

// Null until something has called Get, and again after Reset.
PhysicsScene* PhysicsScene::Existing() { return g_scene; }

void PhysicsScene::Reset() {
  delete g_scene;
  g_scene = nullptr;
}

PhysicsScene::PhysicsScene() {
  // One row per layer and one bit per other layer, all set: every pair collides at first.
  std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
  InstallPairCallbacks();
  InstallContactCallback();
}

PhysicsScene::~PhysicsScene() {
  // Everything should have left with its component; whatever is left is let go.
  while (!joints_.empty()) Unregister(joints_.back()->owner);
  while (!colliders_.empty()) Unregister(colliders_.back()->owner);
  while (!bodies_.empty()) Unregister(bodies_.back()->owner);
  // Comes last because the Unregister calls above still take objects out of the world.
  DestroyWorld();
}

void PhysicsScene::CreateWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = MakeDispatcher(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = MakeSolver();
  // The world keeps plain pointers to these parts; the scene owns them and must keep them alive as
  // long as the world.
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Bullet then recomputes the boxes of active objects only, so sleeping ones cost nothing here.
  world_->setForceUpdateAllAabbs(false);
  filter_ = MakeOverlapFilter(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  querySphere_ = std::make_unique<btSphereShape>(1.f);
  queryObject_ = std::make_unique<btCollisionObject>();
  queryObject_->setCollisionShape(querySphere_.get());
  // The new solver has not been given the bodies' iteration count yet; the next Sync sets it.
  iterationsDirty_ = true;
  // Room for a busy scene's contacts, so steps do not grow them.
  contacts_.reserve(1024);
  runs_.reserve(256);
  pairs_.reserve(256);
  previous_.reserve(256);
  events_.reserve(512);
  scratch_.reserve(64);
  breaks_.reserve(64);
}

// Runs from user to used: the world goes before the parts it points to, the dispatcher before its
// configuration, the pair cache's owner before the filter, and the query object before its sphere.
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
  BodyImpl& b = *body->impl();
  // Registering twice would list the body twice, so the second call does nothing.
  if (b.registered) return;
  if (!world_) CreateWorld();
  b.registered = true;
  b.transform = body->transform();
  b.sequence = nextSequence_++;
  // The Bullet body survives Unregister and is used again, which is why velocities and forces are
  // cleared below in either case.
  if (!b.rb) {
    // There is no motion state, so poses are set and read on the body directly. Shape and inertia
    // are placeholders until the first shape build: a mass of 2 starts with inertia (2, 2, 2).
    btRigidBody::btRigidBodyConstructionInfo info(body->settings().mass, nullptr, &b.empty, btVector3(1.f, 1.f, 1.f) * body->settings().mass);
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(static_cast<int>(ObjectKind::Body));
    b.rb->setUserPointer(&b);
  }
  const Pose p = WorldPose(body->transform());
  // Bullet's body frame sits at the centre of mass, so the component's pose is multiplied by
  // principal; WriteBack undoes this with the inverse.
  b.rb->setCenterOfMassTransform(ToBt(p.p, p.q) * b.principal);
  b.rb->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
  b.rb->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
  b.rb->clearForces();
  b.chain = ~0ull;
  b.hasMove = b.moved = false;
  b.shapeDirty = true;
  b.depth = Depth(body->transform());
  // A move noted during an earlier registration must not be applied to the new one; its flag was
  // cleared above.
  std::erase(moves_, &b);
  WatchChain(body->transform());
  bodies_.push_back(&b);
  writeOrder_.push_back(&b);
  // The write-back's lists hold at most every body: grown here, not in a step.
  written_.reserve(writeOrder_.capacity());
  writtenBases_.reserve(writeOrder_.capacity());
  writtenRotations_.reserve(writeOrder_.capacity());
  structureDirty_ = orderDirty_ = iterationsDirty_ = bodiesDirty_ = jointsDirty_ = true;
}

void PhysicsScene::Unregister(Rigidbody* body) {
  BodyImpl& b = *body->impl();
  if (!b.registered) return;
  // The constraints point to this body, so they go before it leaves the world.
  DropJointsOf(b, true);
  if (b.inWorld) RemoveBodyFromWorld(b);
  // Solid colliders live in the body's compound and have no object to remove. Cleared links and
  // the structure flag below let the next rebuild place them again.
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
  // Has to read the size before the list is cleared, or the count that makes Sync follow triggers
  // would never come down.
  bodyTriggers_ -= static_cast<int>(b.triggers.size());
  b.colliders.clear();
  b.triggers.clear();
  std::erase(moves_, &b);
  // The kept Bullet body still points to the compound, so it gets the empty shape before the
  // compound is freed.
  if (b.rb) b.rb->setCollisionShape(&b.empty);
  b.compound.reset();
  b.principal.setIdentity();
  b.principalIsIdentity = true;
  std::erase(bodies_, &b);
  std::erase(writeOrder_, &b);
  b.registered = false;
  structureDirty_ = iterationsDirty_ = jointsDirty_ = true;
}

void PhysicsScene::Register(Collider* collider) {
  ColliderImpl& c = *collider->impl();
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
  ColliderImpl& c = *collider->impl();
  if (!c.registered) return;
  Detach(c);
  c.placed = false;
  std::erase(colliders_, &c);
  c.registered = false;
  structureDirty_ = jointsDirty_ = true;
}

void PhysicsScene::Register(Joint* joint) {
  JointImpl& j = *joint->impl();
  if (j.registered) return;
  if (!world_) CreateWorld();
  j.registered = true;
  // The kind is looked up once here; the step then calls through this table without a switch.
  j.ops = &OpsOf(joint->kind());
  j.driveSettings = DriveSettingsOf(joint);
  j.sequence = nextSequence_++;
  j.rebuild = j.refresh = true;
  j.holdWorld = false;
  joints_.push_back(&j);
  jointsDirty_ = measuredDirty_ = true;
}

void PhysicsScene::Unregister(Joint* joint) {
  JointImpl& j = *joint->impl();
  if (!j.registered) return;
  // The constraint goes while the joint is still listed and marked registered.
  DropConstraint(j);
  std::erase(joints_, &j);
  j.registered = false;
  jointsDirty_ = measuredDirty_ = true;
}

void PhysicsScene::PruneDestroyed() {
  // Counts down because Unregister erases the entry: removing index 3 shifts only entries already
  // visited. Joints go first, as they refer to bodies.
  for (std::size_t i = joints_.size(); i-- > 0;)
    if (joints_[i]->owner->destroyed()) Unregister(joints_[i]->owner);
  for (std::size_t i = colliders_.size(); i-- > 0;)
    if (colliders_[i]->owner->destroyed()) Unregister(colliders_[i]->owner);
  for (std::size_t i = bodies_.size(); i-- > 0;)
    if (bodies_[i]->owner->destroyed()) Unregister(bodies_[i]->owner);
}
// --- sync ------------------------------------------------------------------------------

void PhysicsScene::SyncStructure() {
  if (!world_) CreateWorld();
  // The lists are searched for destroyed owners only when this count has moved since the last
  // look.
  const std::uint64_t destroyed = Object::destroyedCount();
  if (destroyed != seenDestroyed_) {
    seenDestroyed_ = destroyed;
    PruneDestroyed();
  }
  if (structureDirty_) RebuildStructure();
}

// The order matters: structure first, then moved transforms, then shapes, then the joints that
// need built bodies. Each part is guarded by a flag or a counter, so an unchanged scene skips
// nearly all of it.
void PhysicsScene::Sync(bool step) {
  SyncStructure();
  // Only a change to a watched transform (or a mesh) can move what Bullet has.
  const std::uint64_t changes = WatchedChanges();
  if (changes != seenChanges_) {
    seenChanges_ = changes;
    SyncBodies();
    SyncColliders();
  }
  if (step) ApplyMoves();
  if (bodyTriggers_ > 0) FollowTriggers();
  // Checked a second time, since the work above may have raised the flag again.
  if (structureDirty_) RebuildStructure();
  if (bodiesDirty_) {
    // Cleared before the work, so that a request raised during it is kept for the next sync. The
    // flags below follow the same rule.
    bodiesDirty_ = false;
    for (BodyImpl* b : bodies_) {
      if (b->shapeDirty) RebuildBodyShape(*b);
      else if (!b->inWorld) AddBodyToWorld(*b);
    }
  }
  if (orderDirty_) {
    orderDirty_ = false;
    // Sequences are unique, so the order is total: a plain sort, which needs no buffer.
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyImpl* a, const BodyImpl* b) {
      // Parents come before children, whatever their age: depth 0 with sequence 7 sorts before
      // depth 1 with sequence 3.
      if (a->depth != b->depth) return a->depth < b->depth;
      return a->sequence < b->sequence;
    });
  }
  if (jointsDirty_) {
    jointsDirty_ = false;
    SyncJoints();
  }
  if (iterationsDirty_) {
    iterationsDirty_ = false;
    // Bullet has one iteration count for the whole world, so the most demanding dynamic body sets
    // it: bodies asking for 6 and 12 all get 12. With no such body it is 1.
    int n = 1;
    for (const BodyImpl* b : bodies_)
      if (b->inWorld && !b->kinematicBuilt) n = std::max(n, b->owner->settings().solverIterations);
    world_->getSolverInfo().m_numIterations = n;
  }
  // Between steps the broadphase still has the boxes from before the last
  // integration; queries need the current ones (a step recomputes them anyway).
  if (aabbsStale_ && !step) {
    aabbsStale_ = false;
    world_->updateAabbs();
  }
  // Edits of a material and swaps of one material for another both change this sum.
  const std::uint64_t materials = PhysicMaterial::changeCount() + materialSwaps_;
  if (materials != materialChanges_) {
    materialChanges_ = materials;
    RefreshMaterials();
  }
}

void PhysicsScene::WatchChain(Transform* t) {
  // Moving an ancestor moves the body too, so the whole chain up to the root is watched.
  for (; t; t = t->parent()) t->Watch();
}
void PhysicsScene::SetGravity(const Vector3& g) {
  gravity_ = g;
  // Without a world the stored value is enough; CreateWorld applies it.
  if (!world_) return;
  world_->setGravity(ToBt(g));
  // Bullet hands new gravity to active bodies only, so the settings of all bodies in the world are
  // gone through again, sleeping ones included.
  for (BodyImpl* b : bodies_)
    if (b->inWorld) BodySettingsChanged(*b);
}
// --- the step ------------------------------------------------------------------------------

void PhysicsScene::Step(float dt) {
  if (dt <= 0.f) return;
  if (stepping_) {
    Debug::LogError("Physics.Simulate was called from a physics callback during a step; that step is skipped.");
    return;
  }
  stepping_ = true;
  // Clears the flag on every way out, exceptions included; a flag left set would make all later
  // steps be refused.
  struct Done {
    bool& stepping;
    ~Done() { stepping = false; }
  } done{stepping_};
  Sync(true);
  // The loops below reach a few objects per element, each its own
  // allocation: ask for the next ones ahead, in two stages, so that reading
  // an element's pointers to ask for what they point to does not wait.
  const std::size_t joints = joints_.size();
  for (std::size_t i = 0; i < joints; ++i) {
    if (i + kAheadFar < joints) Prefetch(joints_[i + kAheadFar]);
    if (i + kAheadNear < joints)
      if (const void* settings = joints_[i + kAheadNear]->driveSettings) Prefetch(settings);
    JointImpl* j = joints_[i];
    if (j->constraint && !j->broken && j->ops->drive) j->ops->drive(*j, dt);
  }
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (i + 2 < bodies_.size()) Prefetch(&bodies_[i + 2]->owner->settings());
    BodyImpl* b = bodies_[i];
    if (!b->inWorld) continue;
    ApplyDamping(*b, dt);
    // Kept from before the solver runs, as stepSimulation replaces it with the velocity after
    // collisions.
    b->preVelocity = FromBt(b->rb->getLinearVelocity());
  }
  {
    const Profiling::BulletScope timed;
    // With 0 substeps Bullet takes a single step of exactly dt instead of saving up time and
    // cutting it into fixed slices.
    world_->stepSimulation(dt, 0, dt);
  }
  aabbsStale_ = true;
  // Poses are written and contacts collected before any callback runs, so callbacks see the new
  // transforms and can't disturb the collecting.
  WriteBack();
  DetectBreaks(dt);
  CollectContacts();
  // Breaks first, then contacts.
  for (const Break& br : breaks_) {
    Joint* joint = br.joint.Get();
    // An earlier callback in this loop may have destroyed this joint.
    if (!joint) continue;
    const float force = br.force;
    Send(joint->gameObject(), 0, [force](Component* c) { c->OnJointBreak(force); });
    // The handler may have destroyed the joint itself.
    if (!joint->destroyed()) Engine::Destroy(joint);
  }
  DispatchContacts();
}

void PhysicsScene::WriteBack() {
  // Whether the transforms changed since the sync only by these writes.
  const bool onlyOurs = WatchedChanges() == seenChanges_;
  bool nestedSkipped = false;
  const std::size_t count = writeOrder_.size();
  written_.clear();
  writtenBases_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAheadFar < count) Prefetch(writeOrder_[i + kAheadFar]);
    if (i + kAheadNear < count) {
      const BodyImpl* next = writeOrder_[i + kAheadNear];
      Prefetch(&next->owner->settings());
      Prefetch(Transform::Internal::PoseFields(*next->transform));
      if (next->rb) {
        Prefetch(next->rb.get());
        Prefetch(&next->rb->getAngularVelocity());
      }
    }
    BodyImpl& b = *writeOrder_[i];
    if (!b.inWorld) continue;
    if (b.kinematicBuilt) {
      if (!b.moved) {
        // A body that is not written can still be carried along by a parent that is; the check at
        // the end looks for that.
        nestedSkipped = nestedSkipped || b.depth > 0;
        continue;
      }
      b.moved = false;
    } else {
      btVector3 w = b.rb->getAngularVelocity();
      const float limit = std::max(b.owner->settings().maxAngularVelocity, 0.f);
      const float w2 = w.length2();
      // Scales the spin down but keeps its axis: with a limit of 50, (60, 80, 0) has length 100
      // and becomes (30, 40, 0). The comparison uses squares, so the root is taken only when
      // needed, and never of zero.
      if (w2 > limit * limit) b.rb->setAngularVelocity(w * (limit / std::sqrt(w2)));
      if (!b.rb->isActive()) {
        nestedSkipped = nestedSkipped || b.depth > 0;
        continue;
      }
    }
    // Goes back from the centre-of-mass frame to the component's frame.
    const btTransform t = b.principalIsIdentity ? b.rb->getCenterOfMassTransform()
                                                : b.rb->getCenterOfMassTransform() * b.principal.inverse();
    // Position and basis share an index across the lists, so they must be pushed together.
    written_.push_back({&b, t.getOrigin()});
    writtenBases_.push_back(t.getBasis());
  }
  // The rotations first, all together; then the writes, parents first.
  const std::size_t writes = written_.size();
  writtenRotations_.resize(writes);
  RotationsOf(writtenBases_.data(), writtenRotations_.data(), writes);
  for (std::size_t i = 0; i < writes; ++i) {
    BodyImpl& b = *written_[i].body;
    const Vector3 p = FromBt(written_[i].position);
    const Quaternion& q = writtenRotations_[i];
    Transform* tr = b.transform;
    if (const Transform* parent = tr->parent()) {
      // Parents were written earlier in this loop, so this is their new pose, and the child still
      // lands on its simulated world pose.
      const Pose pp = WorldPose(parent);
      const Quaternion inv = glm::inverse(pp.q);
      // Reverses Pose::Apply. With an unrotated parent at x = 10 and scale 2, a world x of 14
      // gives (14 - 10) / 2 = 2. An axis with scale 0 has no inverse and gets 0.
      const Vector3 local = inv * (p - pp.p);
      tr->SetLocalPosition({pp.s.x != 0.f ? local.x / pp.s.x : 0.f, pp.s.y != 0.f ? local.y / pp.s.y : 0.f,
                            pp.s.z != 0.f ? local.z / pp.s.z : 0.f});
      tr->SetLocalRotation(glm::normalize(inv * q));
    } else {
      tr->SetLocalPosition(p);
      tr->SetLocalRotation(q);
    }
    // Recorded after the write, so the next sync can tell this pose from one set by code.
    b.chain = tr->chainVersion();
  }
  // Something else changed as well, so seenChanges_ stays old and the next sync looks at all
  // bodies.
  if (!onlyOurs) return;
  // A body left where it was under one that moved must follow it next sync.
  if (nestedSkipped)
    for (const BodyImpl* b : writeOrder_)
      if (b->inWorld && b->depth > 0 && b->transform->chainVersion() != b->chain) return;
  // Counts the step's own writes as seen; otherwise each step that moved a body would make the
  // next sync go through bodies and colliders for nothing.
  seenChanges_ = WatchedChanges();
}

}  // namespace Engine::detail
