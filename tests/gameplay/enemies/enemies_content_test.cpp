// The authored armed enemy, boss and caged hostage, as the game loads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "gameplay/enemies/boss.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/enemies/shield.hpp"
#include "gameplay/hero/weapon_item_component.hpp"
#include "gameplay/props/cage.hpp"
#include "tests/gameplay/characters/combat_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

constexpr int kSecond = 50;

// Loads real content instead of building characters in code, so these tests also fail when a
// prefab lacks a component or a reference. Several of them capture the log from before the first
// spawn and expect no faults at the end.
class EnemiesContent : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    const char* source = std::getenv("TW_SOURCE_DIR");
    // The folder must be set before the first load below. Without the environment variable the
    // path is relative to the working directory, so the tests then have to be run from the source
    // root.
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
    // The pools are made before the first scene; here by hand.
    auto* pool =
        Engine::Content::Load<Tarnwick::Pooling::Runtime::UniversalPoolObject>("pools/characters/enemy_animation_rig");
    // Skips the setup if the pool already exists, so a second SetUp that gets the same asset does
    // not build it twice.
    if (!pool->_pool) pool->Init();
    Ground();
  }

  static Engine::SceneObject* Spawn(const std::string& prefab, const Vector3& at) {
    return Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/characters/" + prefab), at,
                               Engine::Math::Identity());
  }
  static Hero::Player* Hero(const Vector3& at) { return MakeHero(Engine::Content::Load<Team>("teams/hero"), at); }
  // Adds up errors and exceptions only; a warning does not fail a content test.
  static int Faults(const Engine::LogCapture& log) {
    return static_cast<int>(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception));
  }
  // Compares name hashes, so a misspelt state is simply never current. A check that expects false
  // would then pass for the wrong reason.
  static bool InState(Engine::Animator* animator, const char* state) {
    return animator->currentStateHash() == Engine::Animator::StringToHash(state);
  }
};

TEST_F(EnemiesContent, TheArmedEnemyKillsTheHeroWithinReachWithTheWeaponInItsHand) {
  // Opened before anything is spawned, so that errors from loading and starting the prefabs count
  // too.
  Engine::LogCapture log;
  // Half a unit ahead of the enemy, which is spawned unrotated at the origin, so it need not walk
  // before it strikes.
  Hero::Player* hero = Hero(Vector3(0.f, 0.f, 0.5f));
  Engine::SceneObject* enemy = Spawn("armed_enemy", Vector3(0.f));
  Frames(1);
  auto* combat = enemy->GetComponent<CharacterCombat>();
  ASSERT_NE(combat, nullptr);
  EXPECT_NE(enemy->GetComponent<Enemy>(), nullptr);
  const Hero::WeaponItemComponent* weapon = combat->RightHand().Weapon.Get();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->transform()->parent()->gameObject()->name(), "WeaponHolder");
  // The weapon must know its wielder, not merely hang in the wielder's hand.
  EXPECT_EQ(weapon->Damagable(), enemy->GetComponent<DamagableCharacter>());
  Frames(kSecond);
  EXPECT_TRUE(hero->Dead());
  EXPECT_EQ(Faults(log), 0);
}

TEST_F(EnemiesContent, TheBossTauntsAndShakesOffATiedRope) {
  Engine::LogCapture log;
  Hero(Vector3(0.f, 0.f, 8.f));
  Engine::SceneObject* o = Spawn("boss", Vector3(0.f));
  Engine::SceneObject* wall = Ropes::Test::Wall(Vector3(4.f, 1.f, 0.f));
  Frames(1);
  auto* boss = o->GetComponent<Boss>();
  ASSERT_NE(boss, nullptr);
  auto* animations = o->GetComponent<AnimationsController>();
  auto* kinematic = o->GetComponent<CharacterKinematicRagdoll>();
  boss->OnActorActivated();
  Frames(1);
  EXPECT_TRUE(InState(animations->Animator(), "Taunt"));
  // One frame after activation the taunt plays; these 50 frames more must see it finished and the
  // boss free to walk.
  Frames(kSecond);
  EXPECT_FALSE(InState(animations->Animator(), "Taunt"));
  EXPECT_TRUE(kinematic->MoveInKinematicMode());
  // Starts as null, so the assertion after the lookup also catches a rig that has no left hand.
  BoneComponent* hand = nullptr;
  o->GetComponent<ActiveRagdoll>()->PhysicsRig()->TryGetBoneComponent(static_cast<int>(HumanBodyBones::LeftHand), hand);
  ASSERT_NE(hand, nullptr);
  Ropes::Rope* rope = TieToWall(hand, wall);
  EXPECT_FALSE(kinematic->MoveInKinematicMode());
  EXPECT_TRUE(kinematic->KinematicEnabled()) << "a rope does not make a ragdoll of the boss";
  // One frame past the 100 of the delay: late enough for the rope to be gone, early enough for the
  // animator still to be in its shake-off state.
  Frames(2 * kSecond + 1);
  EXPECT_EQ(rope->CurrentConnection(), nullptr);
  EXPECT_TRUE(InState(animations->Animator(), "DestroyRope"));
  EXPECT_TRUE(kinematic->MoveInKinematicMode());
  EXPECT_EQ(Faults(log), 0);
}

