#include <gtest/gtest.h>

#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "framework/core/serializable_type.hpp"
#include "gameplay/props/grenade_thrower.hpp"
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using GrenadeThrowerTest = PropsTest;
using Tarnwick::Pooling::Runtime::UniversalPoolObject;

// A shared pool of grenades made from a template of its own.
UniversalPoolObject* GrenadePool() {
  Engine::SceneObject* o = Engine::SceneObject::Create("GrenadeTemplate");
  o->SetActive(false);
  auto* body = o->AddComponent<Engine::Rigidbody>();
  body->SetUseGravity(false);
  o->AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
  auto* grenade = o->AddComponent<Grenade>();
  auto* pool = Engine::Asset::CreateInstance<UniversalPoolObject>();
  pool->_serializedTargetType = Tarnwick::Core::Runtime::SerializableType(Engine::TypeOf<Grenade>());
  pool->_elementTemplate = grenade;
  pool->OnAfterDeserialize();
  pool->Init();
  return pool;
}

GrenadeThrower* MakeThrower(UniversalPoolObject* pool) {
  Engine::SceneObject* o = Engine::SceneObject::Create("Thrower");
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

  EXPECT_THROW(thrower->Attack(), Engine::InvalidOperationError) << "no target";
  thrower->SetTarget(target->transform());
  thrower->OnAttack({ownCollider});
  EXPECT_EQ(thrower->GrenadesInFlight(), 0u) << "the throw waits for the next frame";
  Frames(1);
  ASSERT_EQ(thrower->GrenadesInFlight(), 1u);
  const Characters::Damage damage = thrower->ConstructDamage();
  EXPECT_FLOAT_EQ(damage.Amount, 35.f);
  EXPECT_TRUE(damage.BaypassInvulnerabilityDelay);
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
  ASSERT_EQ(thrower->GrenadesInFlight(), 3u);
  std::vector<Engine::Ref<Grenade>> thrown;
  for (Grenade* g : Engine::FindObjectsOfType<Grenade>()) thrown.emplace_back(g);
  Engine::Destroy(thrower->gameObject());
  Frames(200);
  EXPECT_TRUE(dummy->hits.empty()) << "returned, not exploded";
  for (const auto& g : thrown) {
    ASSERT_TRUE(g.Get());
    EXPECT_FALSE(g.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(g.Get()->Armed());
  }
}

TEST_F(GrenadeThrowerTest, AnExplodedGrenadeLeavesTheFlightSet) {
  GrenadeThrower* thrower = MakeThrower(GrenadePool());
  thrower->_disableIgnoreCollisionsAfter = Tarnwick::Core::Runtime::Optional<float>(0.5f);
  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Engine::Vector3(6.f, 0.f, 0.f));
  thrower->SetTarget(target->transform());
  thrower->Attack();
  ASSERT_EQ(thrower->GrenadesInFlight(), 1u);
  Frames(150);  // past the two-second delay
  EXPECT_EQ(thrower->GrenadesInFlight(), 0u);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
