// One physics step of a fight scene: five ropes of eleven segments and six
// characters of eleven jointed bodies on the ground. The scene is built once
// through the engine's components and once with Bullet directly, with the
// same bodies, shapes, masses, joints, limits, drives, filtering and solver
// settings, and both are stepped in the same run. The rope anchors circle
// so that the scene keeps moving.
//
// The raw scene does the work the engine does and no more: one
// calculateTransforms per driven character joint and only the anchors of each
// rope spring, only moving boxes updated, the ground asleep, and pairs of one
// character's parts kept out of the pair cache (the engine's broadphase filter
// does the same). The two scenes take turns going
// first. At the end the program prints the ratio of the engine's step to
// Bullet's own, and of a ray cast through Physics::Raycast to a raw rayTest
// in the same settled scene.
//
// Allocations are counted for both operator new and Bullet's own allocator.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "bench/alloc_counter.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"

namespace {

// Seconds per step, 50 steps to a simulated second. Both scenes step by it, and the raw scene also
// folds it into its damping, drive softness and breaking impulse, so one change here reaches all
// of them.
constexpr float kStep = 0.02f;
constexpr int kRopes = 5;
constexpr int kSegments = 11;
constexpr int kCharacters = 6;
constexpr int kRopeLayer = 9;
constexpr float kPi = 3.14159265f;

// --- Bullet's allocator, counted -------------------------------------------------

std::atomic<std::size_t> g_bulletAllocations{0};
// Uses malloc rather than operator new, so Bullet's blocks do not show up in the operator new
// count as well. Relaxed order is enough because the counter guards no other data.
void* CountedAlloc(std::size_t size) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }
std::size_t BulletAllocations() { return g_bulletAllocations.load(std::memory_order_relaxed); }

// --- the scene's description, shared by both builds ----------------------------

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };

// Lengths are in the engine's terms, full box sizes and total capsule heights; the raw build
// converts them to Bullet's.
struct PartDesc {
  const char* name;
  Shape shape;
  Engine::Vector3 size;  // box: full size; sphere: radius in x; capsule: radius, total height
  Engine::Vector3 at;    // relative to the character's feet
  float mass;
  int parent;              // -1: the hips, held upright toward the world
  Engine::Vector3 joint;   // joint position, relative to the feet
};

// A parent must stand before its children, since both builds look it up by index among the parts
// already made. Index 1 must stay the spine, because the ropes end there. The figures fit
// together: a lower leg 0.45 high centred at 0.225 spans 0 to 0.45, so it starts on the ground and
// ends at its knee joint.
const PartDesc kParts[] = {
    {"Hips", Shape::Box, {0.35f, 0.2f, 0.2f}, {0.f, 1.f, 0.f}, 8.f, -1, {0.f, 1.f, 0.f}},
    {"Spine", Shape::Box, {0.35f, 0.35f, 0.2f}, {0.f, 1.3f, 0.f}, 10.f, 0, {0.f, 1.125f, 0.f}},
    {"Head", Shape::Sphere, {0.12f, 0.f, 0.f}, {0.f, 1.62f, 0.f}, 4.f, 1, {0.f, 1.5f, 0.f}},
    {"UpperArmL", Shape::CapsuleX, {0.06f, 0.3f, 0.f}, {-0.35f, 1.4f, 0.f}, 2.f, 1, {-0.2f, 1.4f, 0.f}},
    {"LowerArmL", Shape::CapsuleX, {0.05f, 0.3f, 0.f}, {-0.65f, 1.4f, 0.f}, 1.5f, 3, {-0.5f, 1.4f, 0.f}},
    {"UpperArmR", Shape::CapsuleX, {0.06f, 0.3f, 0.f}, {0.35f, 1.4f, 0.f}, 2.f, 1, {0.2f, 1.4f, 0.f}},
    {"LowerArmR", Shape::CapsuleX, {0.05f, 0.3f, 0.f}, {0.65f, 1.4f, 0.f}, 1.5f, 5, {0.5f, 1.4f, 0.f}},
    {"UpperLegL", Shape::CapsuleY, {0.08f, 0.45f, 0.f}, {-0.1f, 0.675f, 0.f}, 5.f, 0, {-0.1f, 0.9f, 0.f}},
    {"LowerLegL", Shape::CapsuleY, {0.07f, 0.45f, 0.f}, {-0.1f, 0.225f, 0.f}, 3.f, 7, {-0.1f, 0.45f, 0.f}},
    {"UpperLegR", Shape::CapsuleY, {0.08f, 0.45f, 0.f}, {0.1f, 0.675f, 0.f}, 5.f, 0, {0.1f, 0.9f, 0.f}},
    {"LowerLegR", Shape::CapsuleY, {0.07f, 0.45f, 0.f}, {0.1f, 0.225f, 0.f}, 3.f, 9, {0.1f, 0.45f, 0.f}},
};
constexpr int kParts_n = sizeof(kParts) / sizeof(kParts[0]);
static_assert(kParts_n == 11);

