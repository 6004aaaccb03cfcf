/*
 * Provides the stepping and the actors that props tests share. A test places bodies or a
 * TargetDummy, advances with Frames, and then reads what the dummy recorded. The dummy is its own
 * damagable provider, so a lookup through GetDamagable leads back to the same object.
 */
#pragma once
// Props tests: a fixed step per frame, and a stand-in damagable that records
// its hits and can refuse them.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "gameplay/characters/damage.hpp"

namespace Game::Scripts::Runtime::Props::Testing {

class TargetDummy final : public Engine::Component,
                          public Characters::IDamagable,
                          public Characters::IDamagableProvider {
  ENGINE_OBJECT(TargetDummy, Engine::Component)
 public:
  // Never dead, so it goes on taking hits however many land.
  bool Dead() const override { return false; }
  Characters::Team* GetTeam() const override { return nullptr; }
  Engine::Vector3 GetDamagablePosition() const override { return transform()->position(); }
  Characters::DamageResult TakeDamage(const Characters::Damage& damage) override {
    hits.push_back(damage);
    hitTimes.push_back(Engine::Time::time());
    // Runs after the hit is stored and before accepts is read, so a callback can see this hit in
    // the list and still change its outcome.
    if (onHit) onHit();
    // A refused hit has already been recorded, so hits counts attempts, not successes.
    if (!accepts) return Characters::DamageResult::Fail(damage);
    return Characters::DamageResult::Success(damage, false, this);
  }
  IDamagable* GetDamagable() override { return this; }

  bool accepts = true;
  std::function<void()> onHit;
  std::vector<Characters::Damage> hits;
  std::vector<float> hitTimes;
};

class PropsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Player::Current().RunFrame();
  }

  // A gravity-free body with a sphere collider at `position`.
  static Engine::Rigidbody* Body(const char* name, Engine::Vector3 position, Engine::Transform* parent = nullptr) {
    Engine::SceneObject* o = Engine::SceneObject::Create(name);
    if (parent) o->transform()->SetParent(parent, false);
    // Set after parenting, so the position is in world space with or without a parent.
    o->transform()->SetPosition(position);
    o->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
    auto* body = o->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    return body;
  }
};

}  // namespace Game::Scripts::Runtime::Props::Testing
