// The shield enemy: body colliders off while shielded, back once the shield
// is torn off or the enemy dies, and only once.
#include <gtest/gtest.h>

#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/enemies/shield.hpp"
#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using ShieldTest = CharacterTest;

struct Shielded {
  Humanoid h;
  ShieldCharacterController* controller = nullptr;
  ShieldEquipment* shield = nullptr;
  Engine::Collider* shieldCollider = nullptr;
};

// The callback writes into the local result, so it has to run within BuildHumanoid; the pointers
// are then filled before the struct is returned by value.
Shielded MakeShielded() {
  Shielded s;
  HumanoidOptions o;
  o.kinematicModule = true;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    auto* shield = Engine::SceneObject::Create("Shield");
    shield->transform()->SetParent(root->transform(), false);
    // In front of the body at chest height, as a child of the root, so it moves with the enemy
    // until it is detached.
    shield->transform()->SetLocalPosition(Vector3(0.f, 1.f, 0.5f));
    shield->AddComponent<Engine::Rigidbody>();
    s.shieldCollider = shield->AddComponent<Engine::BoxCollider>();
    shield->AddComponent<DetachableEquipment>();
    s.shield = shield->AddComponent<ShieldEquipment>();
    s.controller = root->AddComponent<ShieldCharacterController>();
    s.controller->_shield = s.shield;
  };
  s.h = BuildHumanoid(o);
  return s;
}

// Counts just the colliders of the physics rig. The shield's own collider is not among them: the
// test expects 0 here while that one is enabled.
int EnabledRigColliders(const Humanoid& h) {
  int n = 0;
  h.ragdoll->PhysicsRig()->ForEachCollider([&](Engine::Collider* c) { n += c->enabled() ? 1 : 0; });
  return n;
}

TEST_F(ShieldTest, TearingTheShieldOffOrDyingEndsTheShieldOnce) {
  struct Case {
    const char* name;
    bool dies;
  };
  // Runs both ways of losing the shield through the same checks. They differ in one result: after
  // a tear-off the enemy stays kinematic, after death it does not.
  for (const Case& c : {Case{"torn off", false}, Case{"dies", true}}) {
    SCOPED_TRACE(c.name);
    Shielded s = MakeShielded();
    Frames(1);
    ASSERT_TRUE(s.controller->ShieldSetup());
    EXPECT_EQ(EnabledRigColliders(s.h), 0) << "no rope reaches the bones";
    EXPECT_TRUE(s.shieldCollider->enabled());
    EXPECT_FALSE(s.h.kinematic->ActivateOnDamage());
    // While carried, the shield must not be moved by physics on its own.
    EXPECT_TRUE(s.shield->Equipment()->Rigidbody()->isKinematic());

    if (c.dies) s.h.damagable->TakeDamage(Damage::Infinity());
    else s.shield->Equipment()->Detach(Ropes::ConnectedPoint{});
    EXPECT_FALSE(s.controller->ShieldSetup());
    EXPECT_GT(EnabledRigColliders(s.h), 0);
    EXPECT_TRUE(s.h.kinematic->ActivateOnDamage());
    EXPECT_EQ(s.h.kinematic->KinematicEnabled(), !c.dies) << "a dead one falls as a full ragdoll";

    // The other way out afterwards changes nothing.
    s.controller->SetPhysicsRigCollidersActive(false);
    // Each case now takes the way it did not take first: the dead enemy loses its shield, and the
    // one whose shield was torn off is told again to end its setup.
    if (c.dies) s.shield->Equipment()->Detach(Ropes::ConnectedPoint{});
    else s.controller->DisableShieldSetup(true);
    EXPECT_EQ(EnabledRigColliders(s.h), 0);
    EXPECT_EQ(s.h.kinematic->KinematicEnabled(), !c.dies);
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