// The drive holds every joint of a character, the rope pair every rope spring. Both builds read
// the same constants, so the stiffness cannot drift apart.
constexpr float kDriveSpring = 1500.f, kDriveDamper = 10.f;
constexpr float kRopeSpring = 200.f, kRopeDamper = 50.f;
// Degrees, in the engine's sign. The raw build converts to radians and mirrors the twist range.
constexpr float kTwistLow = -30.f, kTwistHigh = 60.f, kSwing = 30.f;

// Characters stand 2 apart along x, from -5 for c = 0 to 5 for c = 5. Rope r hangs toward
// character r, so there must be at least as many characters as ropes.
Engine::Vector3 CharacterOrigin(int c) { return {2.f * static_cast<float>(c) - 5.f, 0.f, 0.f}; }
Engine::Vector3 AnchorPosition(int r, float t) {
  const float a = t * 1.5f + static_cast<float>(r);
  return {2.f * static_cast<float>(r) - 5.f + std::cos(a), 5.f, -3.f + std::sin(a)};
}
// The rope from its anchor to the spine of character r.
Engine::Vector3 SegmentPosition(int r, int i) {
  const Engine::Vector3 from = AnchorPosition(r, 0.f);
  const Engine::Vector3 to = CharacterOrigin(r) + kParts[1].at;
  // The divisor is one more than the segment count, so segments sit at 1/12 to 11/12 of the way
  // and none coincides with the anchor or the spine.
  return from + (to - from) * (static_cast<float>(i + 1) / static_cast<float>(kSegments + 1));
}

// --- through the engine's components -----------------------------------------------

struct EngineScene {
  // Plain pointers that this struct never frees. The benchmarks let the scene go out of scope
  // before their closing ResetAll.
  std::vector<Engine::Rigidbody*> anchors;
  std::vector<Engine::Transform*> watched;
  float time = 0.f;

