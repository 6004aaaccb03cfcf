/*
 * Builds complete humanoids and checks how the ragdoll's physics rig records its bones, follows
 * the animation rig, breaks apart, balances and reports its bounds. BuildHumanoid assembles the
 * character, with a configure hook for changes the rig must see when it is set up, and Frames lets
 * the engine run. Contacts are raised directly on bone components where a test needs an exact
 * normal. Results are read from joints, bodies and the two rigs, so a change in drive strength
 * shows up as an exact spring value.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <vector>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "gameplay/characters/rig_bounds_reader.hpp"
#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using B = HumanBodyBones;
// The force reported for bones that are torn off with their parent rather than broken themselves.
constexpr float kInf = std::numeric_limits<float>::infinity();
// The maximum force of a drive without a limit.
constexpr float kMax = std::numeric_limits<float>::max();

using ActiveRagdollTest = CharacterTest;

// The rig keys its bones by plain integers, while the tests name them by enum.
std::int32_t Id(B b) { return static_cast<std::int32_t>(b); }

// Goes through the bone's own record, so the result can be null once the joint is gone; the bone
// must have a component.
Engine::ConfigurableJoint* JointOf(const Humanoid& h, B bone) {
  return h.Component(bone)->Bone().Joint.Get();
}

TEST_F(ActiveRagdollTest, ThePhysicsRigRecordsTheHumanoidBonesWithTheirComponents) {
  HumanoidOptions o;
  o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
    // Extra colliders hung on child objects of two bones.
    for (const char* bone : {"Head", "Spine"}) {
      // The head hangs below the spine, so its path is the spine's path with one more part.
      Engine::Transform* node = root->transform()->Find(std::string("PhysicsRig/Hips/Spine") +
                                                        (std::string(bone) == "Head" ? "/Head" : ""));
      Engine::SceneObject* extra = Engine::SceneObject::Create("Extra");
      extra->transform()->SetParent(node, false);
      extra->AddComponent<Engine::SphereCollider>()->SetRadius(0.05f);
    }
  };
  Humanoid h = BuildHumanoid(o);
  const RigController* rig = h.ragdoll->PhysicsRig();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->Bones().size(), 15u);
  EXPECT_EQ(rig->ActiveBoneComponents().size(), 15u);
  EXPECT_EQ(rig->ActiveBonesCount(), 15);
  EXPECT_EQ(rig->Hips().BoneType, Id(B::Hips));
  EXPECT_TRUE(rig->Hips().Joint);
  // Both bones were given an extra child collider, but just the head counts it: two colliders
  // there, one on the spine.
  EXPECT_EQ(h.Component(B::Head)->Bone().Colliders.size(), 2u) << "the head takes its child colliders";
  EXPECT_EQ(h.Component(B::Spine)->Bone().Colliders.size(), 1u) << "the spine only its own";
  EXPECT_EQ(h.Component(B::Head)->GetDamagableCharacter(), h.damagable);
  BoneComponent* none = nullptr;
  // This humanoid has no neck, so the lookup must fail instead of giving a neighbouring bone.
  EXPECT_FALSE(rig->TryGetBoneComponent(Id(B::Neck), none));
  // The animation rig came from the pool, moved to the character's layer.
  const RigController* anim = h.ragdoll->AnimationRig();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->Bones().size(), 15u);
  // The animation rig knows the same 15 bones but has no bone components, since those belong to
  // the physical side.
  EXPECT_TRUE(anim->ActiveBoneComponents().empty());
  EXPECT_EQ(anim->gameObject()->layer(), kCharacterLayer);
  EXPECT_NE(anim->GetComponent<FeetsFrictionAdapter>(), nullptr);
}

TEST_F(ActiveRagdollTest, BreakingAnUpperArmTearsOffTheArmDownItsChain) {
  Humanoid h = BuildHumanoid();
  Frames(1);
  RigController* rig = h.ragdoll->PhysicsRig();
  std::vector<std::pair<std::int32_t, float>> breaks;
  rig->BoneBreaked().Add([&](BoneComponent* c, float force) { breaks.emplace_back(c->Bone().BoneType, force); });
  BoneComponent* upper = h.Component(B::LeftUpperArm);
  upper->ForceBreak(3.f);
  // The breaks are reported from the struck bone outward. The first carries the force given, the
  // two below it infinity, which tells a listener that they came off with their parent.
  ASSERT_EQ(breaks.size(), 3u);
  EXPECT_EQ(breaks[0], std::make_pair(Id(B::LeftUpperArm), 3.f));
  EXPECT_EQ(breaks[1], std::make_pair(Id(B::LeftLowerArm), kInf));
  EXPECT_EQ(breaks[2], std::make_pair(Id(B::LeftHand), kInf));
  EXPECT_EQ(rig->ActiveBonesCount(), 12);
  // Broken bones leave the bone list, 15 - 3 = 12, but their components can still be looked up, so
  // code that walks the components must ask whether a bone is still intact.
  EXPECT_EQ(rig->Bones().size(), 12u);
  EXPECT_EQ(rig->FindBone(Id(B::LeftLowerArm)), nullptr);
  BoneComponent* lower = nullptr;
  ASSERT_TRUE(rig->TryGetBoneComponent(Id(B::LeftLowerArm), lower)) << "components stay listed";
  EXPECT_TRUE(upper->Breaked());
  EXPECT_FALSE(lower->Breaked()) << "torn off with its parent, its own joint holds";
  EXPECT_TRUE(lower->IsChanBroken());
  EXPECT_EQ(upper->GetDamagable(), nullptr) << "a broken bone names no character";
  EXPECT_EQ(lower->GetDamagable(), h.damagable);
  // The loose parts are moved out of the character to a container at the top of the same scene, so
  // they no longer follow the character's root.
  Engine::Transform* container = upper->transform()->parent();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(lower->transform()->parent(), container);
  EXPECT_EQ(container->parent(), nullptr);
  EXPECT_EQ(container->gameObject()->scene(), h.root->scene());
  EXPECT_TRUE(JointOf(h, B::LeftUpperArm) == nullptr || JointOf(h, B::LeftUpperArm)->destroyed());
  // Again: nothing.
  upper->ForceBreak(3.f);
  EXPECT_EQ(breaks.size(), 3u);
  // The right arm's chain goes to the same container.
  h.Component(B::RightLowerArm)->ForceBreak(1.f);
  EXPECT_EQ(h.Component(B::RightHand)->transform()->parent(), container);
  // Breaking a lower arm takes the hand with it: 12 - 2 = 10.
  EXPECT_EQ(rig->ActiveBonesCount(), 10);
}

TEST_F(ActiveRagdollTest, TheDebugDetachLetsABoneFallLooseWithoutABreak) {
  Humanoid h = BuildHumanoid();
  Frames(1);
  RigController* rig = h.ragdoll->PhysicsRig();
  int breaks = 0;
  rig->BoneBreaked().Add([&](BoneComponent*, float) { ++breaks; });
  // The button picks a bone at random, so it is pressed many times and the test asks just for some
  // loose bone. The hips and head must keep their joints whatever is drawn.
  for (int i = 0; i < 40; ++i) rig->DetachRandomBone_Button();
  int loose = 0;
  for (const HumanoidBone& b : HumanoidBones())
    if (!h.Component(b.bone)->Bone().Joint) ++loose;
  EXPECT_GT(loose, 0);
  EXPECT_TRUE(h.Component(B::Hips)->Bone().Joint);
  EXPECT_TRUE(h.Component(B::Head)->Bone().Joint);
  EXPECT_EQ(breaks, 0);
  // A detached bone still counts as active and raises no break event, unlike one that went through
  // ForceBreak.
  EXPECT_EQ(rig->ActiveBonesCount(), 15);
}

// Raises the component's collision event directly with a single contact point, so the normal is
// exact and no physics step is needed. The span refers to the local point, which lives until Raise
// has returned.
void Contact(BoneComponent* bone, const Vector3& normal, bool exit = false) {
  Engine::ContactPoint p;
  p.normal = normal;
  Engine::Collision c;
  c.Set(nullptr, nullptr, Vector3(0.f), Vector3(0.f), std::span<const Engine::ContactPoint>(&p, 1));
  if (exit) bone->CollisionExit().Raise(bone, c);
  else bone->CollisionStay().Raise(bone, c);
}

TEST_F(ActiveRagdollTest, OnlyAContactFromBelowGroundsTheRigAndAnyExitUngroundsIt) {
  // High up and without a ground, no real contact can disturb the ones raised below.
  Humanoid h = BuildHumanoid(HumanoidOptions::At(Vector3(0.f, 5.f, 0.f)));  // in the air
  Frames(1);
  const RigController* rig = h.ragdoll->PhysicsRig();
  Engine::ConfigurableJoint* hips = rig->Hips().Joint.Get();
  // Angles of the contact normal from straight up, one degree either side of the limit. The upward
  // part of the normal is about 0.485 at 61 degrees, which does not ground the rig, and about
  // 0.515 at 59, which does.
  const float steep = 61.f * Engine::Math::Deg2Rad, gentle = 59.f * Engine::Math::Deg2Rad;
  struct Step {
    B bone;
    Vector3 normal;
    bool exit;
    bool grounded;
  };
  // The order matters, because the grounded state carries over from row to row: the wall contact
  // is expected to leave in place what the gentle slope set before it.
  const Step steps[] = {
      {B::LeftFoot, Vector3(std::sin(steep), std::cos(steep), 0.f), false, false},
      {B::LeftFoot, Vector3(std::sin(gentle), std::cos(gentle), 0.f), false, true},
      {B::RightHand, Vector3(1.f, 0.f, 0.f), false, true},  // a wall does not unground
      {B::RightHand, Vector3(1.f, 0.f, 0.f), true, false},  // but any exit does
      {B::Head, Vector3(0.f, 1.f, 0.f), false, true},
  };
  for (const Step& s : steps) {
    Contact(h.Component(s.bone), s.normal, s.exit);
    EXPECT_EQ(rig->HasCollision(), s.grounded);
    // The next step reads it: the balance drive holds only while grounded.
    h.ragdoll->FixedUpdate();
    EXPECT_EQ(h.ragdoll->Grounded(), s.grounded);
    EXPECT_EQ(hips->slerpDrive().positionSpring, s.grounded ? 1500.f : 0.f);
    // Without balance the spring must be 0 even while grounded. It is switched on again so that
    // the next row starts from the same settings.
    h.ragdoll->SetBalanceEnabled(false);
    h.ragdoll->FixedUpdate();
    EXPECT_EQ(hips->slerpDrive().positionSpring, 0.f);
    h.ragdoll->SetBalanceEnabled(true);
  }
}

TEST_F(ActiveRagdollTest, WhileARigReaderLivesTheBoundsAreTheLastStepsElseTheCurrentOnes) {
  Ground();
  Humanoid h = BuildHumanoid();
  Frames(2);
  const RigController* rig = h.ragdoll->PhysicsRig();
  // The starting position along x, which the later boxes are compared with.
  const float x = rig->Bounds().center.x;
  // Moved between steps: with nobody reading each step the box is made on asking.
  h.root->transform()->SetPosition(h.root->transform()->position() + Vector3(3.f, 0.f, 0.f));
  EXPECT_NEAR(rig->Bounds().center.x, x + 3.f, 0.05f);
  {
    // The reader's lifetime is the switch: while it exists the box is made once per step and kept,
    // and when the block ends the rig returns to making it on request.
    const RigBoundsReader reader;
    Frames(1);
    const Engine::Bounds kept = rig->Bounds();
    h.root->transform()->SetPosition(h.root->transform()->position() + Vector3(3.f, 0.f, 0.f));
    EXPECT_EQ(rig->Bounds(), kept) << "kept as of the last step until the next one";
    Frames(1);
    EXPECT_NEAR(rig->Bounds().center.x, kept.center.x + 3.f, 0.05f);
  }
  // Takes back both moves of 3, so the box should be at the first x again.
  h.root->transform()->SetPosition(h.root->transform()->position() - Vector3(6.f, 0.f, 0.f));
  EXPECT_NEAR(rig->Bounds().center.x, x, 0.1f) << "the reader gone, made on asking again";
}

// A lower arm's or leg's record holds the colliders below it, which the hand
// and foot records hold too: the rig asks each shared box once, and its box is
// still the one grown bone by bone from the records, to the bit.
TEST_F(ActiveRagdollTest, TheRigsBoxIsTheBonesBoxesGrownInOrder) {
  Ground();
  // Away from the origin, where a switched-off collider's empty box would show.
  Humanoid h = BuildHumanoid(HumanoidOptions::At(Vector3(10.f, 0.f, 10.f)));
  Frames(3);
  const RigController* rig = h.ragdoll->PhysicsRig();
  // The hand's collider must also be found in the lower arm's record, or the test would not cover
  // a shared box.
  const Engine::Collider* hand = h.Component(B::LeftHand)->Bone().Colliders.front().Get();
  const auto& arm = h.Component(B::LeftLowerArm)->Bone().Colliders;
  ASSERT_TRUE(std::any_of(arm.begin(), arm.end(), [hand](const auto& c) { return c.Get() == hand; }))
      << "the lower arm's record shares the hand's collider";
  // The collider is switched off at the end of the first round, so the second compares the boxes
  // without it.
  for (int round = 0; round < 2; ++round) {
    // Starts from the hips' box, not from an empty one, which would pull the result towards the
    // origin. Bones without colliders are skipped because they have no box to add.
    Engine::Bounds want = rig->Hips().GetBounds();
    for (const Engine::Ref<BoneComponent>& ref : rig->ActiveBoneComponents())
      if (const BoneComponent* c = ref.Get(); c && !c->Bone().Colliders.empty())
        Engine::Math::Encapsulate(want, c->Bone().GetBounds());
    EXPECT_EQ(rig->Bounds(), want) << round;
    // Again with the hand's collider off: the shared box is left out of both records.
    h.Component(B::LeftHand)->Bone().Colliders.front()->SetEnabled(false);
  }
}

TEST_F(ActiveRagdollTest, TheBoundsHoldEveryIntactBone) {
  Ground();
  Humanoid h = BuildHumanoid();
  Frames(2);
  const Engine::Bounds before = h.ragdoll->PhysicsRig()->Bounds();
  EXPECT_NEAR(before.min().y, 0.f, 0.03f);
  EXPECT_NEAR(before.max().y, 1.76f, 0.03f);
  EXPECT_NEAR(before.min().x, -0.28f, 0.03f);
  h.Component(B::Head)->ForceBreak(0.f);
  // If the broken head still counted, its new place would raise the top of the box to about 5. A
  // top below 1.6, down from 1.76, shows that it was dropped.
  h.Component(B::Head)->Bone().Rigidbody->SetPosition(Vector3(5.f, 5.f, 5.f));
  Frames(1);
  const Engine::Bounds after = h.ragdoll->PhysicsRig()->Bounds();
  EXPECT_LT(after.max().y, 1.6f) << "the head left the bounds";

  // A switched-off collider has no place to add (its empty box sits at the origin).
  Humanoid high = BuildHumanoid(HumanoidOptions::At(Vector3(10.f, 5.f, 10.f)));
  Frames(1);
  high.Component(B::LeftFoot)->Bone().Colliders.front()->SetEnabled(false);
  Frames(1);
  // The character stands 5 units up and has fallen very little after two frames, so a lowest point
  // above 4 means that no box at the origin was included.
  EXPECT_GT(high.ragdoll->PhysicsRig()->Bounds().min().y, 4.f);
}

TEST_F(ActiveRagdollTest, TheDrivesFollowTheAnimationExceptForIgnoredBones) {
  HumanoidOptions o;
  o.configure = [](Engine::SceneObject*, ActiveRagdoll* r) {
    r->_physicsRigSettings.PhysicsMimicingIgnoreList.push_back(B::LeftLowerArm);
    // The head appears in two overrides with different values, to show that the first entry
    // listing a bone wins: spring 200, not 999. The config holds spring, damper and maximum force,
    // in that order.
    r->_rigDriveSettings._overrides.push_back({{B::Head, B::Spine}, JointDriveConfig{200.f, 2.f, 50.f}});
    r->_rigDriveSettings._overrides.push_back({{B::Head}, JointDriveConfig{999.f, 9.f, 99.f}});
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  // The animation bends the right elbow.
  const Engine::Quaternion bend = Engine::Math::AngleAxis(40.f, Vector3(1.f, 0.f, 0.f));
  const RigController* anim = h.ragdoll->AnimationRig();
  // Both elbows are bent in the animation, so the left one staying straight can be due only to the
  // ignore list.
  anim->FindBone(Id(B::RightLowerArm))->Transform->SetLocalRotation(bend);
  anim->FindBone(Id(B::LeftLowerArm))->Transform->SetLocalRotation(bend);
  Frames(1);
  Engine::ConfigurableJoint* right = JointOf(h, B::RightLowerArm);
  Engine::ConfigurableJoint* left = JointOf(h, B::LeftLowerArm);
  EXPECT_EQ(right->slerpDrive().positionSpring, 1500.f);
  EXPECT_EQ(right->slerpDrive().maximumForce, kMax);
  EXPECT_FALSE(Engine::Math::Approximately(right->targetRotation(), Engine::Math::Identity()));
  EXPECT_EQ(left->slerpDrive().positionSpring, 0.f) << "an ignored bone keeps what it had";
  EXPECT_TRUE(Engine::Math::Approximately(left->targetRotation(), Engine::Math::Identity()));
  EXPECT_EQ(JointOf(h, B::Head)->slerpDrive().positionSpring, 200.f) << "the first override that lists it";
  // The three assertions from here up read different drives on purpose: the same settings reach
  // the slerp drive and the separate X and YZ drives.
  EXPECT_EQ(JointOf(h, B::Spine)->angularXDrive().maximumForce, 50.f);
  EXPECT_EQ(JointOf(h, B::LeftFoot)->angularYZDrive().positionDamper, 10.f) << "the default elsewhere";
  // A spring needs time to pull the limb round, so the test waits and allows a few degrees of lag.
  Frames(100);
  const float angle = Engine::Math::Angle(h.Node(B::RightLowerArm)->localRotation(), bend);
  EXPECT_LT(angle, 8.f) << "the physical elbow follows the animated one";
}

TEST_F(ActiveRagdollTest, ABiggerCharacterGetsHeavierBodiesAndStrongerDrives) {
  HumanoidOptions o;
  // Doubling one axis is enough to double the mass of each body and the strength of the drives:
  // spring 1500 to 3000 and damper 10 to 20.
  o.scale = Vector3(2.f, 1.f, 1.f);
  o.position = Vector3(0.f, 10.f, 0.f);
  Humanoid big = BuildHumanoid(o);
  Humanoid normal = BuildHumanoid(HumanoidOptions::At(Vector3(5.f, 10.f, 0.f)));
  Frames(1);
  for (const HumanoidBone& b : HumanoidBones())
    EXPECT_FLOAT_EQ(big.Body(b.bone)->mass(), 2.f * normal.Body(b.bone)->mass()) << b.name;
  EXPECT_EQ(JointOf(big, B::Spine)->slerpDrive().positionSpring, 3000.f);
  EXPECT_EQ(JointOf(big, B::Spine)->slerpDrive().positionDamper, 20.f);
  // Doubling this value would overflow to infinity, so an unlimited force is passed on as it is.
  EXPECT_EQ(JointOf(big, B::Spine)->slerpDrive().maximumForce, kMax) << "no limit stays no limit";
  // The balance drive is zero until the rig is grounded, so the airborne character is given a
  // contact from below first.
  Contact(big.Component(B::LeftFoot), Vector3(0.f, 1.f, 0.f));
  big.ragdoll->FixedUpdate();
  EXPECT_EQ(big.ragdoll->PhysicsRig()->Hips().Joint->slerpDrive().positionSpring, 3000.f) << "the balance drive";
}

TEST_F(ActiveRagdollTest, TheTargetRotationKeepsOnlyTheYaw) {
  Humanoid h = BuildHumanoid();
  Frames(1);
  // Of the three angles just the 45 degrees about the vertical axis may survive; pitch and roll
  // would tilt the balanced hips.
  h.ragdoll->SetTargetRotation(Engine::Math::Euler(30.f, 45.f, 10.f));
  const Engine::Quaternion yaw = Engine::Math::AngleAxis(45.f, Vector3(0.f, 1.f, 0.f));
  EXPECT_LT(Engine::Math::Angle(h.ragdoll->TargetRotation(), yaw), 0.01f);
  const Engine::Quaternion target = h.ragdoll->PhysicsRig()->Hips().Joint->targetRotation();
  // Checks the size of the joint's turn and not its direction, so the sign convention of the
  // joint's target does not matter here.
  EXPECT_LT(std::abs(Engine::Math::Angle(target, Engine::Math::Identity()) - 45.f), 0.1f);
}

TEST_F(ActiveRagdollTest, SwitchingPhysicsOffMakesTheRigKinematicAndBackAnchorsIt) {
  Humanoid h = BuildHumanoid(HumanoidOptions::At(Vector3(0.f, 3.f, 0.f)));
  // The root gets a body without gravity, to which the anchor joint can be attached and which does
  // not fall by itself.
  auto* rootBody = h.root->AddComponent<Engine::Rigidbody>();
  rootBody->SetUseGravity(false);
  Frames(1);
  EXPECT_TRUE(h.ragdoll->PhysicsEnabled());
  // The anchor is made when physics is switched back on, not when the character starts with it on.
  EXPECT_EQ(h.root->GetComponent<Engine::FixedJoint>(), nullptr) << "physics was on from the start";
  h.ragdoll->SetPhysicsEnabled(false);
  for (const HumanoidBone& b : HumanoidBones()) EXPECT_TRUE(h.Body(b.bone)->isKinematic()) << b.name;
  // The kinematic rig copies the animation after each frame.
  const Engine::Quaternion bend = Engine::Math::AngleAxis(30.f, Vector3(0.f, 0.f, 1.f));
  h.ragdoll->AnimationRig()->FindBone(Id(B::LeftUpperArm))->Transform->SetLocalRotation(bend);
  Frames(1);
  EXPECT_LT(Engine::Math::Angle(h.Node(B::LeftUpperArm)->localRotation(), bend), 0.01f);

  // Leaves a speed on one body so that switching physics on has something to clear; otherwise the
  // limbs could fly off with what they had before.
  h.Body(B::Spine)->SetVelocity(Vector3(3.f, 0.f, 0.f));
  h.ragdoll->SetPhysicsEnabled(true);
  for (const HumanoidBone& b : HumanoidBones()) {
    EXPECT_FALSE(h.Body(b.bone)->isKinematic());
    EXPECT_EQ(h.Body(b.bone)->velocity(), Vector3(0.f));
  }
  auto* anchor = h.root->GetComponent<Engine::FixedJoint>();
  ASSERT_NE(anchor, nullptr);
  // The anchor ties the root's body to the hips, so the character's root and its physical rig stay
  // together.
  EXPECT_EQ(anchor->connectedBody(), h.Body(B::Hips));
  h.ragdoll->SetPhysicsEnabled(true);
  EXPECT_EQ(h.root->GetComponents<Engine::FixedJoint>().size(), 1u) << "the same value changes nothing";
  h.ragdoll->SetPhysicsEnabled(false);
  // Switching off removes the anchor, so repeated switching does not pile up joints on the root.
  EXPECT_TRUE(anchor->destroyed());
}

TEST_F(ActiveRagdollTest, ALimpRagdollHasNoDrives) {
  Humanoid h = BuildHumanoid();
  Frames(2);
  // Shows that the drives were working, so the zeros below come from the switch and not from a rig
  // that never started.
  EXPECT_EQ(JointOf(h, B::Spine)->slerpDrive().positionSpring, 1500.f);
  h.ragdoll->SetAlignToAnimations(false);
  Frames(1);
  // Bones without a parent are left out: their joint has nothing to follow above it, and on the
  // hips it carries the balance drive instead.
  for (const HumanoidBone& b : HumanoidBones())
    if (b.parent >= 0) {
      EXPECT_EQ(JointOf(h, b.bone)->slerpDrive().positionSpring, 0.f) << b.name;
      EXPECT_EQ(JointOf(h, b.bone)->angularXDrive().positionSpring, 0.f) << b.name;
    }
}

TEST_F(ActiveRagdollTest, ARigWithoutAHipsJointStopsItsInitialisationWithAClearError) {
  HumanoidOptions o;
  o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
    // Destroyed immediately, not at the end of the frame, so that the joint is already gone when
    // the rig looks for it.
    Engine::DestroyImmediate(root->transform()->Find("PhysicsRig/Hips")->gameObject()->GetComponent<Engine::ConfigurableJoint>());
  };
  // The capture must exist before the character is built, or an error logged during building would
  // be missed.
  Engine::LogCapture log;
  Humanoid h = BuildHumanoid(o);
  Frames(3);
  EXPECT_TRUE(log.Contains("hips joint", Engine::LogLevel::Exception) || log.Contains("hips joint", Engine::LogLevel::Error));
  EXPECT_EQ(h.damagable->BoneBreakDamage(), 0.f) << "later modules did not start";
}

TEST_F(ActiveRagdollTest, TheAnimationRigGoesBackToItsPoolWithTheCharacter) {
  HumanoidOptions o;
  o.configure = [](Engine::SceneObject*, ActiveRagdoll* r) {
    // A renderer on the pooled rig is hidden.
    Engine::SceneObject* mesh = Engine::SceneObject::Create("Mesh");
    // The mesh hangs on the pool's template, so the rig taken from the pool carries a copy with
    // the same name.
    mesh->transform()->SetParent(r->_animationRigPool._pool->_elementTemplate->transform(), false);
    mesh->AddComponent<Engine::MeshRenderer>();
  };
  Humanoid h = BuildHumanoid(o);
  RigController* anim = h.ragdoll->AnimationRig();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->gameObject()->activeSelf());
  // The object with the renderer is switched off, not the rig, which has to stay active to play
  // the animation.
  EXPECT_FALSE(anim->transform()->Find("Mesh")->gameObject()->activeSelf());
  Engine::Destroy(h.root);
  // Destroy takes effect at the end of a frame, so one is run before looking at the rig.
  Frames(1);
  // The rig outlives the character it served: it is handed back to its pool and made inactive, not
  // destroyed with the hierarchy.
  ASSERT_TRUE(Engine::IsAlive(anim));
  EXPECT_FALSE(anim->gameObject()->activeSelf()) << "released";
  Humanoid again = BuildHumanoid();
  // The same object comes back, so whatever one character leaves on the rig is there for the next
  // unless it is reset.
  EXPECT_EQ(again.ragdoll->AnimationRig(), anim) << "and used again";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
