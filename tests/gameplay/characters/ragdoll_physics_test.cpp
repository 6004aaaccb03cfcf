// The active ragdoll as a physical body: it stands on its drives, falls
// once dead, comes to rest, and the same scene gives the same poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "tests/gameplay/characters/character_test.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using RagdollPhysics = CharacterTest;

// Angle between the transform's up axis and world up: 0 when upright, whatever the yaw, and
// growing as it leans.
float Tilt(const Engine::Transform* t) { return Engine::Math::Angle(t->up(), Vector3(0.f, 1.f, 0.f)); }

float HorizontalDistance(const Vector3& a, const Vector3& b) { return glm::length(Engine::Vector2(a.x - b.x, a.z - b.z)); }

// Takes the maximum, not the mean, so one twitching limb is enough to count as moving. Bones
// without a body are skipped, and spin is not measured, only linear velocity.
float FastestBody(const Humanoid& h) {
  float fastest = 0.f;
  for (const HumanoidBone& b : HumanoidBones())
    if (const Engine::Rigidbody* rb = h.Body(b.bone)) fastest = std::max(fastest, glm::length(rb->velocity()));
  return fastest;
}

TEST_F(RagdollPhysics, StandsBalancedForTenSecondsOnItsDrives) {
  Ground();
  // Opened before the humanoid is built, so errors logged during building count too.
  Engine::LogCapture log;
  Humanoid h = BuildHumanoid();
  Engine::Transform* hips = h.Node(HumanBodyBones::Hips);
  Engine::Transform* head = h.Node(HumanBodyBones::Head);
  ASSERT_NE(hips, nullptr);
  const Vector3 start = hips->position();
  // The extremes are gathered over every step, because a body that sways and recovers would pass a
  // check of the last pose alone. 10 lies above any head height here, so the first step replaces
  // it.
  float lowestHead = 10.f, widest = 0.f, steepest = 0.f;
  int grounded = 0;
  // 500 steps for ten seconds make 0.02 seconds a step.
  for (int step = 0; step < 500; ++step) {
    Frames(1);
    lowestHead = std::min(lowestHead, head->position().y);
    widest = std::max(widest, HorizontalDistance(hips->position(), start));
    steepest = std::max(steepest, Tilt(hips));
    grounded += h.ragdoll->Grounded() ? 1 : 0;
  }
  EXPECT_GT(lowestHead, 1.5f) << "the head never sinks";
  EXPECT_NEAR(hips->position().y, start.y, 0.05f);
  EXPECT_LT(widest, 0.3f) << "the hips stay over the feet";
  EXPECT_LT(steepest, 5.f) << "the hips stay upright";
  // At most 9 of the 500 steps may lack ground contact: 491 passes, 490 fails.
  EXPECT_GT(grounded, 490) << "the feet keep touching the ground";
  EXPECT_FALSE(h.damagable->Dead());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(RagdollPhysics, AFullRagdollFallsAndComesToRest) {
  Ground();
  Humanoid h = BuildHumanoid();
  // One second of standing first, so that the fall starts from a balanced pose.
  Frames(50);
  // Dead (no balance) and limp (no drives toward the animation).
  h.damagable->TakeDamage(Damage::Infinity());
  ASSERT_TRUE(h.damagable->Dead());
  EXPECT_FALSE(h.ragdoll->BalanceEnabled());
  // Death switches off the balance only; the drives that pull the bones toward the animation are a
  // separate switch and would keep the body stiff.
  h.ragdoll->SetAlignToAnimations(false);
  Engine::Transform* head = h.Node(HumanBodyBones::Head);
  float lowestHead = 10.f;
  for (int step = 0; step < 250; ++step) {
    Frames(1);
    lowestHead = std::min(lowestHead, head->position().y);
  }
  EXPECT_LT(lowestHead, 0.5f) << "without its balance it falls over";
  // The fall had 250 steps; these 500 let the remaining motion die out before the speed of each
  // body is compared with 0.05.
  Frames(500);
  EXPECT_LT(FastestBody(h), 0.05f) << "and lies still";
  EXPECT_LT(head->position().y, 0.5f);
}

// A standing enemy whose left hand a finite rope pulls toward a wall.
struct Pulled {
  Humanoid h;
  std::vector<std::pair<std::int32_t, float>> breaks;
  int dismembered = 0;
  int damaged = 0;

  // The handlers capture `this`, so the object must stay where it was constructed and outlive the
  // events. They are added before the rope exists, so no break can be missed.
  explicit Pulled(bool infiniteLimits) {
    HumanoidOptions o;
    o.dismembering = true;
    if (infiniteLimits)
      o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
        // Replaces the whole list, so that none of the default limits remains for any entry.
        root->GetComponent<CharacterDismembering>()->_ropesCountToConfig.assign(3, RigDismemberingConfig::Infinity());
      };
    h = BuildHumanoid(o);
    h.ragdoll->PhysicsRig()->BoneBreaked().Add([this](BoneComponent* c, float f) { breaks.emplace_back(c->Bone().BoneType, f); });
    h.damagable->BoneDismembered().Add([this](BoneComponent*) { ++dismembered; });
    h.damagable->Damaged().Add([this](const DamageResult&) { ++damaged; });
    // Runs a frame before the hand's position is read, as the rope is placed and anchored there.
    Engine::Player::Current().RunFrame();
    // Farther than the rope's rest length (eleven links of a metre), so
    // that it pulls; laid out from the hand toward the wall.
    Engine::SceneObject* wall = Ropes::Test::Wall(Vector3(-30.5f, 1.f, 0.f));
    Engine::Rigidbody* hand = h.Body(HumanBodyBones::LeftHand);
    Ropes::Test::RopeParts rope = Ropes::Test::MakeRope(Ropes::Test::Skin(), false, hand->position());
    rope.object->transform()->SetRotation(Engine::Math::LookRotation(Vector3(1.f, 0.f, 0.f)));
    // Set while the rope object has not been activated yet, so the forces are in place when it
    // starts.
    rope.rope->_attractionConfig = Ropes::ForcesConfig{600.f, 50.f, 1.f, 1.f, 1.f};
    rope.object->SetActive(true);
    // The fixed end is at x = -30, some thirty metres from the hand against a rest length of
    // eleven, so the rope is stretched from the start. The two normals face each other along x.
    rope.rope->MakeConnection(Ropes::ConnectionPoint::Dynamic(hand, hand->position(), Vector3(-1.f, 0.f, 0.f)),
                              Ropes::ConnectionPoint::Static(wall->transform(), Vector3(-30.f, 1.f, 0.f),
                                                             Vector3(1.f, 0.f, 0.f)),
                              true);
  }
};

