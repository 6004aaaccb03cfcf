// The authored props, as the game loads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene.hpp"
#include "gameplay/props/box.hpp"
#include "gameplay/props/explosion_object.hpp"
#include "gameplay/props/grenade_thrower.hpp"
#include "gameplay/props/simple_props.hpp"
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

// Loads real prefabs from the content folder on top of the fixed-step setup of PropsTest.
class PropsContent : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    // Without the variable the content folder is looked up under the working directory.
    const char* source = std::getenv("TW_SOURCE_DIR");
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
    for (const char* path : {"pools/props/grenades", "pools/characters/enemy_animation_rig"}) {
      auto* pool = Engine::Content::Load<Tarnwick::Pooling::Runtime::UniversalPoolObject>(path);
      // The pools are set up before anything spawns. The check keeps a pool that is already
      // initialized from being set up a second time.
      if (!pool->_pool) pool->Init();
    }
  }
  static Engine::SceneObject* Spawn(const std::string& prefab, Engine::Vector3 at) {
    return Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/props/" + prefab), at,
                               Engine::Math::Identity());
  }
  // Warnings are left out, so a prop may warn and still pass.
  static std::size_t Faults(const Engine::LogCapture& log) {
    return log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception);
  }
};

TEST_F(PropsContent, EachPropLoadsAndWakes) {
  // Starts before the first spawn so that errors raised while loading and waking are counted too.
  Engine::LogCapture log;
  Box* box = Spawn("box", Engine::Vector3(0.f, 0.f, 5.f))->GetComponent<Box>();
  auto* explosive = Spawn("explosive", Engine::Vector3(3.f, 0.f, 5.f))->GetComponent<ExplosionObject>();
  auto* fan = Spawn("fan", Engine::Vector3(-3.f, 2.f, 5.f))->GetComponent<Fan>();
  ASSERT_TRUE(box && explosive && fan);
  Frames(5);
  EXPECT_EQ(box->AttachedFragments().size(), 4u);
  EXPECT_EQ(box->ColliderParts(), 4u);
  EXPECT_GT(Engine::Math::Magnitude(fan->GetComponent<Engine::Rigidbody>()->angularVelocity()), 0.f) << "spinning";
  EXPECT_EQ(Faults(log), 0u);
}

TEST_F(PropsContent, TheGrenadeEnemysWeaponThrowsAPooledGrenadeThatExplodes) {
  Engine::LogCapture log;
  Engine::SceneObject* enemy = Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/props/grenade_enemy"),
                                                   Engine::Vector3(0.f), Engine::Math::Identity());
  Frames(1);
  // The weapon is part of the enemy's hierarchy rather than a component on its root, so the search
  // goes through the children.
  auto* thrower = enemy->GetComponentInChildren<GrenadeThrower>();
  ASSERT_NE(thrower, nullptr) << "the weapon in its hand throws grenades";

  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  target->transform()->SetPosition(Engine::Vector3(0.f, 0.f, 6.f));
  target->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
  thrower->SetTarget(target->transform());
  // The attack is called directly, so the throw does not depend on the enemy deciding to attack.
  thrower->OnAttack({});
  Frames(1);
  EXPECT_EQ(thrower->GrenadesInFlight(), 1u);
  // Each frame lasts one fixed step, so this is 150 steps for the flight, the explosion and the
  // return; at a step of 0.02 s, for example, 3 s.
  Frames(150);
  EXPECT_EQ(thrower->GrenadesInFlight(), 0u) << "exploded and back in its pool";
  EXPECT_EQ(Faults(log), 0u);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