TEST_F(EnemiesContent, TheCagedHostageCallsForHelpAndRunsToTheHeroOnceFreed) {
  Engine::LogCapture log;
  Hero::Player* hero = Hero(Vector3(0.f));
  Engine::SceneObject* cage = Spawn("hostage_in_cage", Vector3(-3.f, 0.f, 5.f));
  Frames(1);
  // The prefab's root is the cage and the hostage sits below it, hence the search through the
  // children. The next check makes sure the hostage found that same cage.
  auto* hostage = cage->GetComponentInChildren<Hostage>();
  ASSERT_NE(hostage, nullptr);
  ASSERT_EQ(hostage->Cage(), cage->GetComponent<Props::Cage>());
  Engine::Animator* animator = hostage->gameObject()->GetComponentInChildren<Engine::Animator>();
  hostage->OnActorActivated();
  Frames(1);
  EXPECT_TRUE(InState(animator, "Help"));
  int saved = 0;
  Hostage::sSaved.Add([&](Hostage*) { ++saved; });
  hostage->Cage()->Destructed().Raise();
  // Checked before any frame runs: the rescue is announced within the raise itself and not when
  // the run ends.
  EXPECT_EQ(saved, 1);
  Frames(kSecond / 2);
  EXPECT_TRUE(InState(animator, "Run"));
  Frames(5 * kSecond);
  EXPECT_FALSE(hostage->gameObject()->activeSelf());
  // The hostage starts at x = -3, and with the hero at the origin facing along z that is his left.
  // The goal is then half a unit to that side, at x = -0.5.
  const Vector3 goal = hero->transform()->position() - hero->transform()->right() * 0.5f;
  EXPECT_LT(Engine::Math::Distance(hostage->transform()->position(), goal), 1e-3f) << "the hero's left";
  EXPECT_EQ(Faults(log), 0);
}

TEST_F(EnemiesContent, TheShieldEnemyHoldsItsShieldUntilARopeTearsItOff) {
  Engine::LogCapture log;
  Hero(Vector3(0.f, 0.f, 6.f));
  Engine::SceneObject* enemy = Spawn("shield_enemy", Vector3(0.f));
  Frames(1);
  auto* controller = enemy->GetComponent<ShieldCharacterController>();
  ASSERT_NE(controller, nullptr);
  ShieldEquipment* shield = controller->_shield.Get();
  ASSERT_NE(shield, nullptr);
  ASSERT_NE(shield->Equipment(), nullptr);
  EXPECT_TRUE(controller->ShieldSetup());
  // While the shield is up a hit must not turn the enemy into a ragdoll; the same flag has to be
  // back on once the shield is gone.
  EXPECT_FALSE(enemy->GetComponent<CharacterKinematicRagdoll>()->ActivateOnDamage());
  // Called directly in place of a rope's pull, so the test needs neither a rope nor any waiting.
  shield->Equipment()->Detach(Ropes::ConnectedPoint{});
  EXPECT_FALSE(controller->ShieldSetup());
  EXPECT_TRUE(enemy->GetComponent<CharacterKinematicRagdoll>()->ActivateOnDamage());
  // A few more frames give late errors from the torn-off shield time to reach the log before they
  // are counted.
  Frames(5);
  EXPECT_EQ(Faults(log), 0);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
