/*
 * Checks how rigid bodies behave once stepped: falling, forces and torques, drag, constraints,
 * kinematic motion, centre of mass and explosions, and the exact bits of the rotations written to
 * transforms. Most tests create a ball, change its settings, push it and compare position or
 * velocity after a counted number of fixed steps. Transforms and bodies feed each other: edits to
 * a transform reach the body at a sync or step, and a step writes dynamic bodies back. A push made
 * before the body is in the simulation, or an extra step after it, would therefore change the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/physics/physics_scene.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;

// The ball's radius is 0.5 and the ground's surface lies at height 0, so it rests with its centre
// near 0.5. The early check proves that it really fell before it came to rest.
TEST(Rigidbody, FallingBallComesToRestOnTheGroundAndWritesItsTransform) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0.f, 3.f, 0.f));
  Steps(10);
  EXPECT_LT(ball->transform()->position().y, 3.f);
  EXPECT_LT(ball->velocity().y, -1.f);
  Steps(200);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(ball->velocity()), 0.05f);
}

// The write-back turns a body's basis into a rotation with its own copy of
// Bullet's conversion; the poses it writes must keep their bits, on each of
// the conversion's four branches and on the slightly skewed bases that
// integration leaves.
TEST(Rigidbody, TheWrittenRotationHasTheBitsOfBulletsOwnConversion) {
  std::vector<btMatrix3x3> bases;
  const btVector3 axes[] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 1.f, 0.f}, {0.3f, -1.f, 0.7f}};
  // From no turn through half turns: a positive trace, then each largest diagonal.
  const float angles[] = {0.f, 0.1f, 1.f, 2.f, 2.5f, 3.f, 3.14159265f, -2.8f};
  // Five axes by eight angles give 40 exact rotations, before the random ones are added.
  for (const btVector3& axis : axes)
    for (float angle : angles) bases.emplace_back(btQuaternion(axis.normalized(), angle));
  // A fixed seed repeats the same draws on each run of a build, so a mismatch can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.f, 1.f);
  for (int i = 0; i < 2000; ++i) {
    btQuaternion q(unit(random), unit(random), unit(random), unit(random));
    // Normalising divides by the length, so draws close to zero are left out.
    if (q.length2() < 1e-4f) continue;
    btMatrix3x3 m(q.normalized());
    // Skewed a little, off unit length, as steps of integration leave a basis.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] += 1e-4f * unit(random);
    bases.push_back(m);
  }
  // Degenerate bases too: nothing in them, a NaN, a non-rotation with every
  // diagonal negative.
  bases.emplace_back(0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
  // Comparisons with a NaN are false, so the branch taken depends on how each test is written; a
  // copy that turns one comparison round would give itself away here.
  bases.emplace_back(std::nanf(""), 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f);
  // The three equal diagonals also tie the search for the largest, so the order of those
  // comparisons matters.
  bases.emplace_back(-1.f, 0.2f, 0.f, 0.f, -1.f, 0.f, 0.3f, 0.f, -1.f);
  // The batched conversion, over a count that leaves a remainder, and the
  // single one must both keep Bullet's bits.
  std::vector<Quaternion> batched(bases.size());
  detail::RotationsOf(bases.data(), batched.data(), bases.size());
  // With no draw skipped there are 40 + 2000 + 3 = 2043 bases, three over a multiple of four.
  // Adding a basis to the lists above can make this fail; the count must keep a remainder.
  ASSERT_NE(bases.size() % 4, 0u);
  int mismatches = 0, batchMismatches = 0;
  for (std::size_t i = 0; i < bases.size(); ++i) {
    const Quaternion ours = detail::RotationOf(bases[i]);
    btQuaternion converted;
    bases[i].getRotation(converted);
    // Bullet's result goes through the same conversion and normalising step as the code under
    // test, so a difference comes from the matrix conversion.
    const Quaternion bullets = detail::Normalized(detail::FromBt(converted));
    // Bytes are compared rather than values: == would accept -0 for 0 and would reject a NaN that
    // matches bit for bit.
    if (std::memcmp(&ours, &bullets, sizeof(Quaternion)) != 0) ++mismatches;
    if (std::memcmp(&batched[i], &bullets, sizeof(Quaternion)) != 0) ++batchMismatches;
  }
  EXPECT_EQ(mismatches, 0) << "of " << bases.size() << " bases";
  EXPECT_EQ(batchMismatches, 0) << "of " << bases.size() << " bases, batched";
}

// With push 10, mass 2 and a step of 0.02 s: Force gives 10 * 0.02 / 2 = 0.1, Acceleration leaves
// out the mass for 0.2, Impulse leaves out the time for 5, and VelocityChange leaves out both for
// 10.
TEST(Rigidbody, ForceModesChangeVelocityByTheirOwnRule) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one 0.02 s step, mass 2, push 10
  };
  const Case cases[] = {{ForceMode::Force, 0.1f},
                        {ForceMode::Acceleration, 0.2f},
                        {ForceMode::Impulse, 5.f},
                        {ForceMode::VelocityChange, 10.f}};
  for (const Case& c : cases) {
    Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f), 0.5f, 2.f);
    rb->SetUseGravity(false);
    // Brings the new ball into the simulation without advancing time, so exactly one step follows
    // the push.
    Physics::SyncTransforms();
    rb->AddForce(Vector3(10.f, 0.f, 0.f), c.mode);
    Physics::Simulate(kStep);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    // The next case puts its ball in the same place, so this one must be gone first or the two
    // would overlap and push each other apart.
    Destroy(rb->gameObject());
    Steps(1);
  }
}

TEST(Rigidbody, TorqueModesSpinTheBodyAboutTheWorldAxis) {
  Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f), 0.5f, 2.f);
  rb->SetUseGravity(false);
  // Without angular drag the first spin of 3 is still whole when the second torque is added.
  rb->SetAngularDrag(0.f);
  Physics::SyncTransforms();
  rb->AddTorque(Vector3(0.f, 3.f, 0.f), ForceMode::VelocityChange);
  Physics::Simulate(kStep);
  EXPECT_TRUE(Near(rb->angularVelocity(), Vector3(0.f, 3.f, 0.f), 1e-4f));
  // A sphere of mass 2 and radius 0.5 has inertia 0.2; an impulse of 0.2 adds 1 rad/s.
  rb->AddTorque(Vector3(0.2f, 0.f, 0.f), ForceMode::Impulse);
  Physics::Simulate(kStep);
  EXPECT_TRUE(Near(rb->angularVelocity(), Vector3(1.f, 3.f, 0.f), 1e-3f));
}

// Each step multiplies the velocity by 1 - 2 * 0.02 = 0.96: 10 becomes 9.6, then 9.216.
// Exponential decay would give about 9.608 after one step, which the tolerance rejects.
TEST(Rigidbody, DragShrinksVelocityByDragTimesStepEachStep) {
  Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f));
  rb->SetUseGravity(false);
  rb->SetDrag(2.f);
  Physics::SyncTransforms();
  rb->SetVelocity(Vector3(10.f, 0.f, 0.f));
  Physics::Simulate(kStep);
  EXPECT_NEAR(rb->velocity().x, 10.f * (1.f - 2.f * kStep), 1e-3f);
  Physics::Simulate(kStep);
  EXPECT_NEAR(rb->velocity().x, 10.f * (1.f - 2.f * kStep) * (1.f - 2.f * kStep), 1e-3f);
}

TEST(Rigidbody, GravityOffKeepsTheBodyFloatingAndOnAgainDropsIt) {
  Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f));
  rb->SetUseGravity(false);
  Steps(20);
  EXPECT_NEAR(rb->transform()->position().y, 5.f, 1e-5f);
  // The body has been floating at rest for 20 steps; switching gravity on has to set it moving
  // without any other push.
  rb->SetUseGravity(true);
  Steps(20);
  EXPECT_LT(rb->transform()->position().y, 4.9f);
}

TEST(Rigidbody, FrozenAxesDoNotMoveOrTurn) {
  Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f));
  // Gravity stays on, so the frozen Y position must hold against it as well as against pushes. X
  // movement and Y turning are left free to show that the other axes still work.
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                     RigidbodyConstraints::FreezeRotationZ);
  Steps(1);
  rb->AddForce(Vector3(1.f, 0.f, 0.f), ForceMode::VelocityChange);
  rb->AddTorque(Vector3(5.f, 5.f, 5.f), ForceMode::VelocityChange);
  Steps(10);
  EXPECT_NEAR(rb->transform()->position().y, 5.f, 1e-5f);
  EXPECT_GT(rb->transform()->position().x, 0.1f);
  const Vector3 w = rb->angularVelocity();
  // Compared exactly: a frozen axis must have no spin at all, not merely a small one. The free
  // axis gets a loose bound, which leaves room for damping.
  EXPECT_EQ(w.x, 0.f);
  EXPECT_EQ(w.z, 0.f);
  EXPECT_GT(w.y, 1.f);
}

TEST(Rigidbody, SpinIsClampedToMaxAngularVelocity) {
  Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f));
  rb->SetUseGravity(false);
  rb->SetMaxAngularVelocity(5.f);
  Steps(1);
  rb->AddTorque(Vector3(0.f, 0.f, 100.f), ForceMode::VelocityChange);
  Steps(1);
  // The torque asks for 100 rad/s; the limit of 5 applies to the length of the spin vector.
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 5.f, 1e-3f);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndItsParent) {
  SceneObject* platform = Node("Platform", Vector3(0.f, 1.f, 0.f));
  // Node takes a world position even under a parent: the child is expected at height 2, not at 1 +
  // 2.
  SceneObject* child = Node("Child", Vector3(0.f, 2.f, 0.f), platform);
  auto* rb = child->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  child->AddComponent<BoxCollider>();
  Steps(5);
  EXPECT_TRUE(Near(rb->position(), Vector3(0.f, 2.f, 0.f), 1e-5f)) << "no gravity on a kinematic body";
  // The child itself is not touched. Its body has to notice that the parent moved and go along by
  // the same 3 units.
  platform->transform()->SetPosition(Vector3(3.f, 1.f, 0.f));
  Steps(1);
  EXPECT_TRUE(Near(rb->position(), Vector3(3.f, 2.f, 0.f), 1e-5f));
  child->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vector3(0.f, 1.f, 0.f)));
  Steps(1);
  EXPECT_TRUE(SameRotation(rb->rotation(), child->transform()->rotation(), 0.01f));
}

// The step writes the falling parent's transform; the kinematic body under it
// is not written, and must still follow it.
TEST(Rigidbody, AKinematicBodyUnderAFallingBodyFollowsIt) {
  Rigidbody* parent = Ball(Vector3(0.f, 5.f, 0.f), 0.2f);
  parent->SetUseGravity(true);
  SceneObject* child = Node("Child", Vector3(2.f, 5.f, 0.f), parent->gameObject());
  auto* rb = child->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  child->AddComponent<SphereCollider>()->SetRadius(0.2f);
  Steps(20);
  const Vector3 p = parent->transform()->position();
  EXPECT_LT(p.y, 4.5f) << "the parent falls";
  // The last step moved the parent after the child's body had been placed, so one more sync is
  // needed before the two can be compared.
  Physics::SyncTransforms();
  EXPECT_TRUE(Near(rb->position(), parent->transform()->position() + Vector3(2.f, 0.f, 0.f), 1e-4f))
      << "the body is where its transform is, under the parent";
}

// Setting the transform moves the body but keeps its speed: one step at 1 unit per second then
// adds 0.02 to x = 10. Were the jump treated as motion, the velocity would be far higher.
TEST(Rigidbody, MovingADynamicBodysTransformTeleportsIt) {
  Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f));
  rb->SetUseGravity(false);
  Steps(1);
  rb->SetVelocity(Vector3(1.f, 0.f, 0.f));
  rb->transform()->SetPosition(Vector3(10.f, 5.f, 0.f));
  Steps(1);
  EXPECT_NEAR(rb->transform()->position().x, 10.f + kStep, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
}

TEST(Rigidbody, KinematicMovePositionCarriesTheBodyThereInOneStep) {
  SceneObject* o = Node("Mover", Vector3(0.f, 0.f, 0.f));
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  o->AddComponent<BoxCollider>();
  Steps(1);
  rb->MovePosition(Vector3(0.5f, 0.f, 0.f));
  EXPECT_EQ(o->transform()->position().x, 0.f) << "moves with the step, not at once";
  Steps(1);
  EXPECT_NEAR(o->transform()->position().x, 0.5f, 1e-5f);
  // The reported velocity comes from the distance moved in the step: 0.5 / 0.02 = 25.
  EXPECT_NEAR(rb->velocity().x, 0.5f / kStep, 1e-2f);
}

// Ten kinematic steps under gravity must not build up hidden speed that is let loose at the
// switch; the ball then falls and rests like any other.
TEST(Rigidbody, SwitchingKinematicOffStartsFromRest) {
  Ground();
  Rigidbody* rb = Ball(Vector3(0.f, 3.f, 0.f));
  rb->SetIsKinematic(true);
  Steps(10);
  EXPECT_NEAR(rb->transform()->position().y, 3.f, 1e-5f);
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->velocity(), Vector3(0.f));
  Steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f);
}

TEST(Rigidbody, CentreOfMassWeighsTheCollidersByVolume) {
  SceneObject* o = Node("Body", Vector3(1.f, 2.f, 3.f));
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  auto* a = o->AddComponent<BoxCollider>();
  a->SetCenter(Vector3(-1.f, 0.f, 0.f));
  SceneObject* child = Node("Child", Vector3(3.f, 2.f, 3.f), o);
  // The child stands at world x = 3, which is x = 2 in the body's space.
  child->AddComponent<BoxCollider>()->SetSize(Vector3(2.f, 1.f, 1.f));  // twice the volume
  // Weights 1 at x = -1 and 2 at x = +2 (local): centre at x = 1.
  EXPECT_TRUE(Near(rb->centerOfMass(), Vector3(1.f, 0.f, 0.f), 1e-4f));
  // The body's origin is at x = 1, so the local centre at x = 1 lies at world x = 2.
  EXPECT_TRUE(Near(rb->worldCenterOfMass(), Vector3(2.f, 2.f, 3.f), 1e-4f));
  // The pose stays the transform's, not the centre of mass's.
  Steps(2);
  // Simulating about a centre one unit away from the origin means this offset has to be taken out
  // again on write-back; otherwise the object would jump by it.
  EXPECT_TRUE(Near(o->transform()->position(), Vector3(1.f, 2.f, 3.f), 1e-4f));
}

TEST(Rigidbody, ForcesOnAnInactiveBodyAreDropped) {
  Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f));
  rb->SetUseGravity(false);
  rb->gameObject()->SetActive(false);
  // The push must be lost, not stored: if it were kept until reactivation, the ball would have
  // moved 0.3 after the three steps.
  rb->AddForce(Vector3(5.f, 0.f, 0.f), ForceMode::VelocityChange);
  rb->gameObject()->SetActive(true);
  Steps(3);
  EXPECT_NEAR(rb->transform()->position().x, 0.f, 1e-6f);
}

// Explosions fall off linearly from the centre to the radius, measured to
// the nearest point of the body; the upward modifier tilts the push up.
TEST(Rigidbody, ExplosionForceFallsOffWithDistance) {
  const float radius = 4.f, push = 10.f, ball = 0.1f;
  // Less the ball radius of 0.1, the reaches are 0.5, 1, 2, 3.95 and 4.1, giving speeds of 8.75,
  // 7.5, 5, 0.125 and 0. The fourth ball has its centre outside the radius of 4 but its surface
  // inside, so it still gets a push.
  const std::vector<float> distances = {0.6f, 1.1f, 2.1f, 4.05f, 4.2f};
  std::vector<Rigidbody*> bodies;
  for (std::size_t i = 0; i < distances.size(); ++i) {
    // Each ball has its own row along z, 10 apart, with its explosion centred on that row. The
    // balls cannot touch and the push runs purely along x.
    Rigidbody* rb = Ball(Vector3(distances[i], 0.f, 10.f * static_cast<float>(i)), ball);
    rb->SetUseGravity(false);
    bodies.push_back(rb);
  }
  Steps(1);
  for (std::size_t i = 0; i < distances.size(); ++i)
    bodies[i]->AddExplosionForce(push, Vector3(0.f, 0.f, 10.f * static_cast<float>(i)), radius, 0.f,
                                 ForceMode::VelocityChange);
  // No step is run after the explosions, so the velocity change must be readable at once.
  for (std::size_t i = 0; i < distances.size(); ++i) {
    const float reach = distances[i] - ball;
    const float expected = reach > radius ? 0.f : push * (1.f - reach / radius);
    EXPECT_NEAR(bodies[i]->velocity().x, expected, 1e-3f) << "at " << distances[i];
    EXPECT_NEAR(bodies[i]->velocity().y, 0.f, 1e-4f);
  }
  EXPECT_GT(bodies[0]->velocity().x, bodies[1]->velocity().x);
  EXPECT_GT(bodies[1]->velocity().x, bodies[2]->velocity().x);
}

// The near ball's closest point to the centre is (1, 0, 0). A modifier of 1 lowers the push's
// origin to (0, -1, 0), so it rises as much as it moves sideways. Aiming at the ball's centre at
// 1.1 would give a ratio of about 0.91.
TEST(Rigidbody, ExplosionWithUpwardModifierLiftsAndZeroRadiusReachesAnywhere) {
  Rigidbody* near = Ball(Vector3(1.1f, 0.f, 0.f), 0.1f);
  Rigidbody* far = Ball(Vector3(0.f, 0.f, 100.f), 0.1f);
  near->SetUseGravity(false);
  far->SetUseGravity(false);
  Steps(1);
  near->AddExplosionForce(10.f, Vector3(0.f), 5.f, 1.f, ForceMode::VelocityChange);
  const Vector3 v = near->velocity();
  EXPECT_GT(v.y, 0.f);
  EXPECT_NEAR(v.y / v.x, 1.f, 1e-3f) << "from (0, -1, 0) toward (1, 0, 0)";
  // A radius of zero turns off both the range limit and the falloff, so a ball 100 units away gets
  // the full 10.
  far->AddExplosionForce(10.f, Vector3(0.f), 0.f, 0.f, ForceMode::VelocityChange);
  EXPECT_NEAR(far->velocity().z, 10.f, 1e-3f);
}

TEST(Rigidbody, KinematicBodiesIgnoreForcesAndExplosions) {
  Rigidbody* rb = Ball(Vector3(1.f, 0.f, 0.f));
  rb->SetIsKinematic(true);
  Steps(1);
  rb->AddForce(Vector3(10.f, 0.f, 0.f), ForceMode::VelocityChange);
  rb->AddExplosionForce(100.f, Vector3(0.f), 5.f);
  // Two steps give a wrongly accepted push time to show as movement; at 10 units per second it
  // would be 0.4, far above the tolerance.
  Steps(2);
  EXPECT_TRUE(Near(rb->transform()->position(), Vector3(1.f, 0.f, 0.f), 1e-6f));
}

}  // namespace
}  // namespace Engine
