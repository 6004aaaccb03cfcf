#pragma once
// The Bullet world behind the physics components (internal to engine/physics).
//
// Components register while enabled and active; the scene builds Bullet
// objects lazily: before each step and each query, Sync() resolves which body
// every collider belongs to, rebuilds changed shapes, follows moved
// transforms (a chain's highest version tells moves from code apart from
// the poses the step wrote) and sets up joints. It reads the components'
// settings structs, never their members.
//
// The scene is one class; its definitions are split by concept:
//   physics_scene.cpp   lifetime, registration, sync, the step and write-back
//   scene_bodies.cpp    bodies in the world: settings, mass, poses, moved transforms
//   scene_shapes.cpp    shapes (one set of operations per collider kind), which
//                       body a collider joins, compounds
//   scene_filter.cpp    layer rules, ignored pairs, broadphase filter, dispatcher
//   scene_joints.cpp    building, refreshing, driving and breaking joints, through
//                       the operations of each kind (fixed_joint.cpp,
//                       spring_joint.cpp, configurable_joint.cpp; the row drive
//                       they share in joint_drive.hpp)
//   scene_contacts.cpp  materials, contact and trigger pairs, their callbacks
//   scene_queries.cpp   ray casts, sphere casts, overlaps

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/frame_profile.hpp"
#include "engine/log.hpp"
#include "engine/physics/bullet.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefetch.hpp"

namespace Engine::detail {

// A world pose composed from local positions, rotations and scales.
struct Pose {
  Vector3 p{0.f};
  Quaternion q{1.f, 0.f, 0.f, 0.f};
  Vector3 s{1.f};
  Vector3 Apply(const Vector3& local) const { return p + q * (s * local); }
};
// Kept on each transform until it or one above it changes, so bodies that
// hang from one another cost one composition per moved transform, not a walk
// to the root each.
Pose WorldPose(const Transform* t);
// The highest version of the transforms from `from` up to, not including,
// `stop` (the root when stop is none): it grows whenever one of them is
// moved or re-parented. O(1) up to the root while nothing moved.
std::uint64_t ChainVersion(const Transform* from, const Transform* stop);

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// glm::normalize, skipped when it would give the same bits (a unit length
// of exactly one divides by one).
inline Quaternion Normalized(const Quaternion& q) { return glm::dot(q, q) == 1.f ? q : glm::normalize(q); }

// Normalized(FromBt(basis.getRotation())), with the same operations in the
// same order (so the same bits), here where the write-back can inline it:
// Bullet's own is a call per body.
inline Quaternion RotationOf(const btMatrix3x3& basis) {
  const btScalar trace = basis[0].x() + basis[1].y() + basis[2].z();
  btScalar q[4];  // x, y, z, w
  if (trace > btScalar(0.0)) {
    btScalar s = btSqrt(trace + btScalar(1.0));
    q[3] = s * btScalar(0.5);
    s = btScalar(0.5) / s;
    q[0] = (basis[2].y() - basis[1].z()) * s;
    q[1] = (basis[0].z() - basis[2].x()) * s;
    q[2] = (basis[1].x() - basis[0].y()) * s;
  } else {
    const int i = basis[0].x() < basis[1].y() ? (basis[1].y() < basis[2].z() ? 2 : 1)
                                              : (basis[0].x() < basis[2].z() ? 2 : 0);
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    btScalar s = btSqrt(basis[i][i] - basis[j][j] - basis[k][k] + btScalar(1.0));
    q[i] = s * btScalar(0.5);
    s = btScalar(0.5) / s;
    q[3] = (basis[k][j] - basis[j][k]) * s;
    q[j] = (basis[j][i] + basis[i][j]) * s;
    q[k] = (basis[k][i] + basis[i][k]) * s;
  }
  return Normalized(Quaternion(q[3], q[0], q[1], q[2]));
}

// RotationOf for many bases at once: out[i] = RotationOf(bases[i]), to the
// bit. Where the processor has four-wide float operations, four bases share
// each square root and division (correctly rounded either way); the scalar
// conversion's chain of them otherwise sets the write-back's pace.
void RotationsOf(const btMatrix3x3* bases, Quaternion* out, std::size_t count);

inline bool Near(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
  const Vector3 d = glm::abs(a - b);
  return d.x <= eps && d.y <= eps && d.z <= eps;
}

inline bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-7f; }

// Loops over pointers ask (Engine::Prefetch) for the element kAheadFar ahead,
// and for what the element kAheadNear ahead points to (by then that element
// is in cache).
inline constexpr std::size_t kAheadFar = 4, kAheadNear = 2;