TEST_F(RagdollPhysics, AFiniteRopeTearsOffALimbOnceWithTheDefaultLimits) {
  Ground();
  Pulled p(false);
  Frames(250);
  // Must stop the test here: `front()` and `back()` below are undefined on an empty vector.
  ASSERT_FALSE(p.breaks.empty()) << "the rope pulls the arm off";
  // One chain: the bone whose joint gave, then the bones below it.
  EXPECT_LT(p.breaks.front().second, Engine::Physics::kInfinity);
  // Only the first break carries a measured force. The bones that go with it report infinity,
  // which is how a listener can tell the joint that gave from those below it.
  EXPECT_GT(p.breaks.front().second, 0.f);
  for (std::size_t i = 1; i < p.breaks.size(); ++i) EXPECT_EQ(p.breaks[i].second, Engine::Physics::kInfinity);
  const std::int32_t arm[] = {static_cast<std::int32_t>(HumanBodyBones::LeftUpperArm),
                              static_cast<std::int32_t>(HumanBodyBones::LeftLowerArm),
                              static_cast<std::int32_t>(HumanBodyBones::LeftHand)};
  // Which arm joint gives first is left open; the chain may start at the upper arm, lower arm or
  // hand, but must end at the hand.
  for (const auto& [bone, force] : p.breaks) EXPECT_NE(std::find(std::begin(arm), std::end(arm), bone), std::end(arm));
  EXPECT_EQ(p.breaks.back().first, arm[2]) << "down to the hand";
  EXPECT_EQ(p.dismembered, static_cast<int>(p.breaks.size()));
  EXPECT_EQ(p.damaged, static_cast<int>(p.breaks.size()));
  // Each lost bone costs a seventh of the full health: one break leaves about 85.71, three leave
  // 100 - 300 / 7, about 57.14.
  EXPECT_NEAR(p.h.damagable->Health().GetValue(), 100.f - static_cast<float>(p.breaks.size()) * 100.f / 7.f, 1e-3f);
  EXPECT_FALSE(p.h.damagable->Dead());
}

// Same scene and pull as the test above, so the limits are the only difference; the untouched
// health shows that pulling alone does no damage.
TEST_F(RagdollPhysics, AFiniteRopeTearsNothingOffWithInfiniteLimits) {
  Ground();
  Pulled p(true);
  Frames(250);
  EXPECT_TRUE(p.breaks.empty());
  EXPECT_EQ(p.h.damagable->Health().GetValue(), 100.f);
}

// Every body's pose after each of `steps` steps of a fresh scene: two
// standing enemies, one of them killed and made limp after a second.
std::vector<Vector3> Poses(int steps) {
  // Each call starts from reset engine statics, so nothing carries over from the previous run. The
  // tween settings and engines are set up again after the reset, never before it.
  Engine::Statics::ResetAll();
  Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
  Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
  // Makes one frame last exactly one fixed step, so the steps counted here are physics steps.
  Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();
  Engine::SceneObject* g = Engine::SceneObject::Create("Ground");
  g->transform()->SetPosition(Vector3(0.f, -0.5f, 0.f));
  // One metre high and centred at y = -0.5, so its top is at y = 0, where the characters stand.
  g->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(40.f, 1.f, 40.f));
  Humanoid a = BuildHumanoid(HumanoidOptions::At(Vector3(-1.f, 0.f, 0.f)));
  Humanoid b = BuildHumanoid(HumanoidOptions::At(Vector3(1.f, 0.f, 0.5f)));
  std::vector<Vector3> poses;
  for (int step = 0; step < steps; ++step) {
    // Applied before the frame runs, so the poses recorded for step 50 already include the kill.
    if (step == 50) {
      b.damagable->TakeDamage(Damage::Infinity());
      b.ragdoll->SetAlignToAnimations(false);
    }
    Engine::Player::Current().RunFrame();
    for (const Humanoid* h : {&a, &b})
      for (const HumanoidBone& bone : HumanoidBones()) {
        const Engine::Transform* t = h->Node(bone.bone);
        // The order is fixed: step, then character, then bone, then position before rotation. The
        // two runs are compared by index and depend on it.
        poses.push_back(t->position());
        poses.push_back(Engine::Math::EulerAngles(t->rotation()));
      }
  }
  return poses;
}

TEST_F(RagdollPhysics, TheSameSceneGivesTheSamePosesStepForStep) {
  const std::vector<Vector3> first = Poses(200);
  const std::vector<Vector3> second = Poses(200);
  ASSERT_EQ(first.size(), second.size());
  // Compared exactly, with no tolerance, since a tiny difference would grow over the steps. The
  // message takes 60 values a step: two characters, two vectors a bone, fifteen bones. Values 180
  // to 239 belong to step 3; another bone count needs another divisor.
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i], second[i]) << "pose value " << i << " (step " << i / 60 << ")";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
