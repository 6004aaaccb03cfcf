/*
 * Checks who an ExplosionObject hurts and what damage it hands out, by placing colliders around a
 * barrel at the origin and calling Explosion directly. The path runs from the colliders found
 * nearby to the Character that owns them, and from there to its TargetDummy, which records the
 * hit. A second test asks ValidCharacter alone about the bones-only setting.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/null_damagable.hpp"
#include "gameplay/props/explosion_object.hpp"
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using ExplosionObjectTest = PropsTest;

TEST_F(ExplosionObjectTest, DamagesEachCharacterAroundOnceAndGoesAway) {
  Engine::SceneObject* character = Engine::SceneObject::Create("Character");
  character->AddComponent<Characters::Character>();
  auto* dummy = character->AddComponent<TargetDummy>();
  // Two colliders on opposite sides belong to one character, so a blast that counted colliders
  // would hit the dummy twice.
  for (float x : {1.f, -1.f}) {
    Engine::SceneObject* part = Engine::SceneObject::Create("Part");
    part->transform()->SetParent(character->transform(), false);
    part->transform()->SetPosition(Engine::Vector3(x, 0.f, 0.f));
    part->AddComponent<Engine::SphereCollider>();
  }
  // Has a collider and a damagable within reach but no Character, so it shows that being damagable
  // is not enough.
  Engine::SceneObject* loose = Engine::SceneObject::Create("NoCharacter");
  loose->AddComponent<Engine::SphereCollider>();
  auto* bystander = loose->AddComponent<TargetDummy>();

  Engine::SceneObject* o = Engine::SceneObject::Create("Barrel");
  auto* barrel = o->AddComponent<ExplosionObject>();
  // The setting is on by default and would rule out these plain parts, as none of them is a bone.
  barrel->_onlyWithBones = false;
  // The objects were moved without a physics step in between; syncing brings the colliders to
  // their new places before the blast looks for them.
  Engine::Physics::SyncTransforms();
  barrel->Explosion();

  ASSERT_EQ(dummy->hits.size(), 1u);
  const Characters::Damage& hit = dummy->hits[0];
  // The test sets no damage, so 100 is the amount the component starts with.
  EXPECT_FLOAT_EQ(hit.Amount, 100.f);
  EXPECT_TRUE(hit.BaypassInvulnerabilityDelay);
  EXPECT_EQ(hit.Dealer.Get(), &Characters::NullDamagable::Instance());
  EXPECT_EQ(hit.Agent.Get(), barrel);
  EXPECT_TRUE(bystander->hits.empty()) << "not a character";
  EXPECT_TRUE(barrel->Exploded());
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(ExplosionObjectTest, OnlyBonesSetItOffByDefault) {
  Engine::SceneObject* character = Engine::SceneObject::Create("Character");
  character->AddComponent<Characters::Character>();
  auto* dummy = character->AddComponent<TargetDummy>();
  Engine::SceneObject* o = Engine::SceneObject::Create("Barrel");
  auto* barrel = o->AddComponent<ExplosionObject>();
  EXPECT_FALSE(barrel->ValidCharacter(dummy)) << "not a bone";
  // A null damagable must be turned down and not dereferenced.
  EXPECT_FALSE(barrel->ValidCharacter(nullptr));
  barrel->_onlyWithBones = false;
  EXPECT_TRUE(barrel->ValidCharacter(dummy));
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