inline int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// Calls fn on each awake component of an active object whose class
// overrides one of `callbacks` (frame_callbacks.hpp; 0: every component); a
// throw is logged and the next component called. Stops if a call destroys the object.
template <typename F>
void Send(SceneObject* obj, std::uint8_t callbacks, F&& fn) {
  if (!obj || obj->destroyed() || !obj->activeInHierarchy()) return;
  const Ref<SceneObject> alive(obj);
  for (std::size_t i = 0; alive.Get() && i < obj->components().size(); ++i) {
    Component* c = obj->components()[i].get();
    if ((callbacks != 0 && !c->Overrides(callbacks)) || c->destroyed() || !c->awoken()) continue;
    try {
      const Profiling::ScriptScope timed(c);
      fn(c);
    } catch (...) {
      Debug::LogCurrentException(c);
    }
  }
}

// Whether a component of the object handles one of `callbacks`.
inline bool AnyHandles(const SceneObject* obj, std::uint8_t callbacks) {
  return obj && (obj->componentCallbacks() & callbacks) != 0;
}

enum class ObjectKind : int { None = 0, Body = 1, Static = 2, Trigger = 3 };

struct ColliderImpl;

// A contact point of a step.
struct ContactRec {
  Vector3 point;
  Vector3 normal;  // toward its run's a
  float separation;
  float impulse;
};
// Points side by side in a step's list that name one pair of colliders: a
// manifold's, or part of a compound's.
struct ContactRun {
  std::uint64_t key;
  int first, count;
  ColliderImpl* a;
  ColliderImpl* b;
  bool trigger;
};
// Leaves one run per pair, in key order, with the pair's points side by side
// in the order they were found. Most pairs are one run, whose points stay
// where they are; the points of a pair of several runs are copied together
// after the others.
void GroupContactRuns(std::vector<ContactRun>& runs, std::vector<ContactRec>& points);

struct BodyImpl;
struct JointImpl;
class PhysicsScene;

// The layers a Bullet object's shapes are in, one bit each.
std::uint32_t LayerBitsOf(const btCollisionObject* o);
// One key for the two colliders of a pair, in either order.
std::uint64_t PairKey(const Collider* a, const Collider* b);
// The same from the colliders' instance ids.
inline std::uint64_t PairKey(int a, int b) {
  const auto ia = static_cast<std::uint32_t>(a);
  const auto ib = static_cast<std::uint32_t>(b);
  return ia < ib ? (std::uint64_t(ia) << 32 | ib) : (std::uint64_t(ib) << 32 | ia);
}
std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration* config);
std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter(const PhysicsScene* scene);
// Bullet's solver, measuring the force on the joints that can break.
std::unique_ptr<btSequentialImpulseConstraintSolver> MakeSolver();
// Bullet's global callbacks: shape pairs inside compounds, new contact points.
void InstallPairCallbacks();
void InstallContactCallback();

// What a joint kind does (one set per kind, in that kind's source file).
struct JointOps {
  // The joint's axes in world space, for a body turned by `bodyRotation`.
  Quaternion (*frame)(const Joint& joint, const Quaternion& bodyRotation);
  // The limit of each of the six rows of the constraint.
  void (*limits)(const Joint& joint, btGeneric6DofSpring2Constraint& c);
  // Before each step: set the driven rows. Null for a kind with no drive.
  void (*drive)(JointImpl& j, float dt);
};
extern const JointOps kFixedJointOps;
extern const JointOps kSpringJointOps;
extern const JointOps kConfigurableJointOps;


struct ColliderImpl {
  explicit ColliderImpl(Collider* c) : owner(c), id(c->GetInstanceID()) {}
  ~ColliderImpl();

  Collider* owner;
  int id;  // the owner's instance id
  std::uint64_t sequence = 0;  // registration order
  bool registered = false;
  bool placed = false;            // attached or given its object since registering
  bool shapeDirty = true;
  bool builtForBody = false;      // a mesh shape built as a hull for a body
  int childIndex = -1;            // in the body's compound
  bool trigger = false;           // as built
  BodyImpl* body = nullptr;       // attached body, as built
  std::unique_ptr<btCollisionShape> shape;  // none for an empty mesh
  // Triangle data of a static mesh shape.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  const Mesh* builtMesh = nullptr;
  std::uint64_t builtMeshVersion = 0;
  bool warnedConcave = false;
  // Static and trigger colliders have an object of their own.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  // Pose of the shape: relative to the body frame when attached, world when not.
  Pose pose;
  Vector3 scale{1.f};
  std::uint64_t chain = 0;  // ChainVersion up to the body, as last followed
  int layer = 0;
  // What the sync reads of the owner every step, kept when it is placed: its
  // transform (a component's never changes) and whether it is a mesh; and
  // the count of layer changes the layer was last read at (none yet).
  const Transform* transform = nullptr;
  bool mesh = false;
  std::uint64_t layerSeenAt = ~0ull;
  float volume = 1.f;
  // Instance ids of the colliders this one ignores (a collider that goes is
  // taken off its partners' lists).
  std::vector<int> ignorePartners;
  // A set of colliders that all ignore one another (a ragdoll's bones), so
  // the pair filter answers most pairs without searching the lists: two
  // colliders of one set are ignored; one whose partners are all in its own
  // set (none outside it) ignores no collider outside the set. 0: none.
  int ignoreSet = 0;
  int ignoresOutsideSet = 0;  // partners not in ignoreSet
};

