/*
 * Checks when the joints of a ragdoll may break and what a break sets off. CharacterDismembering
 * picks break limits at each step from the number of finite rope ends on the character, with
 * separate limits for a head held by a rope. The tests therefore tie or untie ropes, run a frame
 * and read the limits from the joints. The later tests break bones directly, by a hit whose agent
 * is of a listed kind or by ForceBreak, and follow the ragdoll mode and the animator flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/core/serializable_type.hpp"
#include "tests/gameplay/characters/combat_fixture.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {

// Things that carry damage, to be listed by kind.
class TestGrenade : public Engine::Component {
  ENGINE_OBJECT(TestGrenade, Engine::Component)
};
// Derived from a listed kind without being listed itself, which shows whether kinds are matched
// exactly.
class TestBigGrenade final : public TestGrenade {
  ENGINE_OBJECT(TestBigGrenade, TestGrenade)
};
ENGINE_REGISTER(TestGrenade, "Tests.Characters.TestGrenade", "Tests")
ENGINE_REGISTER(TestBigGrenade, "Tests.Characters.TestBigGrenade", "Tests")

namespace {

using B = HumanBodyBones;
using Dismembering = CharacterTest;

Engine::SceneObject* Wall() { return Ropes::Test::Wall(Vector3(4.f, 1.f, 0.f)); }

// A rope from the bone to the wall, finite or not.
Ropes::Rope* Tie(BoneComponent* bone, Engine::SceneObject* wall, bool finite = true) {
  return TieToWall(bone, wall, finite);
}

// Three configurations told apart by their limits, 1e6 x (index + 1): too
// strong to break here.
HumanoidOptions ByCount(Vector3 scale = Vector3(1.f)) {
  HumanoidOptions o = HumanoidOptions::At(Vector3(0.f, 20.f, 0.f));  // in the air, far from the walls
  o.dismembering = true;
  o.scale = scale;
  o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
    auto* d = root->GetComponent<CharacterDismembering>();
    // The component starts with default configurations; they are removed so that an index below
    // counts only the three added here.
    d->_ropesCountToConfig.clear();
    for (float f : {1e6f, 2e6f, 3e6f}) d->_ropesCountToConfig.push_back(RigDismemberingConfig(BoneBreakConfig{f, f}, {}));
    // Force and torque differ from each other and from the three configurations, so a limit read
    // from the head shows where it came from.
    root->GetComponent<DamagableCharacter>()->_headBoneForce = BoneBreakConfig{7e5f, 3e5f};
  };
  return o;
}

// The spine stands for the bones other than the head, which share one limit.
float SpineLimit(const Humanoid& h) { return h.Component(B::Spine)->Bone().Joint->breakForce(); }

// The number of finite ropes is the index into the configurations, and a number past the end uses
// the last one: no rope reads 1e6, one reads 2e6, and four read 3e6 just as two do.
TEST_F(Dismembering, FiniteRopesChooseTheBreakLimitsEachStep) {
  struct Case {
    std::vector<std::pair<B, bool>> ropes;  // bone, finite
    float expected;
  };
  const Case cases[] = {
      {{}, 1e6f},
      {{{B::Spine, true}}, 2e6f},
      {{{B::Spine, false}}, 1e6f},  // a rope held by the gun does not count
      {{{B::Spine, true}, {B::LeftHand, true}}, 3e6f},
      {{{B::Spine, true}, {B::LeftHand, true}, {B::RightHand, true}, {B::LeftFoot, true}}, 3e6f},  // the last one
  };
  for (const Case& c : cases) {
    Humanoid h = BuildHumanoid(ByCount());
    Engine::SceneObject* wall = Wall();
    Frames(1);
    std::vector<Ropes::Rope*> ropes;
    for (const auto& [bone, finite] : c.ropes) ropes.push_back(Tie(h.Component(bone), wall, finite));
    // The limits are set during a step, so a new rope shows on the joints only after a frame.
    Frames(1);
    EXPECT_EQ(SpineLimit(h), c.expected) << c.ropes.size() << " ropes";
    // The foot is untied in most cases, so this shows that the limits go to the whole rig and not
    // just to the bones that hold ropes.
    EXPECT_EQ(h.Component(B::LeftFoot)->Bone().Joint->breakTorque(), c.expected);
    // Untied, the limits follow at the next step.
    for (Ropes::Rope* r : ropes) r->DestroyConnection();
    Frames(1);
    EXPECT_EQ(SpineLimit(h), 1e6f);
    Engine::Destroy(h.root);
    Engine::Destroy(wall);
    Frames(1);
  }
}

// The rope count is 1 before and after the move. Limits refreshed only when the count changes
// would leave the head at 2e6.
TEST_F(Dismembering, ARopeMovedToTheHeadGivesItsLimitsThoughTheCountStays) {
  HumanoidOptions o = ByCount();
  auto base = o.configure;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll* r) {
    // The first configuration runs before the head shots are switched on, since the new function
    // replaces it in the options.
    base(root, r);
    root->GetComponent<DamagableCharacter>()->_headShotEnabled = true;
  };
  Humanoid h = BuildHumanoid(o);
  Engine::SceneObject* wall = Wall();
  Frames(1);
  Ropes::Rope* rope = Tie(h.Component(B::Spine), wall);
  Frames(2);
  Engine::ConfigurableJoint* head = h.Component(B::Head)->Bone().Joint.Get();
  EXPECT_EQ(head->breakForce(), 2e6f);
  rope->DestroyConnection();
  Tie(h.Component(B::Head), wall);
  Frames(1);
  EXPECT_EQ(head->breakForce(), 7e5f) << "one rope before and after, now on the head";
  EXPECT_EQ(SpineLimit(h), 2e6f);
  // The head's own limits changed between steps are taken too.
  h.root->GetComponent<DamagableCharacter>()->_headBoneForce = BoneBreakConfig{4e5f, 1e5f};
  Frames(1);
  EXPECT_EQ(head->breakForce(), 4e5f);
}

// Both ends of one rope are on this character, so it counts 2 and takes the third configuration:
// 3e6 x 2 for the scale = 6e6.
TEST_F(Dismembering, ARopeOnTwoBonesCountsTwiceAndABiggerCharacterHoldsHarder) {
  Humanoid big = BuildHumanoid(ByCount(Vector3(2.f)));
  Engine::SceneObject* wall = Wall();
  Frames(1);
  Ropes::Test::RopeParts parts = Ropes::Test::MakeRope(Ropes::Test::Skin());
  Engine::Rigidbody* hand = big.Body(B::LeftHand);
  Engine::Rigidbody* foot = big.Body(B::RightFoot);
  parts.rope->MakeConnection(Ropes::ConnectionPoint::Dynamic(hand, hand->position(), Vector3(0.f, 1.f, 0.f)),
                             Ropes::ConnectionPoint::Dynamic(foot, foot->position(), Vector3(0.f, 1.f, 0.f)), true);
  Frames(1);
  EXPECT_EQ(SpineLimit(big), 6e6f) << "the third configuration, doubled";
  EXPECT_EQ(big.Component(B::Spine)->Bone().Joint->breakTorque(), 6e6f);
  (void)wall;
}

// The head uses its own limits only if head shots are on and a rope holds it. If either is missing
// it takes those of the other bones, 2e6 for one rope.
TEST_F(Dismembering, TheHeadKeepsItsOwnLimitsWhileARopeHoldsIt) {
  struct Case {
    bool headShots;
    bool ropeOnHead;
    float expected;
  };
  const Case cases[] = {{true, true, 7e5f}, {true, false, 2e6f}, {false, true, 2e6f}};
  for (const Case& c : cases) {
    HumanoidOptions o = ByCount();
    auto base = o.configure;
    o.configure = [&](Engine::SceneObject* root, ActiveRagdoll* r) {
      base(root, r);
      root->GetComponent<DamagableCharacter>()->_headShotEnabled = c.headShots;
    };
    Humanoid h = BuildHumanoid(o);
    Engine::SceneObject* wall = Wall();
    Frames(1);
    Tie(h.Component(c.ropeOnHead ? B::Head : B::Spine), wall);
    Frames(1);
    Engine::ConfigurableJoint* head = h.Component(B::Head)->Bone().Joint.Get();
    EXPECT_EQ(head->breakForce(), c.expected) << "head shots " << c.headShots << ", rope on head " << c.ropeOnHead;
    // The head's own limits come as a pair, 7e5 with 3e5, while the configurations use one number
    // for both force and torque.
    EXPECT_EQ(head->breakTorque(), c.expected == 7e5f ? 3e5f : c.expected);
    EXPECT_EQ(SpineLimit(h), 2e6f);
    Engine::Destroy(h.root);
    Engine::Destroy(wall);
    Frames(1);
  }
}

TEST_F(Dismembering, WithoutConfigurationsTheAuthoredLimitsStay) {
  HumanoidOptions o = HumanoidOptions::At(Vector3(0.f, 20.f, 0.f));
  o.dismembering = true;
  // An odd value that nothing else sets, so finding it again means that the joint was left alone.
  o.breakForce = 1234567.f;
  o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
    root->GetComponent<CharacterDismembering>()->_ropesCountToConfig.clear();
  };
  Humanoid h = BuildHumanoid(o);
  Engine::SceneObject* wall = Wall();
  Frames(1);
  Tie(h.Component(B::Spine), wall);
  Frames(2);
  EXPECT_EQ(SpineLimit(h), 1234567.f);
}

TEST_F(Dismembering, TheDefaultsKeepAnUntiedCharacterWhole) {
  HumanoidOptions o = HumanoidOptions::At(Vector3(0.f, 20.f, 0.f));
  o.dismembering = true;
  Humanoid h = BuildHumanoid(o);
  Engine::SceneObject* wall = Wall();
  Frames(1);
  EXPECT_EQ(SpineLimit(h), Engine::Physics::kInfinity) << "no finite rope: unbreakable";
  Tie(h.Component(B::Spine), wall);
  Frames(1);
  EXPECT_EQ(SpineLimit(h), 500.f) << "one: the default limits";
  EXPECT_EQ(h.Component(B::Spine)->Bone().Joint->breakTorque(), 250.f);
}

// A hit carried by a TestGrenade may break either hand. The kinematic flag decides whether the
// character starts as one walking body or as a ragdoll.
HumanoidOptions Grenadable(bool kinematic) {
  HumanoidOptions o = HumanoidOptions::At(Vector3(0.f, 20.f, 0.f));
  o.dismembering = true;
  o.kinematicModule = kinematic;
  o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
    AdditionalDismemberingConfig config;
    config._types.push_back(Tarnwick::Core::Runtime::SerializableType(Engine::TypeOf<TestGrenade>()));
    config._bonesWhiteList = {B::LeftHand, B::RightHand};
    root->GetComponent<CharacterDismembering>()->_dismemberingOnDamageCongigs.push_back(config);
  };
  return o;
}

// It bypasses the invulnerability because the tests deal several of these hits without a frame in
// between. At an amount of 1 the character survives them.
Damage Carried(Engine::Object* agent) {
  Damage d(1.f, true, Vector3(0.f), nullptr, false);
  d.Agent = agent;
  return d;
}

TEST_F(Dismembering, AHitCarriedByAListedKindBreaksOneRandomListedBone) {
  Humanoid h = BuildHumanoid(Grenadable(false));
  Frames(1);
  std::vector<std::int32_t> broken;
  h.ragdoll->PhysicsRig()->BoneBreaked().Add([&](BoneComponent* c, float force) {
    broken.push_back(c->Bone().BoneType);
    EXPECT_EQ(force, 0.f);
  });
  auto* grenade = Engine::SceneObject::Create("Grenade")->AddComponent<TestGrenade>();
  auto* big = Engine::SceneObject::Create("Big")->AddComponent<TestBigGrenade>();
  // The derived grenade and the hit without an agent go first, while both hands are whole, so that
  // nothing but the kind can be the reason for no break.
  h.damagable->TakeDamage(Carried(big));
  h.damagable->TakeDamage(Damage(1.f, true, Vector3(0.f), nullptr, false));
  EXPECT_TRUE(broken.empty()) << "a derived kind or no agent breaks nothing";

  h.damagable->TakeDamage(Carried(grenade));
  // Stops the test if nothing broke, since broken[0] is read next.
  ASSERT_EQ(broken.size(), 1u);
  const std::int32_t first = broken[0];
  EXPECT_TRUE(first == static_cast<std::int32_t>(B::LeftHand) || first == static_cast<std::int32_t>(B::RightHand));
  const BoneComponent* hand = h.Component(static_cast<B>(first));
  EXPECT_TRUE(hand->Breaked());
  // Flung along its own down by 10 and up by 0.5.
  const Vector3 v = hand->Bone().Rigidbody->velocity();
  // Taking away the 0.5 upwards leaves the part along the hand's own down, whose length is 10. The
  // next line shows that this direction is nearly the world's down here.
  EXPECT_NEAR(glm::length(v - Vector3(0.f, 0.5f, 0.f)), 10.f, 0.5f);
  EXPECT_LT(v.y, -9.f);

  h.damagable->TakeDamage(Carried(grenade));
  ASSERT_EQ(broken.size(), 2u);
  // A broken bone is no longer a candidate, so with two listed hands the second choice is certain
  // and the third hit finds none.
  EXPECT_NE(broken[1], first) << "the other hand";
  h.damagable->TakeDamage(Carried(grenade));
  EXPECT_EQ(broken.size(), 2u) << "nothing left to break";
}

TEST_F(Dismembering, AHitBreakIsMadeOnTheDynamicRigAndLeavesTheModeAsItWas) {
  Humanoid h = BuildHumanoid(Grenadable(true));
  // Otherwise the hit itself would switch the character to a ragdoll, and the switch made for the
  // break could not be seen.
  h.kinematic->SetActivateOnDamage(false);
  Frames(1);
  ASSERT_TRUE(h.kinematic->KinematicEnabled());
  std::vector<bool> modes;
  h.kinematic->KinematicModeChanged().Add([&](bool v) { modes.push_back(v); });
  auto* grenade = Engine::SceneObject::Create("Grenade")->AddComponent<TestGrenade>();
  h.damagable->TakeDamage(Carried(grenade));
  // Kinematic mode goes off for the break and comes back on within the same TakeDamage call; no
  // frame is run in between.
  EXPECT_EQ(modes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(h.kinematic->KinematicEnabled());

  // A character the hit already turned into a full ragdoll stays one.
  Humanoid other = BuildHumanoid(Grenadable(true));
  Frames(1);
  other.damagable->TakeDamage(Carried(grenade));
  EXPECT_FALSE(other.kinematic->KinematicEnabled());
  const int broken = static_cast<int>(other.Component(B::LeftHand)->Breaked()) +
                     static_cast<int>(other.Component(B::RightHand)->Breaked());
  EXPECT_EQ(broken, 1);
}

// The modifiers are tried in their listed order. LegOff comes first but does not name the hand,
// ArmOff names it and is used, and Other names it too but comes too late.
TEST_F(Dismembering, OnlyTheFirstModifierOfABrokenChainSetsItsFlag) {
  auto* controller = Engine::Asset::CreateInstance<Engine::AnimatorController>();
  Engine::AnimatorState idle("Idle");
  controller->SetStates({idle});
  for (const char* name : {"ArmOff", "Other", "LegOff"})
    controller->parameters.push_back({name, Engine::AnimatorControllerParameterType::Bool});
  HumanoidOptions o = HumanoidOptions::At(Vector3(0.f, 20.f, 0.f));
  o.dismembering = true;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    root->GetComponent<AnimationsController>()->_controller = controller;
    root->GetComponent<CharacterDismembering>()->_animatorDetachModifier = {
        {"LegOff", true, {B::LeftFoot}},
        {"ArmOff", true, {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand}},
        {"Other", true, {B::LeftHand}},
    };
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  h.Component(B::LeftHand)->ForceBreak(0.f);
  EXPECT_TRUE(h.animations->GetCustomBool("ArmOff"));
  EXPECT_FALSE(h.animations->GetCustomBool("Other"));
  EXPECT_FALSE(h.animations->GetCustomBool("LegOff"));
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
