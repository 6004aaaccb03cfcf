/*
 * Puts an enemy with CharacterCombat and CharacterFollower against a hero or a plain target and
 * checks when attacks start, land or are refused. The follower supplies the distance, combat picks
 * the hands and sets the animator parameters, and the attack clip's event reaches the combat
 * receiver, which deals the damage. Some tests let frames run this whole path; others call
 * TryAttack or OnAttack directly to look at one step of it. The last test covers spawning and
 * removing weapons.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "gameplay/characters/character_rig_marker.hpp"
#include "gameplay/hero/weapon_item_component.hpp"
#include "tests/gameplay/characters/combat_fixture.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

// The built body together with the two components that the configure hook adds to its root.
struct Fighter {
  Humanoid body;
  CharacterCombat* combat = nullptr;
  CharacterFollower* follower = nullptr;
};

// An enemy at the origin whose hands attack as configured, following `target`.
Fighter MakeFighter(Team* team, Engine::Transform* target, bool leftBare, bool rightBare,
                    Engine::AnimatorController* controller) {
  Fighter f;
  HumanoidOptions o;
  o.team = team;
  // The hook captures the local f by reference and fills in its pointers, so it has to run inside
  // BuildHumanoid, before this function returns.
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    root->GetComponent<AnimationsController>()->_controller = controller;
    f.follower = root->AddComponent<CharacterFollower>();
    f.follower->_target = target;
    // Switched off so that the follower keeps the target passed in, including null for the tests
    // that need none.
    f.follower->_fillWithPlayerAtActorActivated = false;
    f.combat = root->AddComponent<CharacterCombat>();
    f.combat->_attackCloseToTarget = true;
    f.combat->_leftHandConfig.attackWithoutWeapon = leftBare;
    f.combat->_rightHandConfig.attackWithoutWeapon = rightBare;
  };
  f.body = BuildHumanoid(o);
  return f;
}

class CombatTest : public CharacterTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it creates the tween engines and fixes the frame step that the
    // humanoids rely on.
    CharacterTest::SetUp();
    heroTeam = MakeTeam("Heroes");
    enemyTeam = MakeTeam("Enemies");
  }
  Team* heroTeam = nullptr;
  Team* enemyTeam = nullptr;
};

TEST_F(CombatTest, AnEnemyKillsTheHeroWithinItsReachOnlyWhileAlive) {
  struct Case {
    const char* name;
    float distance;
    bool killedFirst;
    bool heroDies;
  };
  // The reach is inclusive: a hero at 0.5 dies, one at 0.52 does not. The third case repeats the
  // deadly 0.5, so only the enemy's own death can save the hero.
  const Case cases[] = {
      {"exactly at the reach", 0.5f, false, true},
      {"just beyond it", 0.52f, false, false},
      {"dead before the target came", 0.5f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hero::Player* hero = MakeHero(heroTeam, Vector3(0.f, 0.f, c.distance));
    Fighter f = MakeFighter(enemyTeam, hero->transform(), false, true, CombatController());
    Frames(1);
    if (c.killedFirst) f.body.damagable->TakeDamage(Damage::Infinity());
    // The 30 frames leave time for the attack to start and pass its hit moment, halfway through
    // the 0.2 second clip.
    Frames(30);
    EXPECT_EQ(hero->Dead(), c.heroDies);
    if (c.heroDies) {
      // The death result names the enemy's damagable as dealer, which shows that the attack killed
      // the hero and nothing else did.
      EXPECT_EQ(hero->DeathDamageResult().Damage.Dealer.Get(), f.body.damagable);
    }
    // Both bodies go at once, so the hero and enemy of one case can't take part in the next.
    Engine::DestroyImmediate(hero->gameObject());
    Engine::DestroyImmediate(f.body.root);
  }
}

TEST_F(CombatTest, APendingHitOfAnEnemyThatDiedMeanwhileDealsNothing) {
  Hero::Player* hero = MakeHero(heroTeam, Vector3(0.f, 0.f, 0.3f));
  // A long attack: the enemy dies between its start and its hit moment.
  Fighter f = MakeFighter(enemyTeam, hero->transform(), false, true, CombatController(10.f));
  // With a 10 second clip the hit moment lies 5 seconds in, so three frames end well before it and
  // the hero must still be alive.
  Frames(3);
  ASSERT_FALSE(hero->Dead());
  f.body.damagable->TakeDamage(Damage::Infinity());
  // The hit event is fired by hand after the death, so the check doesn't rest on the animator
  // still playing. The receiver itself has to refuse the damage.
  f.body.animations->CreateOrGetEventsReceiver<CharacterCombat::Reciever>()->OnAttack();
  EXPECT_FALSE(hero->Dead());
  EXPECT_FALSE(f.combat->TryAttack()) << "a dead enemy starts no attack";
}

TEST_F(CombatTest, HandsAttackInOrderAndTheLastSetsTheArm) {
  struct Case {
    bool left, right;
    bool attacks;
    bool leftArm;
  };
  // Each row is left, right, whether an attack starts and the expected LeftArm. With both hands
  // able, left is handled before right, so the right hand writes last and LeftArm ends false.
  const Case cases[] = {{false, true, true, false}, {true, false, true, true}, {true, true, true, false},
                        {false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << ", right " << c.right);
    Fighter f = MakeFighter(enemyTeam, nullptr, c.left, c.right, CombatController());
    Frames(1);
    // LeftArm is preset to the opposite of the expected value, so a TryAttack that never wrote it
    // would fail the check.
    f.body.animations->SetCustomBool("LeftArm", !c.leftArm);
    // The fighter has no target here, yet TryAttack succeeds whenever a hand can attack: a direct
    // call doesn't need one.
    EXPECT_EQ(f.combat->TryAttack(), c.attacks);
    if (c.attacks) {
      EXPECT_EQ(f.body.animations->GetCustomBool("LeftArm"), c.leftArm);
    }
    Engine::DestroyImmediate(f.body.root);
  }
}

// Both hands could attack bare, so the missing target is what holds the enemy back. Infinity is
// beyond any finite reach, which spares the distance check a separate case for null.
TEST_F(CombatTest, WithoutATargetTheDistanceIsInfiniteAndNoAttackStarts) {
  Fighter f = MakeFighter(enemyTeam, nullptr, true, true, CombatController());
  Frames(20);
  EXPECT_EQ(f.follower->DistanceToTarget(), std::numeric_limits<float>::infinity());
  EXPECT_NE(f.body.animations->Animator()->currentStateHash(), Engine::Animator::StringToHash("Attack"));
}

TEST_F(CombatTest, TheFollowerTurnsTheRagdollTowardItsTargetAndHandsRejectOtherTypes) {
  auto* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Vector3(3.f, 0.f, 0.f));
  Fighter f = MakeFighter(enemyTeam, target->transform(), false, false, CombatController());
  Frames(2);
  EXPECT_NEAR(f.follower->DistanceToTarget(), 3.f, 1e-5f);
  // Turning the forward axis (0, 0, 1) by the ragdoll's target rotation gives its facing. The
  // target stands at x = 3, so the result should be close to (1, 0, 0).
  const Vector3 facing = f.body.ragdoll->TargetRotation() * Vector3(0.f, 0.f, 1.f);
  EXPECT_NEAR(facing.x, 1.f, 1e-4f);
  // Comparing addresses shows that TypeToHand returns the hand itself and not a copy, so changes
  // made through it reach the component.
  EXPECT_EQ(&f.combat->TypeToHand(HandType::Right), &f.combat->RightHand());
  EXPECT_THROW(f.combat->TypeToHand(static_cast<HandType>(2)), Engine::ArgumentOutOfRangeError);
}


// Makes an inactive weapon template. Without the model it has no WeaponItemComponent, which is the
// case SpawnWeapon has to refuse.
Engine::Prefab* WeaponTemplate(bool withModel) {
  Engine::SceneObject* o = Engine::SceneObject::Create(withModel ? "Sword" : "Stick");
  o->SetActive(false);
  if (withModel) o->AddComponent<Hero::WeaponItemComponent>();
  return Ropes::Test::PrefabOf(o);
}

TEST_F(CombatTest, WeaponsHangAtTheHandsMarkerArmedForTheCharacterAndATemplateWithoutAModelIsRefused) {
  Engine::LogCapture log;
  Engine::Prefab* sword = WeaponTemplate(true);
  Engine::SceneObject* marker = nullptr;
  HumanoidOptions o;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    auto* combat = root->AddComponent<CharacterCombat>();
    combat->_rightHandConfig.spawnWeapon = true;
    combat->_rightHandConfig.defaultWeapon = sword;
    combat->_leftHandConfig.defaultWeapon = sword;  // not asked to spawn
    // A marker below the right hand holds the weapon.
    Engine::Transform* hand = nullptr;
    // The hand is found by its node name; should no node be called RightHand, hand stays null.
    for (Engine::Transform* t : root->GetComponentsInChildren<Engine::Transform>(true))
      if (t->gameObject()->name() == "RightHand") hand = t;
    marker = Engine::SceneObject::Create("Grip");
    marker->transform()->SetParent(hand, false);
    marker->AddComponent<CharacterRigMarker>();
  };
  Humanoid armed = BuildHumanoid(o);
  Frames(1);
  auto* combat = armed.root->GetComponent<CharacterCombat>();
  Hero::WeaponItemComponent* weapon = combat->RightHand().Weapon.Get();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(combat->LeftHand().Weapon.Get(), nullptr);
  // The weapon hangs at the marker and not directly at the hand, so the marker decides where it is
  // held.
  EXPECT_EQ(weapon->transform()->parent(), marker->transform());
  EXPECT_EQ(weapon->Damagable(), armed.damagable);
  int weapons = 0;
  combat->EnumerateWeapons([&](Hero::WeaponItemComponent*) { ++weapons; });
  // Only the right hand was asked to spawn. The empty left hand is skipped, so the callback runs
  // once and never gets a null weapon from it.
  EXPECT_EQ(weapons, 1);
  EXPECT_TRUE(combat->TryAttack()) << "an armed hand attacks";

  // A refused template returns null, logs an error and leaves the hand empty, so callers have to
  // check the result.
  EXPECT_EQ(combat->SpawnWeapon(WeaponTemplate(false), combat->TypeToHand(HandType::Left)), nullptr);
  EXPECT_TRUE(log.Contains("carries no weapon model", Engine::LogLevel::Error));
  EXPECT_EQ(combat->LeftHand().Weapon.Get(), nullptr);
  combat->RemoveWeapon(combat->TypeToHand(HandType::Right));
  EXPECT_EQ(combat->RightHand().Weapon.Get(), nullptr);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