struct BodyImpl {
  explicit BodyImpl(Rigidbody* b) : owner(b) {}
  ~BodyImpl();

  Rigidbody* owner;
  Transform* transform = nullptr;  // the owner's, kept from registering
  std::uint64_t sequence = 0;
  bool registered = false;
  bool inWorld = false;
  bool shapeDirty = true;
  bool kinematicBuilt = false;
  // What the pair filter reads, kept in the first cache line: the layers,
  // and the ignore sets of the body's shapes (all in one set, or 0; whether
  // any shape ignores a collider outside its own set), as of filterEpoch.
  std::uint32_t layerBits = 0;
  mutable int shapesIgnoreSet = 0;
  mutable bool shapesIgnoreOutside = true;
  mutable bool hasShapes = false;
  mutable std::uint64_t filterEpoch = ~0ull;
  // What every step reads and writes, in the next cache line.
  std::unique_ptr<btRigidBody> rb;
  bool principalIsIdentity = true;
  bool hasMove = false;   // a kinematic MovePosition / MoveRotation pending
  bool moved = false;     // moved by it in the current step
  int depth = 0;
  std::uint64_t chain = ~0ull;  // the transform's chain version as last followed or written; ~0: never
  Vector3 preVelocity{0.f};
  float dampingDt = -1.f;
  float builtDrag = -1.f, builtAngularDrag = -1.f;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the body frame
  btVector3 unitInertia{1.f, 1.f, 1.f};               // inertia per unit mass
  std::vector<ColliderImpl*> colliders;  // solid shapes, in compound order
  std::vector<ColliderImpl*> triggers;
  Vector3 scale{1.f};
  Vector3 movePosition{0.f};
  Quaternion moveRotation{1.f, 0.f, 0.f, 0.f};
};

// A joint's Bullet constraint, built in storage of the joint's own: a joint
// that is rebuilt (a rope tied again, a body re-joined) allocates nothing.
class JointConstraint {
 public:
  using Constraint = btGeneric6DofSpring2Constraint;
  JointConstraint() = default;
  JointConstraint(const JointConstraint&) = delete;
  JointConstraint& operator=(const JointConstraint&) = delete;
  ~JointConstraint() { reset(); }

  template <typename... Args>
  Constraint& emplace(Args&&... args) {
    reset();
    live_ = ::new (static_cast<void*>(storage_)) Constraint(std::forward<Args>(args)...);
    return *live_;
  }
  void reset() {
    if (live_) live_->~Constraint();
    live_ = nullptr;
  }
  Constraint* get() const { return live_; }
  Constraint* operator->() const { return live_; }
  Constraint& operator*() const { return *live_; }
  explicit operator bool() const { return live_ != nullptr; }

 private:
  // First, so that it shares a cache line with the joint's own flags.
  Constraint* live_ = nullptr;
  alignas(Constraint) alignas(16) unsigned char storage_[sizeof(Constraint)];
};

struct JointImpl {
  explicit JointImpl(Joint* j) : owner(j) {}
  ~JointImpl();

