/*
 * Checks that CollidersIgnoreGroup switches physics collisions off between the colliders of its
 * own object tree and those handed to it, and back on again. The group remembers which outside
 * colliders it ignores, so each step builds on the set left by the one before, and the order of
 * the calls matters.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "gameplay/characters/colliders_ignore_group.hpp"

namespace Game::Scripts::Runtime::Characters {
namespace {

Engine::Collider* Sphere(const char* name, Engine::SceneObject* parent = nullptr) {
  Engine::SceneObject* o = Engine::SceneObject::Create(name);
  if (parent) o->transform()->SetParent(parent->transform(), false);
  return o->AddComponent<Engine::SphereCollider>();
}

TEST(CollidersIgnoreGroup, OwnCollidersIgnoreTheGivenOnesAndCanBeReset) {
  Engine::SceneObject* weapon = Engine::SceneObject::Create("Weapon");
  Engine::Collider* blade = weapon->AddComponent<Engine::BoxCollider>();
  Engine::Collider* hilt = Sphere("Hilt", weapon);
  Engine::SceneObject* hidden = Engine::SceneObject::Create("Hidden");
  hidden->transform()->SetParent(weapon->transform(), false);
  hidden->SetActive(false);
  Engine::Collider* inactive = hidden->AddComponent<Engine::SphereCollider>();
  // The group goes on last because it gathers its own colliders when created. Blade and hilt
  // count; the sphere on the inactive object does not, and later ignores nothing.
  auto* group = weapon->AddComponent<CollidersIgnoreGroup>();
  EXPECT_EQ(group->OwnColliders().size(), 2u) << "the active ones at creation";

  Engine::Collider* arm = Sphere("Arm");
  Engine::Collider* leg = Sphere("Leg");
  Engine::Collider* head = Sphere("Head");
  // The null between arm and leg is skipped, so two colliders enter the ignored set.
  group->SetCollidersIgnoreMatrix({arm, nullptr, leg}, false);
  for (Engine::Collider* own : {blade, hilt}) {
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(own, arm));
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(own, leg));
  }
  EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(inactive, arm));
  // False keeps the earlier entries: arm and leg plus head make three.
  group->SetCollidersIgnoreMatrix({head}, false);
  EXPECT_EQ(group->IgnoredColliders().size(), 3u) << "without a reset the set grows";
  // True first restores collisions with the old set, so arm collides again and only head stays
  // ignored.
  group->SetCollidersIgnoreMatrix({head}, true);
  EXPECT_EQ(group->IgnoredColliders().size(), 1u) << "with one only the new ones stay";
  EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(blade, arm));
  EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(blade, head));

  // This changes a single outside collider against the group's own ones, in either direction and
  // without a reset.
  group->SetColliderIgnore(arm, true);
  EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(hilt, arm));
  group->SetColliderIgnore(arm, false);
  EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(hilt, arm));

  // The head is in the ignored set when its object is destroyed, so both calls that follow must
  // cope with an entry that is gone.
  Engine::Destroy(head->gameObject());
  group->SetCollidersIgnoreMatrix(false);  // a destroyed one is skipped
  group->ResetIgnoreMatrixAndClearColliders();
  EXPECT_TRUE(group->IgnoredColliders().empty());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters
