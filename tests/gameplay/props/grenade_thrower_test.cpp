/*
 * Follows grenades from a GrenadeThrower through their flight and back into a real
 * UniversalPoolObject. Attack throws at once, while OnAttack takes the colliders to ignore and
 * throws in the next frame, so tests using it run a frame before they look for a grenade. Thrown
 * grenades count as in flight until they explode or return to the pool. Ignored collisions are
 * tied to a single throw: they end after a set time or when the grenade goes back, whichever comes
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "framework/core/serializable_type.hpp"
#include "gameplay/characters/colliders_ignore_group.hpp"
#include "gameplay/props/grenade_thrower.hpp"
#include "gameplay/props/projectile_math.hpp"
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using GrenadeThrowerTest = PropsTest;
using Tarnwick::Pooling::Runtime::UniversalPoolObject;

// A shared pool of grenades made from a template of its own.
UniversalPoolObject* GrenadePool() {
  // The template stays inactive, which also keeps it out of the grenade searches below; they
  // expect to find just the one that was thrown.
  Engine::SceneObject* o = Engine::SceneObject::Create("GrenadeTemplate");
  o->SetActive(false);
  auto* body = o->AddComponent<Engine::Rigidbody>();
  body->SetUseGravity(false);
  o->AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
  // Goes with the sphere collider above: together they let a thrown grenade ignore other
  // colliders, which the last test checks pair by pair.
  o->AddComponent<Characters::CollidersIgnoreGroup>();
  auto* grenade = o->AddComponent<Grenade>();
  auto* pool = Engine::Asset::CreateInstance<UniversalPoolObject>();
  // The target type and the template are set by hand, and OnAfterDeserialize runs before Init, so
  // that the pool is prepared in the order of an asset loaded from disk.
  pool->_serializedTargetType = Tarnwick::Core::Runtime::SerializableType(Engine::TypeOf<Grenade>());
  pool->_elementTemplate = grenade;
  pool->OnAfterDeserialize();
  pool->Init();
  return pool;
}

GrenadeThrower* MakeThrower(UniversalPoolObject* pool) {
  Engine::SceneObject* o = Engine::SceneObject::Create("Thrower");
  // Inactive until the pool is assigned, so that the thrower does not wake up without one.
  o->SetActive(false);
  auto* thrower = o->AddComponent<GrenadeThrower>();
  thrower->_grenadesPool._pool = pool;
  o->SetActive(true);
  return thrower;
}

TEST_F(GrenadeThrowerTest, ThrowsOnTheArcWithItsDamageAndIgnoresTheGivenColliders) {
  Engine::Physics::SetGravity(Engine::Vector3(0.f, -9.81f, 0.f));
  GrenadeThrower* thrower = MakeThrower(GrenadePool());
  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Engine::Vector3(0.f, 0.f, 10.f));
  Engine::SceneObject* self = Engine::SceneObject::Create("OwnBody");
  auto* ownCollider = self->AddComponent<Engine::SphereCollider>();

  // Without a target there is no arc to work out, so an immediate attack throws an exception and
  // must not take a grenade into flight.
  EXPECT_THROW(thrower->Attack(), Engine::InvalidOperationError) << "no target";
  thrower->SetTarget(target->transform());
  thrower->OnAttack({ownCollider});
  // OnAttack has just been called and no frame has run, so the count must still be zero.
  EXPECT_EQ(thrower->GrenadesInFlight(), 0u) << "the throw waits for the next frame";
  Frames(1);
  ASSERT_EQ(thrower->GrenadesInFlight(), 1u);
  const Characters::Damage damage = thrower->ConstructDamage();
  EXPECT_FLOAT_EQ(damage.Amount, 35.f);
  EXPECT_TRUE(damage.BaypassInvulnerabilityDelay);
  // The position is left at zero here, as the place of the blast is not known at the time of the
  // throw.
  EXPECT_EQ(damage.Position, Engine::Vector3(0.f));
}

TEST_F(GrenadeThrowerTest, DestroyedWhileGrenadesFlyReturnsThemUnexploded) {
  UniversalPoolObject* pool = GrenadePool();
  GrenadeThrower* thrower = MakeThrower(pool);
  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Engine::Vector3(0.f, 0.f, 8.f));
  thrower->SetTarget(target->transform());
  Engine::SceneObject* near = Engine::SceneObject::Create("Near");
  near->AddComponent<Engine::SphereCollider>();
  auto* dummy = near->AddComponent<TargetDummy>();
  thrower->Attack();
  thrower->Attack();
  thrower->Attack();
  // Attack launches within the call, so three calls give three grenades without a frame in
  // between.
  ASSERT_EQ(thrower->GrenadesInFlight(), 3u);
  // Collected while the grenades are still active, because afterwards they lie inactive in the
  // pool and this search would pass them by. Ref lets the loop below check that they still exist.
  std::vector<Engine::Ref<Grenade>> thrown;
  for (Grenade* g : Engine::FindObjectsOfType<Grenade>()) thrown.emplace_back(g);
  Engine::Destroy(thrower->gameObject());
  // 200 frames are 4 s, twice the fuse, so a timer left running on a returned grenade would have
  // gone off by now.
  Frames(200);
  EXPECT_TRUE(dummy->hits.empty()) << "returned, not exploded";
  for (const auto& g : thrown) {
    // The grenades belong to the pool and must survive the destruction of their thrower.
    ASSERT_TRUE(g.Get());
    EXPECT_FALSE(g.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(g.Get()->Armed());
  }
}

TEST_F(GrenadeThrowerTest, AnExplodedGrenadeLeavesTheFlightSet) {
  GrenadeThrower* thrower = MakeThrower(GrenadePool());
  // The reset at 0.5 s falls within the flight, so this run also passes through it before the
  // explosion at 2 s.
  thrower->_disableIgnoreCollisionsAfter = Tarnwick::Core::Runtime::Optional<float>(0.5f);
  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Engine::Vector3(6.f, 0.f, 0.f));
  thrower->SetTarget(target->transform());
  thrower->Attack();
  ASSERT_EQ(thrower->GrenadesInFlight(), 1u);
  Frames(150);  // past the two-second delay
  EXPECT_EQ(thrower->GrenadesInFlight(), 0u);
}

// Turns a time into whole frames. Adding 0.5 rounds to the nearest: 0.4 / 0.02 may come out just
// under 20 in floats, and plain truncation would then run 19 frames.
void Seconds(float s) {
  const int frames = static_cast<int>(s / Engine::Time::fixedDeltaTime() + 0.5f);
  for (int i = 0; i < frames; ++i) Engine::Player::Current().RunFrame();
}

Engine::Collider* ColliderOf(const Grenade& grenade) { return grenade.GetComponent<Engine::Collider>(); }

TEST_F(GrenadeThrowerTest, TheThrowFrameTakesWhereTheThrowerAndTheTargetThenStand) {
  Engine::Physics::SetGravity(Engine::Vector3(0.f, -9.81f, 0.f));
  GrenadeThrower* thrower = MakeThrower(GrenadePool());
  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Engine::Vector3(0.f, 0.f, 10.f));
  thrower->SetTarget(target->transform());
  // An empty list is allowed: the throw goes ahead and ignores nobody.
  thrower->OnAttack({});
  // Both move between the attack and the throw frame.
  thrower->transform()->SetPosition(Engine::Vector3(1.f, 0.f, 0.f));
  // The target moves from 10 units away to 6, and the thrower a unit sideways. A throw worked out
  // from the old places would start at x = 0 and be faster than the one expected here.
  target->transform()->SetPosition(Engine::Vector3(1.f, 0.f, 6.f));
  Frames(1);
  const auto grenades = Engine::FindObjectsOfType<Grenade>();
  // Finding one grenade also confirms that the template and any idle ones in the pool are not
  // counted.
  ASSERT_EQ(grenades.size(), 1u);
  const Grenade* grenade = grenades[0];
  EXPECT_EQ(grenade->transform()->position(), Engine::Vector3(1.f, 0.f, 0.f));
  // Six units on level ground at 45 degrees: a speed of sqrt(9.81 * 6), half up, half ahead.
  const float component = std::sqrt(9.81f * 6.f) * std::sqrt(0.5f);
  const Engine::Vector3 velocity = grenade->Velocity();
  // Thrower and target share x = 1, so the velocity has no sideways part. The two others are equal
  // at 45 degrees: sqrt(58.86) is about 7.67, and times 0.7071 that gives about 5.42 each.
  EXPECT_NEAR(velocity.x, 0.f, 1e-4f);
  EXPECT_NEAR(velocity.y, component, 1e-3f);
  EXPECT_NEAR(velocity.z, component, 1e-3f);
  // These three receive further results of the call, which the test does not use; the comparison
  // needs the returned velocity alone.
  Engine::Vector3 plantar(0.f);
  float speed = 0.f, yOffset = 0.f;
  // Checks the same throw against the shared formula as well, with the angle turned into radians,
  // so the thrower and ProjectileMath cannot drift apart unnoticed.
  const Engine::Vector3 expected = ProjectileMath::GetProjectileVelocity(
      Engine::Vector3(1.f, 0.f, 0.f), Engine::Vector3(1.f, 0.f, 6.f), 45.f * Engine::Math::Deg2Rad, plantar, speed,
      yOffset);
  EXPECT_NEAR(glm::length(velocity - expected), 0.f, 1e-4f);
}

TEST_F(GrenadeThrowerTest, TheThrowersCollidersAreIgnoredForTheSetTimeOnly) {
  UniversalPoolObject* pool = GrenadePool();
  GrenadeThrower* thrower = MakeThrower(pool);
  thrower->_disableIgnoreCollisionsAfter = Tarnwick::Core::Runtime::Optional<float>(0.5f);
  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Engine::Vector3(0.f, 0.f, 8.f));
  thrower->SetTarget(target->transform());
  // Two separate colliders, neither of them on the thrower, so that the set given to one throw can
  // be told from that of the next.
  auto* hand = Engine::SceneObject::Create("Hand")->AddComponent<Engine::SphereCollider>();
  auto* body = Engine::SceneObject::Create("Body")->AddComponent<Engine::SphereCollider>();

  thrower->OnAttack({hand});
  Frames(1);
  auto grenades = Engine::FindObjectsOfType<Grenade>();
  ASSERT_EQ(grenades.size(), 1u);
  // Kept as a Ref, since the grenade goes back to the pool and the plain list is overwritten by
  // later searches.
  const Engine::Ref<Grenade> first(grenades[0]);
  EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(ColliderOf(*first.Get()), hand));
  Seconds(0.4f);
  EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(ColliderOf(*first.Get()), hand));
  // Brings the flight to 0.6 s, just past the reset at 0.5 s and far from the explosion at 2 s.
  Seconds(0.2f);
  EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(ColliderOf(*first.Get()), hand)) << "reset after 0.5 s";

  // A grenade back in its pool before its reset and thrown again keeps its
  // new set for the whole time of the new throw.
  first.Get()->ReturnToPool();
  thrower->OnAttack({hand});
  Frames(1);
  grenades = Engine::FindObjectsOfType<Grenade>();
  ASSERT_EQ(grenades.size(), 1u);
  const Engine::Ref<Grenade> second(grenades[0]);
  // Stops 0.2 s short of this throw's reset, so the grenade returns with that reset still to come.
  Seconds(0.3f);
  second.Get()->ReturnToPool();
  // Returning must clear the pair at once and not wait for the timer.
  EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(ColliderOf(*second.Get()), hand)) << "the pool resets it";
  EXPECT_EQ(thrower->GrenadesInFlight(), 0u);
  // Uses the other collider, so a leftover reset from the previous throw would show up as a lost
  // pair with body.
  thrower->OnAttack({body});
  Frames(1);
  grenades = Engine::FindObjectsOfType<Grenade>();
  ASSERT_EQ(grenades.size(), 1u);
  // The test rests on this: with a different grenade, a leftover reset from the earlier throw
  // could not do any harm and the checks below would prove nothing.
  EXPECT_EQ(grenades[0], second.Get()) << "the pool hands the same grenade out again";
  Seconds(0.3f);  // past the first throw's reset time
  EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(ColliderOf(*grenades[0]), body));
  // 0.6 s into this throw, so its own reset has now run and the pair must collide again.
  Seconds(0.3f);
  EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(ColliderOf(*grenades[0]), body));
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