  // What the drives read every step, in the lines the step asks for ahead
  // (with the constraint's first ones).
  Joint* owner;
  const JointOps* ops = nullptr;  // set on registering
  const void* driveSettings = nullptr;  // what the kind's drive reads of the component, asked for ahead
  std::uint64_t sequence = 0;
  bool registered = false;
  bool rebuild = true;
  bool refresh = true;
  bool broken = false;
  bool wantsFeedback = false;  // currentForce was asked for
  // A bit per row (0..2 linear, 3..5 angular) whose drive softness Bullet
  // has flagged since the constraint was built (joint_drive.hpp).
  std::uint8_t cfmRows = 0;
  // The target rotation as the drives' row angles, kept until the target changes.
  Quaternion goalFor{0.f, 0.f, 0.f, 0.f};
  btVector3 goal{0.f, 0.f, 0.f};
  JointConstraint constraint;
  // What the measuring and the break check read and write, together after
  // the constraint: the sums, the last force and torque, and the constraint's
  // second body and anchor in it, kept as they were built or shifted.
  btJointFeedback feedback;
  Vector3 force{0.f};
  Vector3 torque{0.f};
  const btRigidBody* bodyB = nullptr;
  btVector3 anchorB{0.f, 0.f, 0.f};
  Ref<Rigidbody> ownBody;  // the body on the joint's object
  BodyImpl* builtBody = nullptr;
  BodyImpl* builtConnected = nullptr;
  bool holdWorld = false;  // the connected body left; hold where it was
  btTransform worldFrame = btTransform::getIdentity();
};