  // Characters come before ropes, because the last segment of each rope needs a finished spine to
  // hang on to. The callers reset the engine's statics first, so that each build starts from the
  // same state.
  void Build() {
    using namespace Engine;
    // Segments do not collide with one another, within a rope or between ropes. The raw scene gets
    // the same from kRopeGroup and its mask.
    Physics::IgnoreLayerCollision(kRopeLayer, kRopeLayer);
    SceneObject* ground = SceneObject::Create("Ground");
    ground->transform()->SetPosition({0.f, -0.5f, 0.f});
    // One unit thick and centred at -0.5, so the top face lies at y = 0, where the characters'
    // feet are.
    ground->AddComponent<BoxCollider>()->SetSize({100.f, 1.f, 100.f});

    std::vector<Rigidbody*> spines;
    for (int c = 0; c < kCharacters; ++c) {
      std::vector<Rigidbody*> bodies;
      std::vector<Collider*> colliders;
      for (const PartDesc& p : kParts) {
        SceneObject* o = SceneObject::Create(p.name);
        o->transform()->SetPosition(CharacterOrigin(c) + p.at);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(p.mass);
        // Matches m_numIterations in the raw scene; change both together or the two solvers do
        // different amounts of work.
        rb->SetSolverIterations(12);
        rb->SetMaxAngularVelocity(30.f);
        Collider* col = nullptr;
        switch (p.shape) {
          case Shape::Box: {
            auto* b = o->AddComponent<BoxCollider>();
            b->SetSize(p.size);
            col = b;
            break;
          }
          case Shape::Sphere: {
            auto* s = o->AddComponent<SphereCollider>();
            s->SetRadius(p.size.x);
            col = s;
            break;
          }
          case Shape::CapsuleX:
          case Shape::CapsuleY: {
            auto* k = o->AddComponent<CapsuleCollider>();
            k->SetRadius(p.size.x);
            k->SetHeight(p.size.y);
            k->SetDirection(p.shape == Shape::CapsuleX ? 0 : 1);
            col = k;
            break;
          }
        }
        auto* j = o->AddComponent<ConfigurableJoint>();
        // The anchor is local to the part. Nothing is rotated at the start, so a subtraction is
        // enough: for UpperLegL, 0.9 - 0.675 gives 0.225, the top end of its capsule.
        j->SetAnchor(p.joint - p.at);
        const JointDrive drive{kDriveSpring, kDriveDamper, std::numeric_limits<float>::max(), false};
        j->SetRotationDriveMode(RotationDriveMode::Slerp);
        j->SetSlerpDrive(drive);
        // The hips skip this block: without a connected body, locks or limits they can move and
        // fall freely, and just the slerp drive set above acts on them.
        if (p.parent >= 0) {
          j->SetConnectedBody(bodies[static_cast<std::size_t>(p.parent)]);
          j->SetXMotion(ConfigurableJointMotion::Locked);
          j->SetYMotion(ConfigurableJointMotion::Locked);
          j->SetZMotion(ConfigurableJointMotion::Locked);
          j->SetAngularXMotion(ConfigurableJointMotion::Limited);
          j->SetAngularYMotion(ConfigurableJointMotion::Limited);
          j->SetAngularZMotion(ConfigurableJointMotion::Limited);
          j->SetLowAngularXLimit({kTwistLow, 0.f, 0.f});
          j->SetHighAngularXLimit({kTwistHigh, 0.f, 0.f});
          j->SetAngularYLimit({kSwing, 0.f, 0.f});
          j->SetAngularZLimit({kSwing, 0.f, 0.f});
          // Force and torque are limits per second here; the raw scene multiplies the same figure
          // by the step to get an impulse.
          j->SetBreakForce(1e6f);
          j->SetBreakTorque(1e6f);
        }
        bodies.push_back(rb);
        colliders.push_back(col);
        watched.push_back(o->transform());
      }
      // Visits ordered pairs, so 11 colliders give 110 calls and each of the 55 pairs is named
      // twice. The test keeps a collider from being paired with itself.
      for (Collider* a : colliders)
        for (Collider* b : colliders)
          if (a != b) Physics::IgnoreCollision(a, b);
      spines.push_back(bodies[1]);
    }

    for (int r = 0; r < kRopes; ++r) {
      SceneObject* anchor = SceneObject::Create("Anchor");
      anchor->transform()->SetPosition(AnchorPosition(r, 0.f));
      auto* arb = anchor->AddComponent<Rigidbody>();
      // Kinematic, so the anchor follows MovePosition and the weight of the rope cannot drag it
      // away.
      arb->SetIsKinematic(true);
      anchors.push_back(arb);
      Rigidbody* previous = arb;
      for (int i = 0; i < kSegments; ++i) {
        SceneObject* s = SceneObject::Create("Segment");
        s->SetLayer(kRopeLayer);
        s->transform()->SetPosition(SegmentPosition(r, i));
        auto* rb = s->AddComponent<Rigidbody>();
        rb->SetDrag(1.f);
        rb->SetAngularDrag(1.f);
        rb->SetSolverIterations(12);
        s->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* j = s->AddComponent<SpringJoint>();
        j->SetSpring(kRopeSpring);
        j->SetDamper(kRopeDamper);
        // Each segment hangs on the body before it, the first one on the anchor, which is why
        // previous starts as the anchor and moves on at the end of the loop.
        j->SetConnectedBody(previous);
        // The last segment carries a second spring to the spine, so a rope has 12 springs for 11
        // segments, and the five ropes have 60.
        if (i == kSegments - 1) {
          auto* last = s->AddComponent<SpringJoint>();
          last->SetSpring(kRopeSpring);
          last->SetDamper(kRopeDamper);
          last->SetConnectedBody(spines[static_cast<std::size_t>(r)]);
        }
        previous = rb;
        watched.push_back(s->transform());
      }
    }
  }

  // Anchors are moved before the simulation so that the move belongs to this step. The raw scene
  // adds up time in the same way, which keeps both sets of anchors at the same place after equal
  // numbers of steps.
  void Step() {
    time += kStep;
    for (int r = 0; r < kRopes; ++r) anchors[static_cast<std::size_t>(r)]->MovePosition(AnchorPosition(r, time));
    Engine::Physics::Simulate(kStep);
  }
};

// --- with Bullet directly ------------------------------------------------------------

btVector3 Bt(const Engine::Vector3& v) { return {v.x, v.y, v.z}; }

