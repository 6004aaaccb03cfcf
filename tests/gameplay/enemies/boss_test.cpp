/*
 * Drives a boss through ropes, hits, death and the start of its section, and checks when it may
 * walk. Ropes tied at both ends stop it until they are cut, until their bone breaks or until it
 * shakes them off two seconds later; a taunt and a stun hold it up as well. The fixture builds a
 * humanoid with a Boss component and a fake health bar, and the tests then let fixed frames pass
 * and compare the state on both sides of each delay.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.hpp"
#include "gameplay/enemies/boss.hpp"
#include "gameplay/enemies/boss_health_bar_link.hpp"
#include "tests/gameplay/characters/combat_fixture.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using B = HumanBodyBones;

bool Connected(const Ropes::Rope* rope) { return rope->CurrentConnection() != nullptr; }

// Frames of the fixed step: 50 a second.
constexpr int kSecond = 50;

// Stands in for the real bar and records what the boss links to it. It keeps the address of the
// health property and not a value, so a test can tell that the bar follows this very character.
class FakeHealthBar final : public Engine::Component, public IBossHealthBar {
  ENGINE_OBJECT(FakeHealthBar, Engine::Component)
 public:
  const Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>* health = nullptr;
  // Starts at a value no character has as its maximum, so a link that never happened cannot pass
  // for a real one.
  float maxHealth = -1.f;
  int clears = 0;
  void SetLinkedValue(DamagableCharacter& character) override {
    health = &character.Health();
    maxHealth = character.MaxHealth();
  }
  void ClearLinkedValue() override {
    health = nullptr;
    ++clears;
  }
};

}  // namespace

ENGINE_REGISTER(FakeHealthBar, "Tests.Characters.FakeHealthBar", "Tests")

namespace {

class BossTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    Ground();
    wall = Ropes::Test::Wall(Vector3(4.f, 1.f, 0.f));
    HumanoidOptions o;
    o.kinematicModule = true;
    o.maxHealth = 300.f;
    // Captures the fixture itself, because boss and bar are members that the tests use later. The
    // controller and the bar are assigned here, before the first frame runs.
    o.configure = [this](Engine::SceneObject* root, ActiveRagdoll*) {
      Engine::AnimatorController* controller = CombatController();
      // The tests read these two parameters back to see that a taunt or a shake-off began, so they
      // have to exist on the controller.
      controller->parameters.push_back({"Taunt", Engine::AnimatorControllerParameterType::Bool});
      controller->parameters.push_back({"DestroyRope", Engine::AnimatorControllerParameterType::Trigger});
      root->GetComponent<AnimationsController>()->_controller = controller;
      boss = root->AddComponent<Boss>();
      bar = Engine::SceneObject::Create("Bar")->AddComponent<FakeHealthBar>();
      boss->_healthBar = bar;
    };
    h = BuildHumanoid(o);
    Frames(1);
  }

  // A rope from the bone to the wall, tied at both ends or not.
  Ropes::Rope* Tie(B bone, bool finite = true) { return TieToWall(h.Component(bone), wall, finite); }

  // Reads the one flag that ropes and taunts both clear, so a true result means that neither holds
  // the boss at the moment.
  bool Walks() const { return h.kinematic->MoveInKinematicMode(); }

  Engine::SceneObject* wall = nullptr;
  Humanoid h;
  Boss* boss = nullptr;
  FakeHealthBar* bar = nullptr;
};

TEST_F(BossTest, StandsWhileTiedRopesHoldItAndShakesEachOffAfterItsDelay) {
  ASSERT_TRUE(Walks());
  Ropes::Rope* first = Tie(B::LeftHand);
  EXPECT_FALSE(Walks());
  Frames(kSecond);
  Ropes::Rope* second = Tie(B::RightHand);
  // By now 102 frames have passed since the first rope was tied and 52 since the second. With a
  // delay of 100 frames only the first is due.
  Frames(kSecond + 2);
  EXPECT_FALSE(Connected(first)) << "destroyed 2 s after it was tied";
  EXPECT_TRUE(Connected(second));
  EXPECT_FALSE(Walks()) << "the second rope still holds";
  EXPECT_TRUE(h.animations->Animator()->GetBool("DestroyRope"));
  Frames(kSecond);
  EXPECT_FALSE(Connected(second));
  EXPECT_TRUE(Walks());
  EXPECT_EQ(boss->HoldingRopesCount(), 0u);
}

TEST_F(BossTest, WalksAgainWhenTheBoneWithTwoRopesBreaks) {
  Tie(B::LeftLowerArm);
  Tie(B::LeftLowerArm);
  // This rope is open, so it is counted among the ropes but does not stop the boss. That is why
  // the boss can walk below with a count of 1.
  Tie(B::RightHand, false);
  ASSERT_FALSE(Walks());
  h.Component(B::LeftLowerArm)->ForceBreak(0.f);
  EXPECT_TRUE(Walks()) << "both ropes of the broken bone let go";
  EXPECT_EQ(boss->HoldingRopesCount(), 1u) << "the open rope on the other hand stays";
  // Waits past the two-second delay, so that anything still pending for the two released ropes
  // would have shown its effect.
  Frames(3 * kSecond);
  EXPECT_TRUE(Walks());
}

TEST_F(BossTest, ADestroyedRopeLeavesTheHoldingSetEvenWhenNoUntieReachesTheBoss) {
  // Registered on the boss, but tied between two walls: its untie tells only them.
  Engine::SceneObject* other = Ropes::Test::Wall(Vector3(-4.f, 1.f, 0.f));
  Ropes::Test::RopeParts parts = Ropes::Test::MakeRope(Ropes::Test::Skin(), true, Vector3(0.f, 1.f, 0.f));
  parts.rope->MakeConnection(
      Ropes::ConnectionPoint::Static(wall->transform(), Vector3(3.5f, 1.f, 0.f), Vector3(-1.f, 0.f, 0.f)),
      Ropes::ConnectionPoint::Static(other->transform(), Vector3(-3.5f, 1.f, 0.f), Vector3(1.f, 0.f, 0.f)), true);
  // Tells the boss about the rope by hand and names its left hand, although neither end touches
  // it. The count must therefore drop through the rope's destruction, not through an untie on the
  // bone.
  h.damagable->RegisterRope(*parts.rope, h.Component(B::LeftHand), Ropes::ConnectedPoint{}, true);
  ASSERT_EQ(boss->HoldingRopesCount(), 1u);
  EXPECT_FALSE(Walks());
  Frames(2 * kSecond + 2);
  EXPECT_FALSE(Connected(parts.rope));
  EXPECT_EQ(boss->HoldingRopesCount(), 0u);
  EXPECT_TRUE(Walks());
}

TEST_F(BossTest, OpenRopesAndRopesToItselfDoNotHoldIt) {
  Ropes::Rope* open = Tie(B::LeftHand, false);
  EXPECT_TRUE(Walks());
  Engine::Rigidbody* a = h.Body(B::LeftHand);
  Engine::Rigidbody* b = h.Body(B::RightHand);
  Ropes::Test::RopeParts self = Ropes::Test::MakeRope(Ropes::Test::Skin(), true, a->position());
  // Both ends sit on the boss's own hands. Such a rope pins it to nothing, so it may walk, yet the
  // rope is still destroyed after the usual delay.
  self.rope->MakeConnection(Ropes::ConnectionPoint::Dynamic(a, a->position(), Vector3(1.f, 0.f, 0.f)),
                            Ropes::ConnectionPoint::Dynamic(b, b->position(), Vector3(1.f, 0.f, 0.f)), true);
  EXPECT_TRUE(Walks());
  Frames(2 * kSecond + 2);
  EXPECT_FALSE(Connected(self.rope)) << "still shaken off";
  EXPECT_TRUE(Connected(open)) << "an open rope is left alone";
  EXPECT_TRUE(Walks());
}

TEST_F(BossTest, ACutRopeCancelsItsDestroy) {
  Ropes::Rope* rope = Tie(B::LeftHand);
  Frames(kSecond);
  rope->DestroyConnectionAndReturnToPool();
  EXPECT_TRUE(Walks());
  Ropes::Rope* again = Tie(B::LeftHand);
  // The first rope's request would come due 100 frames after its tie. This point is 110 frames
  // after that tie but only 60 after the new one, so an old request still alive would have ended
  // the new rope early. The pool may hand out the same rope object again, so the pointer alone
  // cannot tell the two apart.
  Frames(kSecond + 10);
  EXPECT_TRUE(Connected(again)) << "the old request did not end the new rope";
  EXPECT_FALSE(h.animations->Animator()->GetBool("DestroyRope"));
}

TEST_F(BossTest, HitsStaggerItAndRestartTheStunAndALethalOneLeavesAFullRagdoll) {
  h.animations->SetIsMoving(true);
  h.damagable->TakeDamage(Damage(10.f, true, Vector3(0.f), nullptr, false));
  EXPECT_FALSE(h.animations->IsMoving());
  EXPECT_TRUE(h.kinematic->KinematicEnabled()) << "a hit does not make a ragdoll of the boss";
  // Read before any frame passes, so gravity has not yet changed the push of 1 up and 1 backwards
  // along z.
  const Vector3 v = h.kinematic->Rigidbody()->velocity();
  EXPECT_NEAR(v.y, 1.f, 0.1f);
  EXPECT_NEAR(v.z, -1.f, 0.1f) << "pushed back against its facing";
  Frames(kSecond);
  h.damagable->TakeDamage(Damage(10.f, true, Vector3(0.f), nullptr, false));
  // Now 110 frames after the first hit and 60 after the second. The next wait brings the second to
  // 110, by which time the stun must be over; a stun counted from the first hit would already have
  // ended here.
  Frames(kSecond + 10);
  EXPECT_FALSE(h.animations->IsMoving()) << "the second hit restarted the stun";
  Frames(kSecond);
  EXPECT_TRUE(h.animations->IsMoving());

  h.damagable->TakeDamage(Damage::Infinity());
  EXPECT_FALSE(h.kinematic->KinematicEnabled());
  // Cleared by hand, so that a stun timer still running after the death would show up by setting
  // it to true again.
  h.animations->SetIsMoving(false);
  Frames(3 * kSecond);
  EXPECT_FALSE(h.animations->IsMoving()) << "a dead boss never walks again";
}

TEST_F(BossTest, ItsSectionStartsATauntAndLinksTheBar) {
  boss->OnActorActivated();
  // Compares addresses: the bar must hold the character's own property, not another one with an
  // equal value.
  EXPECT_EQ(bar->health, &h.damagable->Health());
  EXPECT_EQ(bar->maxHealth, 300.f);
  EXPECT_TRUE(h.animations->GetCustomBool("Taunt"));
  EXPECT_FALSE(Walks());
  Frames(kSecond + 2);
  EXPECT_FALSE(h.animations->GetCustomBool("Taunt"));
  EXPECT_TRUE(Walks());
  boss->OnActorDeactivated();
  EXPECT_EQ(bar->health, nullptr);
}

TEST_F(BossTest, ARopeTiedDuringTheTauntStillHoldsAfterIt) {
  boss->OnActorActivated();
  Tie(B::LeftHand);
  // Long enough for the taunt of about a second to end, but well short of the rope's two-second
  // delay, so only the rope can still be holding the boss.
  Frames(kSecond + 2);
  EXPECT_FALSE(h.animations->GetCustomBool("Taunt"));
  EXPECT_FALSE(Walks()) << "the end of the taunt does not free it from the rope";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
