/*
 * Drives a character that has two ways to move: walking as one physics body at the root with its
 * bones kinematic, or as a full ragdoll with its bones simulated. Most scenarios build a humanoid
 * with the walking module on, run a frame so that it enters the walking mode, then hit it, rope it
 * or activate it and look at which mode it is in. A shared helper checks the whole state of a mode
 * at once, since bones, root body, walking collider and anchoring joint have to switch together.
 * The speed limit is tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using B = HumanBodyBones;
using KinematicRagdoll = CharacterTest;

// The scale factor is limit over the full 3D speed, but it is applied to x and z only. For (6, 8,
// 0) and limit 5 the speed is 10, so x is halved to 3 and y stays 8; the result is still faster
// than 5. A fast fall therefore slows the horizontal part as well.
TEST(KinematicSpeedLimit, KeepsTheVerticalPartAndScalesTheHorizontal) {
  struct Case {
    Vector3 velocity;
    float limit;
    Vector3 expected;
  };
  const Case cases[] = {
      {{3.f, 4.f, 0.f}, 5.f, {3.f, 4.f, 0.f}},    // within the limit
      {{6.f, 8.f, 0.f}, 5.f, {3.f, 8.f, 0.f}},    // 5 / 10 on x, y kept
      {{0.f, -10.f, 0.f}, 5.f, {0.f, -10.f, 0.f}}, // a fall is never slowed
      {{6.f, 0.f, 8.f}, 5.f, {3.f, 0.f, 4.f}},
      {{0.f, 0.f, 0.f}, 5.f, {0.f, 0.f, 0.f}},
      {{3.f, 0.f, 4.f}, 5.f, {3.f, 0.f, 4.f}},    // exactly at the limit
  };
  for (const Case& c : cases) {
    const Vector3 got = CharacterKinematicRagdoll::LimitSpeed(c.velocity, c.limit);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
  }
}

HumanoidOptions Walker() {
  HumanoidOptions o;
  o.kinematicModule = true;
  return o;
}

// Checks both directions of the switch with one flag. The root and the bones trade roles: in
// walking mode the root has gravity and may turn only about y, while in ragdoll mode it loses
// gravity and constraints and a fixed joint ties it to the rig. A mode that switched only some of
// these would leave two bodies fighting or one floating.
void ExpectKinematic(const Humanoid& h, bool kinematic) {
  EXPECT_EQ(h.kinematic->KinematicEnabled(), kinematic);
  EXPECT_EQ(h.ragdoll->PhysicsEnabled(), !kinematic);
  for (const HumanoidBone& b : HumanoidBones()) EXPECT_EQ(h.Body(b.bone)->isKinematic(), kinematic) << b.name;
  Engine::Rigidbody* root = h.kinematic->Rigidbody();
  EXPECT_EQ(root->useGravity(), kinematic);
  EXPECT_EQ(root->constraints(), kinematic ? Engine::RigidbodyConstraints::FreezeRotationX |
                                                 Engine::RigidbodyConstraints::FreezeRotationZ
                                           : Engine::RigidbodyConstraints::None);
  EXPECT_EQ(h.kinematic->_kinematicCollider->enabled(), kinematic);
  EXPECT_EQ(h.root->GetComponent<Engine::FixedJoint>() != nullptr, !kinematic) << "the rig is anchored to the root";
}

TEST_F(KinematicRagdoll, StartsKinematicAndAHitHandsItToTheFullRagdoll) {
  Ground();
  Humanoid h = BuildHumanoid(Walker());
  std::vector<bool> changes;
  int activated = 0;
  // Both handlers are added before the first frame, because that frame's switch into walking mode
  // raises the first `true` expected in `changes` below.
  h.kinematic->KinematicModeChanged().Add([&](bool v) { changes.push_back(v); });
  h.kinematic->RagdollActivatedFromDamage().Add([&] { ++activated; });
  Frames(1);
  ExpectKinematic(h, true);
  EXPECT_FALSE(h.animations->IsMoving());
  // The walking collider stands among the kinematic bones: it never meets them.
  h.ragdoll->PhysicsRig()->ForEachCollider([&](Engine::Collider* c) {
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(h.kinematic->_kinematicCollider.Get(), c)) << c->gameObject()->name();
  });
  h.damagable->TakeDamage(Damage(1.f, false, Vector3(0.f), nullptr, false));
  ExpectKinematic(h, false);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(activated, 1);
  // The second hit finds the ragdoll already on: the mode event stays at two entries, while the
  // damage event goes from 1 to 2. Listeners of the damage event must expect repeats.
  h.damagable->TakeDamage(Damage(1.f, true, Vector3(0.f), nullptr, false));
  EXPECT_EQ(changes.size(), 2u) << "setting the same mode changes nothing";
  EXPECT_EQ(activated, 2) << "every hit tells";
}

TEST_F(KinematicRagdoll, ANewRopeHandsItToTheFullRagdollToo) {
  Humanoid h = BuildHumanoid(Walker());
  Frames(1);
  // No damage is dealt here; the rope on the spine is the only cause of the switch.
  Attach(h.Component(B::Spine), BareRope());
  EXPECT_FALSE(h.kinematic->KinematicEnabled());
}

TEST_F(KinematicRagdoll, WithoutActivationOnDamageHitsLeaveItWalking) {
  Humanoid h = BuildHumanoid(Walker());
  h.kinematic->SetActivateOnDamage(false);
  Frames(1);
  h.damagable->TakeDamage(Damage(1.f, false, Vector3(0.f), nullptr, false));
  ExpectKinematic(h, true);
  // Turning off activation on damage blocks only the automatic path; the explicit call still
  // switches the mode.
  h.kinematic->EnableRegularRagdoll_Button();
  ExpectKinematic(h, false);
}

TEST_F(KinematicRagdoll, WalksTowardItsTargetWhileItsSectionIsActive) {
  Ground();
  Humanoid h = BuildHumanoid(Walker());
  // Lets the body settle on the ground first, so that `start` holds its resting height and the
  // later drift and height checks don't measure the landing.
  Frames(5);
  const Vector3 start = h.root->transform()->position();
  Frames(25);
  EXPECT_LT(glm::length(h.root->transform()->position() - start), 0.05f) << "not moving before activation";
  h.kinematic->OnActorActivated();
  EXPECT_TRUE(h.animations->IsMoving());
  // A yaw of 90 degrees turns the forward direction from +z to +x, which is why the walk is
  // measured on x and z has to stay near 0.
  h.ragdoll->SetTargetRotation(Engine::Math::Euler(0.f, 90.f, 0.f));
  float fastest = 0.f;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    const Vector3 v = h.kinematic->Rigidbody()->velocity();
    // Only x and z count, and the peak over all frames is kept, so a single frame above the limit
    // fails the test even if the average is low.
    fastest = std::max(fastest, glm::length(Engine::Vector2(v.x, v.z)));
  }
  const Vector3 moved = h.root->transform()->position() - start;
  EXPECT_GT(moved.x, 3.f) << "turned to +x and walked";
  EXPECT_NEAR(moved.z, 0.f, 0.3f);
  EXPECT_LE(fastest, 5.01f) << "never faster than the limit";
  EXPECT_NEAR(h.root->transform()->position().y, start.y, 0.05f) << "upright on its collider";
  EXPECT_LT(Engine::Math::Angle(h.root->transform()->up(), Vector3(0.f, 1.f, 0.f)), 1.f);
  // The kinematic bones come along with the root.
  EXPECT_NEAR(h.Node(B::Head)->position().x, h.root->transform()->position().x, 0.3f);

  h.kinematic->OnActorDeactivated();
  // Gives the walker time to brake before `stopped` is taken; the 20 frames after it then show
  // that it stays put.
  Frames(75);
  const Vector3 stopped = h.root->transform()->position();
  Frames(20);
  EXPECT_LT(glm::length(h.root->transform()->position() - stopped), 0.05f);
}

TEST_F(KinematicRagdoll, EachModePlaysItsOwnWalkClip) {
  auto* walk = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* kinematicWalk = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* physicsWalk = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* controller = Engine::Asset::CreateInstance<Engine::AnimatorController>();
  Engine::AnimatorState state("Walk");
  state.clip = walk;
  controller->SetStates({state});
  for (const char* name : {"IsMoving", "IsDead"})
    controller->parameters.push_back({name, Engine::AnimatorControllerParameterType::Bool});
  controller->parameters.push_back({"Speed", Engine::AnimatorControllerParameterType::Float});
  HumanoidOptions o = Walker();
  // The same clip is the state's clip and `_originalWalkingClip`: it is the key under which each
  // mode's replacement is looked up in the override controller.
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    root->GetComponent<AnimationsController>()->_controller = controller;
    auto* k = root->GetComponent<CharacterKinematicRagdoll>();
    k->_originalWalkingClip = walk;
    k->_kinematicWalking._overrideClip = kinematicWalk;
    k->_kinematicWalking._overrideSpeed = true;
    k->_kinematicWalking._speed = 0.5f;
    k->_physicsWalkingClip._overrideClip = physicsWalk;
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  auto* overrides = dynamic_cast<Engine::AnimatorOverrideController*>(h.animations->Animator()->runtimeAnimatorController());
  ASSERT_NE(overrides, nullptr) << "the character plays an override controller of its own";
  EXPECT_EQ(overrides->Get(walk), kinematicWalk);
  EXPECT_EQ(h.animations->Animator()->GetFloat(h.animations->SpeedFloatHash()), 0.5f);
  // The override controller fetched earlier is still the one in use; the switch changes its entry
  // for `walk` instead of replacing the controller.
  h.kinematic->SetKinematicEnabled(false);
  EXPECT_EQ(overrides->Get(walk), physicsWalk);

  // A walk clip the controller does not play is logged; the mode still switches.
  h.kinematic->_originalWalkingClip = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  // Init is run again with the new clip, which no state of the controller uses, so that the next
  // switch has no entry to replace.
  h.kinematic->_kinematicWalking.Init(h.kinematic->_originalWalkingClip.Get(), 0);
  Engine::LogCapture log;
  h.kinematic->SetKinematicEnabled(true);
  EXPECT_TRUE(h.ragdoll->AnimationRig() && !h.ragdoll->PhysicsEnabled());
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