// Owns everything it builds; anchors, drives and springs merely point into bodies and constraints.
// Members are destroyed in reverse order, so bodies, shapes and constraints would go before the
// world that refers to them. The destructor therefore takes them out of the world first.
struct BulletScene {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  std::unique_ptr<btCollisionObject> ground;
  std::vector<btRigidBody*> anchors;
  std::vector<btGeneric6DofSpring2Constraint*> drives;   // angular drives toward the start pose
  std::vector<btGeneric6DofSpring2Constraint*> springs;  // rope springs of rest length 0
  float time = 0.f;

  // The first bit above Bullet's built-in filter groups, which use bits 0 to 5.
  static constexpr int kRopeGroup = 1 << 6;

  // Keeps the parts of one character out of the pair cache (user index:
  // character + 1, or 0), besides Bullet's own group and mask test.
  struct CharacterFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      // Both directions must agree: each side's group has to be in the other side's mask.
      if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
          (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
      const int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex();
      const int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex();
      // Two parts with index 3 are rejected, while 3 and 4 may meet. Index 0 belongs to no
      // character, so two bodies that both have 0 must not be taken for parts of the same one.
      return a == 0 || a != b;
    }
  } filter;

  // A spring-damper row as a soft constraint (the implicit form the engine's
  // drives use): target velocity and softness from the row's mass.
  // A linear row takes its axis and the anchors.
  static void SoftRow(btGeneric6DofSpring2Constraint& c, int row, float spring, float damper, float error,
                      const btVector3* linear = nullptr) {
    btRigidBody& a = c.getRigidBodyA();
    btRigidBody& b = c.getRigidBodyB();
    float inv;
    // Computes the inverse of the mass the row feels. An angular row sees just the two inverse
    // inertias about its axis; a linear row adds the inverse masses and the lever arms of both
    // anchors. For a linear row the caller must pass three vectors: axis, anchor on A, anchor on
    // B.
    if (row >= 3) {
      const btVector3 axis = c.getAxis(row - 3);
      inv = axis.dot(a.getInvInertiaTensorWorld() * axis) + axis.dot(b.getInvInertiaTensorWorld() * axis);
    } else {
      const btVector3& axis = linear[0];
      const btVector3 ra = (linear[1] - a.getCenterOfMassPosition()).cross(axis);
      const btVector3 rb = (linear[2] - b.getCenterOfMassPosition()).cross(axis);
      inv = a.getInvMass() + b.getInvMass() + ra.dot(a.getInvInertiaTensorWorld() * ra) +
            rb.dot(b.getInvInertiaTensorWorld() * rb);
    }
    // With the step h, spring k and damper c this is h*k + c: 0.02 * 1500 + 10 = 40 for a
    // character joint and 0.02 * 200 + 50 = 54 for a rope spring.
    const float soft = kStep * spring + damper;
    c.enableMotor(row, true);
    c.setMaxMotorForce(row, std::numeric_limits<float>::max());
    // Softness falls as the row's mass falls. For a joint, h * soft is 0.8, so a mass of 0.1 gives
    // 0.125, while a mass of 1 would give 1.25 and is capped at 0.8. The division needs at least
    // one dynamic body, which every joint built here has as body B.
    c.setParam(BT_CONSTRAINT_CFM, std::min(1.f / inv / (kStep * soft), 0.8f), row);
    // Asks for less speed than closing the error in one step would take: an angle of 0.1 gives
    // 1500 * 0.1 / 40 = 3.75 radians per second instead of 5. Angular and linear rows take
    // opposite signs.
    c.setTargetVelocity(row, row >= 3 ? -spring * error / soft : spring * error / soft);
  }

  btRigidBody* Body(btCollisionShape* shape, float mass, const btVector3& at, int group, int mask,
                    int character = 0) {
    btVector3 inertia(0.f, 0.f, 0.f);
    // With zero mass the inertia stays zero, and Bullet then treats the body as immovable. The
    // rope anchors are made this way.
    if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // Position and user index must be set before the body is added: adding computes its box and
    // can already form pairs, which the filter judges by this index.
    rb->setUserIndex(character);
    world->addRigidBody(rb.get(), group, mask);
    bodies.push_back(std::move(rb));
    // The pointer stays valid when the vector grows, because growth moves the owners and not the
    // bodies.
    return bodies.back().get();
  }

  btGeneric6DofSpring2Constraint* Joint(btRigidBody& a, btRigidBody& b, const btVector3& worldAnchor,
                                        const btVector3& connectedAnchor) {
    // Both frames are aligned with the world when the joint is made, each expressed in its own
    // body. The start pose therefore has angle zero on all axes, and the drives can use the
    // joint's angle directly as their error.
    const btTransform fa = a.getCenterOfMassTransform().inverse() * btTransform(btQuaternion::getIdentity(), connectedAnchor);
    const btTransform fb = b.getCenterOfMassTransform().inverse() * btTransform(btQuaternion::getIdentity(), worldAnchor);
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, fa, fb);
    auto* raw = c.get();
    // The second argument turns off collisions between the two linked bodies, for instance the
    // last segment and the spine it hangs on.
    world->addConstraint(raw, true);
    constraints.push_back(std::move(c));
    return raw;
  }

  void Build() {
    // The world keeps plain pointers to these four helpers, so they are created before it and
    // declared above it to outlive it.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0.f, -9.81f, 0.f));
    world->getSolverInfo().m_numIterations = 12;
    // Boxes are refreshed just for active objects. Together with the sleeping ground, this keeps
    // the large ground box out of the work of each step.
    world->setForceUpdateAllAabbs(false);
    // Installed before the first object is added, since pairs can form during the adding.
    world->getPairCache()->setOverlapFilterCallback(&filter);

    // Bullet takes half extents, so this is the engine's 100 by 1 by 100 ground.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(50.f, 0.5f, 50.f)));
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(shapes.back().get());
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.f, -0.5f, 0.f)));
    world->addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    ground->forceActivationState(ISLAND_SLEEPING);

    constexpr float toRad = kPi / 180.f;
    std::vector<btRigidBody*> spines;
    for (int c = 0; c < kCharacters; ++c) {
      std::vector<btRigidBody*> parts;
      for (const PartDesc& p : kParts) {
        switch (p.shape) {
          case Shape::Box: shapes.push_back(std::make_unique<btBoxShape>(Bt(p.size * 0.5f))); break;
          case Shape::Sphere: shapes.push_back(std::make_unique<btSphereShape>(p.size.x)); break;
          case Shape::CapsuleX:
            // Bullet wants the length between the cap centres, not the total height: an upper arm
            // of height 0.3 and radius 0.06 gives 0.3 - 0.12 = 0.18.
            shapes.push_back(std::make_unique<btCapsuleShapeX>(p.size.x, p.size.y - 2.f * p.size.x));
            break;
          case Shape::CapsuleY:
            shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x, p.size.y - 2.f * p.size.x));
            break;
        }
        btRigidBody* rb = Body(shapes.back().get(), p.mass, Bt(CharacterOrigin(c) + p.at),
                               btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, c + 1);
        // Bullet scales velocity by (1 - damping) to the power of the step. Solving for a plain
        // factor of 1 - 0.05 * 0.02 = 0.999 per step gives a damping of about 0.0488. The first
        // argument is linear damping, which the parts do not have.
        rb->setDamping(0.f, 1.f - std::pow(1.f - 0.05f * kStep, 1.f / kStep));
        const btVector3 jointAt = Bt(CharacterOrigin(c) + p.joint);
        // The hips are tied to Bullet's shared fixed body, which stands in for the world and
        // leaves one code path for all parts.
        btRigidBody& parent =
            p.parent >= 0 ? *parts[static_cast<std::size_t>(p.parent)] : btTypedConstraint::getFixedBody();
        btGeneric6DofSpring2Constraint* j = Joint(parent, *rb, jointAt, jointAt);
        if (p.parent >= 0) {
          j->setLinearLowerLimit(btVector3(0.f, 0.f, 0.f));
          j->setLinearUpperLimit(btVector3(0.f, 0.f, 0.f));
          // The twist range is negated, which also swaps its ends: -30 to 60 degrees becomes -60
          // to 30. The swing ranges are symmetric and need no such care.
          j->setAngularLowerLimit(btVector3(-kTwistHigh * toRad, -kSwing * toRad, -kSwing * toRad));
          j->setAngularUpperLimit(btVector3(-kTwistLow * toRad, kSwing * toRad, kSwing * toRad));
          for (int i = 0; i < 6; ++i) j->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
          // Bullet compares an impulse, so the force limit is multiplied by the step: 1e6 * 0.02 =
          // 20000.
          j->setBreakingImpulseThreshold(1e6f * kStep);
        } else {
          // A lower limit above the upper one marks an axis as free. Linear axes start out locked
          // in this constraint type, so without these lines the hips would be pinned in the air.
          j->setLinearLowerLimit(btVector3(1.f, 1.f, 1.f));
          j->setLinearUpperLimit(btVector3(-1.f, -1.f, -1.f));
          j->setAngularLowerLimit(btVector3(1.f, 1.f, 1.f));
          j->setAngularUpperLimit(btVector3(-1.f, -1.f, -1.f));
        }
        drives.push_back(j);
        parts.push_back(rb);
      }
      spines.push_back(parts[1]);
    }

    for (int r = 0; r < kRopes; ++r) {
      shapes.push_back(std::make_unique<btSphereShape>(0.1f));
      // Taken now because the next push makes the anchor's shape the last entry. All segments of a
      // rope share this one sphere.
      btCollisionShape* segmentShape = shapes.back().get();
      // An empty shape lets the anchor be a body that joints can hold while it touches nothing.
      shapes.push_back(std::make_unique<btEmptyShape>());
      btRigidBody* anchor = Body(shapes.back().get(), 0.f, Bt(AnchorPosition(r, 0.f)),
                                 btBroadphaseProxy::KinematicFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      anchor->setCollisionFlags(anchor->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Keeps the anchor awake. It was added as an immovable body, which Bullet puts to sleep, and
      // its motion has to be picked up at each step.
      anchor->setActivationState(DISABLE_DEACTIVATION);
      anchors.push_back(anchor);
      btRigidBody* previous = anchor;
      // The same conversion as for the parts, here for a drag of 1: a factor of 0.98 per step,
      // raised to the 50th power, leaves 0.364, so the damping is about 0.636.
      const float linear = 1.f - std::pow(1.f - 1.f * kStep, 1.f / kStep);
      for (int i = 0; i < kSegments; ++i) {
        btRigidBody* rb = Body(segmentShape, 1.f, Bt(SegmentPosition(r, i)), kRopeGroup,
                               btBroadphaseProxy::AllFilter ^ kRopeGroup);
        rb->setDamping(linear, linear);
        auto spring = [&](btRigidBody& to) {
          // Both anchors start at the segment's centre, so a spring is at rest in the starting
          // layout and pulls once the two points part.
          btGeneric6DofSpring2Constraint* j = Joint(to, *rb, rb->getCenterOfMassPosition(), rb->getCenterOfMassPosition());
          // Frees all six axes, leaving the motor row that Step sets up as the one thing that
          // acts.
          for (int k = 0; k < 6; ++k) j->setLimit(k, 1.f, -1.f);
          springs.push_back(j);
        };
        spring(*previous);
        if (i == kSegments - 1) spring(*spines[static_cast<std::size_t>(r)]);
        previous = rb;
      }
    }
  }

  void Step() {
    time += kStep;
    for (int r = 0; r < kRopes; ++r)
      anchors[static_cast<std::size_t>(r)]->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), Bt(AnchorPosition(r, time))));
    for (btGeneric6DofSpring2Constraint* j : drives) {
      // Must run before SoftRow and getAngle, which read the axes and angles it refreshes from the
      // bodies' current poses.
      j->calculateTransforms();
      for (int i = 0; i < 3; ++i) SoftRow(*j, 3 + i, kDriveSpring, kDriveDamper, btNormalizeAngle(j->getAngle(i)));
    }
    for (btGeneric6DofSpring2Constraint* j : springs) {
      // One row along the line between the anchors, which are all it needs
      // of the joint's transforms (the step recomputes them from the new frame).
      const btTransform& bodyA = j->getRigidBodyA().getCenterOfMassTransform();
      // The layout SoftRow expects: the axis, filled in below, then the anchor on body A and the
      // anchor on body B in world space.
      btVector3 row[3] = {btVector3(0.f, 0.f, 0.f), bodyA(j->getFrameOffsetA().getOrigin()),
                          j->getRigidBodyB().getCenterOfMassTransform()(j->getFrameOffsetB().getOrigin())};
      const btVector3 d = row[2] - row[1];
      const float length = d.length();
      btVector3& x = row[0];
      // When the anchors coincide there is no direction to normalise, so the joint keeps the axis
      // of its present frame.
      if (length > 1e-6f) {
        btVector3 y, z;
        x = d / length;
        btPlaneSpace1(x, y, z);
        // Builds a world basis whose first column is the line between the anchors, then turns it
        // into body A's space. Row 0 of the constraint thus acts along the spring, which turns as
        // the rope swings.
        j->getFrameOffsetA().setBasis(bodyA.getBasis().transpose() *
                                      btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
      } else {
        x = (bodyA.getBasis() * j->getFrameOffsetA().getBasis()).getColumn(0);
      }
      // The rest length is 0, so the whole distance is the error.
      SoftRow(*j, 0, kRopeSpring, kRopeDamper, length, row);
    }
    // With zero substeps Bullet takes exactly one step of the given length, without accumulating
    // or interpolating time. The drive rows above are valid for this one step.
    world->stepSimulation(kStep, 0, kStep);
  }

  ~BulletScene() {
    // Constraints leave first because they refer to the bodies. If Build never ran, both lists and
    // ground are empty and the null world is not touched.
    for (auto& c : constraints) world->removeConstraint(c.get());
    for (auto& b : bodies) world->removeRigidBody(b.get());
    if (ground) world->removeCollisionObject(ground.get());
  }
};