class PhysicsScene {
 public:
  static PhysicsScene& Get();
  static PhysicsScene* Existing();
  // Drops the Bullet world and the global settings.
  static void Reset();

  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);
  void Register(Collider* collider);
  void Unregister(Collider* collider);
  void Register(Joint* joint);
  void Unregister(Joint* joint);

  void MarkStructureDirty() { structureDirty_ = true; }
  void MarkJointsDirty() { jointsDirty_ = true; }
  // A joint's break limits or its wish to be measured changed.
  void MarkMeasuredDirty() { measuredDirty_ = true; }
  // A kinematic MovePosition / MoveRotation is pending on the body.
  void NoteMove(BodyImpl& body) { moves_.push_back(&body); }
  void KinematicChanged(BodyImpl& body);
  void BodySettingsChanged(BodyImpl& body);
  void MassChanged(BodyImpl& body);
  void SolverIterationsChanged() { iterationsDirty_ = true; }
  void NoteMaterialSwap() { ++materialSwaps_; }

  // Brings Bullet up to date with the components. `step` applies pending
  // kinematic moves (only the step does).
  void Sync(bool step = false);
  void SyncStructure();
  void Step(float dt);

  // Settings.
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  bool LayersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31) & 1u) != 0; }
  void SetLayerCollision(int a, int b, bool collide);
  void SetIgnore(Collider* a, Collider* b, bool ignore);
  bool Ignored(const Collider* a, const Collider* b) const;
  void ForgetIgnores(ColliderImpl& c);
  // The size of an ignore set (0 for one unknown here).
  int IgnoreSetSize(int set) const;

  bool queriesHitTriggers = true;
  int defaultSolverIterations = 6;
  int defaultSolverVelocityIterations = 1;
  float defaultMaxAngularSpeed = 50.f;

  // Queries (the caller has synced).
  bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, std::int32_t mask, bool triggers,
               RaycastHit* hit);
  int RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, std::int32_t mask, bool triggers,
                 std::span<RaycastHit> out);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, std::int32_t mask,
                  bool triggers, RaycastHit& hit);
  int OverlapSphere(const Vector3& center, float radius, std::int32_t mask, bool triggers,
                    std::span<Collider*> out);

  // Helpers used by the components.
  Pose BodyPose(const BodyImpl& b) const;
  void TeleportBody(BodyImpl& b, const Vector3& p, const Quaternion& q);
  btDiscreteDynamicsWorld* world() const { return world_.get(); }

  // Resolving Bullet objects back to colliders.
  static ColliderImpl* ColliderOfWrapper(const btCollisionObjectWrapper* w);
  static ObjectKind KindOf(const btCollisionObject* o) { return static_cast<ObjectKind>(o->getUserIndex()); }
  static ColliderImpl* ColliderOf(const btCollisionObject* o, int childIndex);
  static ColliderImpl* ColliderOfShape(const btCollisionShape* s) {
    return static_cast<ColliderImpl*>(s->getUserPointer());
  }

  // Broadphase and dispatcher rules.
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  bool ShapesAllowed(const ColliderImpl* a, const ColliderImpl* b) const;

 private:
  struct PairRec {
    std::uint64_t key;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vector3 velocityA{0.f}, velocityB{0.f};
    bool trigger = false;
    int first = 0, count = 0;
  };
  enum class EventType { Enter, Stay, Exit };
  // The pair lives in pairs_ (entered, stayed) or previous_ (left) until the
  // next step collects again.
  struct Event {
    EventType type;
    const PairRec* pair;
  };
  struct Break {
    Ref<Joint> joint;
    float force;
  };

  void CreateWorld();
  void DestroyWorld();
  void PruneDestroyed();
  void RebuildStructure();
  BodyImpl* FindBody(const Collider* c) const;
  void Detach(ColliderImpl& c);
  void Attach(ColliderImpl& c);
  Pose ShapePose(const ColliderImpl& c) const;
  void BuildShape(ColliderImpl& c);
  void RebuildBodyShape(BodyImpl& b);
  void AddBodyToWorld(BodyImpl& b);
  void RemoveBodyFromWorld(BodyImpl& b);
  void RemoveObject(ColliderImpl& c);
  void AddObject(ColliderImpl& c);
  void DropJointsOf(BodyImpl& b, bool bodyLeaving);
  void DropConstraint(JointImpl& j);
  void ApplyDamping(BodyImpl& b, float dt);
  void SyncBodies();
  void SyncColliders();
  void ApplyMoves();
  void FollowTriggers();
  void WatchChain(Transform* t);
  void SyncJoints();
  void BuildJoint(JointImpl& j, BodyImpl& own, BodyImpl* connected);
  void RefreshJoint(JointImpl& j);
  void ShiftFrames(BodyImpl& b, const btTransform& oldPrincipal);
  void UpdateLayerBits(BodyImpl& b);
  void RefreshProxy(btCollisionObject* o);
  void WriteBack();
  void DetectBreaks(float dt);
  void RefreshMeasured();
  void CollectContacts();
  void DispatchContacts();
  void Deliver(const PairRec& pair, EventType type, bool sideA);
  void RefreshMaterials();
  btCollisionObject* ObjectOf(const ColliderImpl& c) const;
  bool QueryAccepts(const ColliderImpl* c, std::int32_t mask, bool triggers) const;

  // Bullet.
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSphereShape> querySphere_;
  std::unique_ptr<btCollisionObject> queryObject_;

  std::vector<BodyImpl*> bodies_;
  std::vector<ColliderImpl*> colliders_;
  std::vector<JointImpl*> joints_;
  std::vector<BodyImpl*> writeOrder_;
  // The write-back's bodies of this step, in write order: their world poses
  // are converted together before any is written.
  struct Written {
    BodyImpl* body;
    btVector3 position;
  };
  std::vector<Written> written_;
  std::vector<btMatrix3x3> writtenBases_;  // beside written_, converted into writtenRotations_
  std::vector<Quaternion> writtenRotations_;
  std::uint64_t nextSequence_ = 1;
  bool structureDirty_ = false;
  bool iterationsDirty_ = true;
  bool orderDirty_ = true;
  std::uint64_t materialChanges_ = 0;
  std::uint64_t materialSwaps_ = 0;
  bool aabbsStale_ = false;
  // Inside Step, callbacks included: a step from a callback would reuse the
  // buffers the outer step is still delivering from.
  bool stepping_ = false;
  // Bumped when ignores or a body's shapes change, so the pair filter's
  // summary of a body is made again.
  std::uint64_t filterEpoch_ = 0;
  void SummariseIgnores(const BodyImpl& b) const;
  // What the last sync saw, so that a sync with nothing new costs a few
  // comparisons: watched transform and mesh changes, destroyed objects.
  std::uint64_t seenChanges_ = ~0ull;
  std::uint64_t seenDestroyed_ = ~0ull;
  bool bodiesDirty_ = true;  // a body to add to the world or to rebuild
  bool jointsDirty_ = true;  // a joint to set up, rebuild or refresh
  int bodyTriggers_ = 0;     // triggers on bodies, which follow them
  // Built joints that can break or were asked for their force, in joint
  // order: only they are measured and checked after a step.
  std::vector<JointImpl*> measured_;
  bool measuredDirty_ = true;
  std::vector<BodyImpl*> moves_;

  Vector3 gravity_{0.f, -9.81f, 0.f};
  std::uint32_t matrix_[32];
  std::unordered_set<std::uint64_t> ignored_;
  // Colliders with ignores, by instance id, and the sizes of the ignore sets.
  std::unordered_map<int, ColliderImpl*> ignorers_;
  std::unordered_map<int, int> ignoreSetSizes_;
  void JoinIgnoreSets(ColliderImpl& a, ColliderImpl& b);
  bool TryJoinIgnoreSet(ColliderImpl& c, int set);
  void LeaveIgnoreSet(ColliderImpl& c);

  // Step buffers, kept between steps.
  std::vector<ContactRec> contacts_;
  std::vector<ContactRun> runs_;
  std::vector<PairRec> pairs_;
  std::vector<PairRec> previous_;
  std::vector<Event> events_;
  std::vector<ContactPoint> scratch_;
  std::vector<Break> breaks_;
  Collision collision_;
};

}  // namespace Engine::detail
