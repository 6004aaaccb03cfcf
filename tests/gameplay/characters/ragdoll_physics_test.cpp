// The active ragdoll as a physical body: it stands on its drives, falls
// once dead, comes to rest, and the same scene gives the same poses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using RagdollPhysics = CharacterTest;

float Tilt(const Engine::Transform* t) { return Engine::Math::Angle(t->up(), Vector3(0.f, 1.f, 0.f)); }

float HorizontalDistance(const Vector3& a, const Vector3& b) { return glm::length(Engine::Vector2(a.x - b.x, a.z - b.z)); }

float FastestBody(const Humanoid& h) {
  float fastest = 0.f;
  for (const HumanoidBone& b : HumanoidBones())
    if (const Engine::Rigidbody* rb = h.Body(b.bone)) fastest = std::max(fastest, glm::length(rb->velocity()));
  return fastest;
}

TEST_F(RagdollPhysics, StandsBalancedForTenSecondsOnItsDrives) {
  Ground();
  Engine::LogCapture log;
  Humanoid h = BuildHumanoid();
  Engine::Transform* hips = h.Node(HumanBodyBones::Hips);
  Engine::Transform* head = h.Node(HumanBodyBones::Head);
  ASSERT_NE(hips, nullptr);
  const Vector3 start = hips->position();
  float lowestHead = 10.f, widest = 0.f, steepest = 0.f;
  int grounded = 0;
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
  EXPECT_GT(grounded, 490) << "the feet keep touching the ground";
  EXPECT_FALSE(h.damagable->Dead());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(RagdollPhysics, AFullRagdollFallsAndComesToRest) {
  Ground();
  Humanoid h = BuildHumanoid();
  Frames(50);
  // Dead (no balance) and limp (no drives toward the animation).
  h.damagable->TakeDamage(Damage::Infinity());
  ASSERT_TRUE(h.damagable->Dead());
  EXPECT_FALSE(h.ragdoll->BalanceEnabled());
  h.ragdoll->SetAlignToAnimations(false);
  Engine::Transform* head = h.Node(HumanBodyBones::Head);
  float lowestHead = 10.f;
  for (int step = 0; step < 250; ++step) {
    Frames(1);
    lowestHead = std::min(lowestHead, head->position().y);
  }
  EXPECT_LT(lowestHead, 0.5f) << "without its balance it falls over";
  Frames(500);
  EXPECT_LT(FastestBody(h), 0.05f) << "and lies still";
  EXPECT_LT(head->position().y, 0.5f);
}

// Every body's pose after each of `steps` steps of a fresh scene: two
// standing enemies, one of them killed and made limp after a second.
std::vector<Vector3> Poses(int steps) {
  Engine::Statics::ResetAll();
  Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
  Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
  Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();
  Engine::SceneObject* g = Engine::SceneObject::Create("Ground");
  g->transform()->SetPosition(Vector3(0.f, -0.5f, 0.f));
  g->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(40.f, 1.f, 40.f));
  Humanoid a = BuildHumanoid(HumanoidOptions::At(Vector3(-1.f, 0.f, 0.f)));
  Humanoid b = BuildHumanoid(HumanoidOptions::At(Vector3(1.f, 0.f, 0.5f)));
  std::vector<Vector3> poses;
  for (int step = 0; step < steps; ++step) {
    if (step == 50) {
      b.damagable->TakeDamage(Damage::Infinity());
      b.ragdoll->SetAlignToAnimations(false);
    }
    Engine::Player::Current().RunFrame();
    for (const Humanoid* h : {&a, &b})
      for (const HumanoidBone& bone : HumanoidBones()) {
        const Engine::Transform* t = h->Node(bone.bone);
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
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i], second[i]) << "pose value " << i << " (step " << i / 60 << ")";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