// Steps the scene, counting heap allocations of the code around Bullet
// (operator new) and of Bullet itself (its aligned allocator) per step.
template <typename Scene, typename StepFn>
void RunScene(benchmark::State& state, Scene& scene, StepFn&& step) {
  // Settle, and let every buffer (ours and Bullet's) reach its high-water mark.
  for (int i = 0; i < 3000; ++i) scene.Step();
  // Read after settling, so that the growth of buffers during those steps is not charged to the
  // measured ones.
  const std::size_t news = Bench::AllocationCount(), bullets = BulletAllocations();
  double steps = 0.0;
  for (auto _ : state) {
    step();
    steps += 1.0;
  }
  // Avoids a division by zero when the loop did not run.
  if (steps > 0.0) {
    state.counters["new/step"] = static_cast<double>(Bench::AllocationCount() - news) / steps;
    state.counters["bt_alloc/step"] = static_cast<double>(BulletAllocations() - bullets) / steps;
  }
}

void BM_FightStep_EngineComponents(benchmark::State& state) {
  Engine::Statics::ResetAll();
  {
    // The inner block ends the scene, and with it the pointers to engine objects, before the
    // statics are reset.
    EngineScene scene;
    scene.Build();
    RunScene(state, scene, [&] { scene.Step(); });
  }
  Engine::Statics::ResetAll();
}

