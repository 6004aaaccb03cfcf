// The frame split: callbacks of components outside the engine count once,
// however deeply they nest; Bullet's step counts apart; nothing is counted
// while the split is off.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/component.hpp"
#include "engine/frame_profile.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/type_builder.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

using namespace Engine;

namespace {

constexpr auto kNap = std::chrono::milliseconds(30);
constexpr std::int64_t kNapNs = 30'000'000;

// Registered outside the engine's libraries, as game code is.
class Napper : public Component {
  ENGINE_OBJECT(Napper, Component)
 public:
  void Awake() override { std::this_thread::sleep_for(kNap); }
};
ENGINE_REGISTER(Napper, "Tests.Napper", "Tests")

// Its Update adds a Napper, whose Awake runs inside the Update's callback.
class Spawner : public Component {
  ENGINE_OBJECT(Spawner, Component)
 public:
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    gameObject()->AddComponent<Napper>();
  }
};
ENGINE_REGISTER(Spawner, "Tests.Spawner", "Tests")

class FrameProfileTest : public ::testing::Test {
 protected:
  void TearDown() override { Profiling::SetEnabled(false); }
};

TEST_F(FrameProfileTest, NestedScriptCallbacksCountOnce) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Spawner>();
  Profiling::SetEnabled(true);
  Player::Current().RunFrame();
  const std::int64_t counted = Profiling::Totals().scriptNs;
  EXPECT_GE(counted, kNapNs);
  // Counted twice, the nested nap would give at least two naps.
  EXPECT_LT(counted, 2 * kNapNs);
}

TEST_F(FrameProfileTest, OffCountsNothingAndSwitchingClears) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Spawner>();
  PhysicsTest::Ground();
  PhysicsTest::Ball(Vector3(0.f, 2.f, 0.f));
  PhysicsTest::Steps(2);
  EXPECT_EQ(Profiling::Totals().scriptNs, 0);
  EXPECT_EQ(Profiling::Totals().bulletNs, 0);

  Profiling::SetEnabled(true);
  PhysicsTest::Steps(2);
  EXPECT_GT(Profiling::Totals().bulletNs, 0);
  Profiling::SetEnabled(false);
  EXPECT_EQ(Profiling::Totals().bulletNs, 0);
}

}  // namespace