void BM_FightStep_BulletDirect(benchmark::State& state) {
  BulletScene scene;
  scene.Build();
  RunScene(state, scene, [&] { scene.Step(); });
}

// Both scenes stepped in turn within each iteration, the first alternating,
// so that a busy machine and warm caches favour neither; the ratio printed
// at the end comes from here.
double g_engineSeconds = 0.0, g_bulletSeconds = 0.0;
double g_engineRaySeconds = 0.0, g_bulletRaySeconds = 0.0;
// Stays at -1 until the interleaved benchmark has run. It is set along with the two times, and
// main prints it just when those are there.
double g_engineNewsPerStep = -1.0;

using Clock = std::chrono::steady_clock;

// Times a and b in turn, a first on even rounds and b first on odd ones.
template <typename A, typename B>
void Alternate(std::int64_t round, A&& a, B&& b, Clock::duration& inA, Clock::duration& inB) {
  // Three clock readings bound two adjacent intervals. Since the order flips with the round, a's
  // time is the first interval on even rounds and the second on odd ones.
  const auto t0 = Clock::now();
  if (round % 2 == 0) a();
  else b();
  const auto t1 = Clock::now();
  if (round % 2 == 0) b();
  else a();
  const auto t2 = Clock::now();
  inA += round % 2 == 0 ? t1 - t0 : t2 - t1;
  inB += round % 2 == 0 ? t2 - t1 : t1 - t0;
}

// Runs 60 simulated seconds. Both scenes take the same number of steps, so their anchors are at
// the same angle when measuring begins.
void Settle(EngineScene& engine, BulletScene& bullet) {
  for (int i = 0; i < 3000; ++i) {
    engine.Step();
    bullet.Step();
  }
}

void BM_FightStep_Interleaved(benchmark::State& state) {
  Engine::Statics::ResetAll();
  {
    EngineScene engine;
    engine.Build();
    BulletScene bullet;
    bullet.Build();
    Settle(engine, bullet);
    Clock::duration inEngine{}, inBullet{};
    std::int64_t round = 0;
    const std::size_t news = Bench::AllocationCount();
    std::size_t bulletNews = 0;
    for (auto _ : state) {
      Alternate(
          round++, [&] { engine.Step(); },
          [&] {
            // The raw scene's own use of operator new is collected here and subtracted below, so
            // that the reported figure is left to the engine's side.
            const std::size_t before = Bench::AllocationCount();
            bullet.Step();
            bulletNews += Bench::AllocationCount() - before;
          },
          inEngine, inBullet);
    }
    const double n = static_cast<double>(state.iterations());
    // Overwritten, not added to: the library may call this function several times while it looks
    // for an iteration count, and the printed ratio comes from the last call.
    g_engineSeconds = std::chrono::duration<double>(inEngine).count();
    g_bulletSeconds = std::chrono::duration<double>(inBullet).count();
    g_engineNewsPerStep = static_cast<double>(Bench::AllocationCount() - news - bulletNews) / n;
    state.counters["engine_us"] = g_engineSeconds / n * 1e6;
    state.counters["bullet_us"] = g_bulletSeconds / n * 1e6;
    state.counters["ratio"] = g_bulletSeconds > 0.0 ? g_engineSeconds / g_bulletSeconds : 0.0;
    state.counters["engine_new/step"] = g_engineNewsPerStep;
  }
  Engine::Statics::ResetAll();
}

// Rays straight down over the characters and the ground, between steps.
constexpr int kRays = 16;
Engine::Vector3 RayOrigin(int i) {
  return {-6.f + 12.f * static_cast<float>(i) / static_cast<float>(kRays - 1), 3.f, 0.05f * static_cast<float>(i % 3)};
}

void BM_Raycast_Interleaved(benchmark::State& state) {
  Engine::Statics::ResetAll();
  {
    EngineScene engine;
    engine.Build();
    BulletScene bullet;
    bullet.Build();
    Settle(engine, bullet);
    const Engine::Vector3 down(0.f, -1.f, 0.f);
    // From height 3 the rays end at -7, well below the ground's top face, so they reach it
    // wherever no character is in the way.
    constexpr float kReach = 10.f;
    Clock::duration inEngine{}, inBullet{};
    std::int64_t round = 0;
    int engineHits = 0, bulletHits = 0;
    for (auto _ : state) {
      Alternate(
          round++,
          [&] {
            for (int i = 0; i < kRays; ++i) {
              Engine::RaycastHit hit;
              engineHits += Engine::Physics::Raycast(RayOrigin(i), down, hit, kReach) ? 1 : 0;
              benchmark::DoNotOptimize(hit);
            }
          },
          [&] {
            for (int i = 0; i < kRays; ++i) {
              const btVector3 from = Bt(RayOrigin(i)), to = Bt(RayOrigin(i) + down * kReach);
              // A callback remembers the closest hit so far, so each ray needs a fresh one.
              btCollisionWorld::ClosestRayResultCallback cb(from, to);
              bullet.world->rayTest(from, to, cb);
              bulletHits += cb.hasHit() ? 1 : 0;
              benchmark::DoNotOptimize(cb.m_hitPointWorld);
            }
          },
          inEngine, inBullet);
    }
    // A ratio means little if the two sides hit different things. This compares totals over all
    // rounds, not single rays.
    if (engineHits != bulletHits) state.SkipWithError("the two scenes disagree on the hits");
    // Counts rays rather than iterations, so the times below are per ray.
    const double n = static_cast<double>(state.iterations()) * kRays;
    g_engineRaySeconds = std::chrono::duration<double>(inEngine).count();
    g_bulletRaySeconds = std::chrono::duration<double>(inBullet).count();
    state.counters["engine_ns"] = g_engineRaySeconds / n * 1e9;
    state.counters["bullet_ns"] = g_bulletRaySeconds / n * 1e9;
    state.counters["ratio"] = g_bulletRaySeconds > 0.0 ? g_engineRaySeconds / g_bulletRaySeconds : 0.0;
  }
  Engine::Statics::ResetAll();
}

BENCHMARK(BM_FightStep_EngineComponents)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FightStep_BulletDirect)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
// Runs longer than the single-scene benchmarks because each iteration holds a step of both scenes.
BENCHMARK(BM_FightStep_Interleaved)->Unit(benchmark::kMicrosecond)->MinTime(4.0);
BENCHMARK(BM_Raycast_Interleaved)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede any Bullet allocation, so that a block released through CountedFree was also
  // obtained through CountedAlloc.
  btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The times stay zero if a command-line filter left the benchmark out; then there is no ratio to
  // print.
  if (g_bulletSeconds > 0.0)
    std::printf("engine step / Bullet step: %.3f (interleaved, alternating; target at most 1.05), %.1f new/step\n",
                g_engineSeconds / g_bulletSeconds, g_engineNewsPerStep);
  if (g_bulletRaySeconds > 0.0)
    std::printf("Physics::Raycast / rayTest: %.3f (interleaved, alternating; target at most 1.5)\n",
                g_engineRaySeconds / g_bulletRaySeconds);
  return 0;
}
