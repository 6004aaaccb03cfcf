// The fourth and fifth bundled levels hold the props and the special enemies
// in their sections, and no boss or hostage.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/enemies/boss.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/enemies/glider_rider.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/enemies/shield.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/sections_manager.hpp"
#include "gameplay/props/activate_lever.hpp"
#include "gameplay/props/box.hpp"
#include "gameplay/props/damage_dealer.hpp"
#include "gameplay/props/drone.hpp"
#include "gameplay/props/explosion_object.hpp"
#include "gameplay/props/glider.hpp"
#include "gameplay/props/grenade_thrower.hpp"
#include "gameplay/props/moving_wall.hpp"
#include "gameplay/props/saw.hpp"
#include "gameplay/props/simple_props.hpp"
#include "tests/support/bundled_game.hpp"

namespace Game::Scripts::Runtime {
namespace {

using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Keeps the name of the last level loaded, which the load handler writes and Reach reads and
// clears. A failed ASSERT leaves the test body at once, but TearDown still runs, so the game is
// quit either way.
class PropsLevels : public ::testing::Test {
 protected:
  // The handler is added before the boot so that the very first load is recorded too. A null
  // handle gives an empty name, which Reach takes as no level loaded yet.
  void SetUp() override {
    WorldGraphManager::Level().AfterLoad.Add(
        [this](WorldGraphManager*, SceneHandle* h, Engine::Scene) { loaded = h ? h->name() : ""; });
    TestSupport::BootBundledGame(0);
  }
  void TearDown() override { TestSupport::QuitBundledGame(); }

  // Frames until the named level has loaded and started; others are skipped.
  Level::SectionsManager* Reach(const std::string& level) {
    // The 20000 frames are one budget for the whole search, skipped levels included; when they run
    // out the result is null, so callers must check it.
    for (int i = 0; i < 20000; ++i) {
      Engine::Player::Current().RunFrame();
      if (loaded.empty() || WorldGraphManager::IsLoading()) continue;
      auto managers = Engine::FindObjectsOfType<Level::SectionsManager>();
      // Any number of managers other than one, or one whose level has not started, is waited out,
      // so a level is returned or completed only once it is running.
      if (managers.size() != 1 || !managers[0]->IsLevelStarted()) continue;
      if (loaded == level) return managers[0];
      // Clearing the name makes the loop idle until the next load reports itself; with the old
      // name kept, the level just completed could be completed again on the next frame.
      loaded.clear();
      WorldGraphManager::TryCompleteLevel();
      WorldGraphManager::TryLoadNextLevel();
    }
    return nullptr;
  }

  template <typename T>
  static std::size_t Count() {
    return Engine::FindObjectsOfType<T>().size();
  }

  std::string loaded;
};

TEST_F(PropsLevels, BothLevelsHoldEveryPropAndSpecialEnemy) {
  // The second search goes on from where the first one stopped: it finds level_4 still running,
  // completes it and moves on to level_5.
  for (const char* name : {"level_4", "level_5"}) {
    SCOPED_TRACE(name);
    Level::SectionsManager* manager = Reach(name);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Sections().size(), 3u);
    for (const auto& section : manager->Sections()) {
      ASSERT_NE(section.Get(), nullptr);
      EXPECT_FALSE(section->Enemies().empty()) << section->gameObject()->name();
    }
    EXPECT_GE(Count<Props::Box>(), 1u);
    EXPECT_GE(Count<Props::ExplosionObject>(), 1u);
    EXPECT_GE(Count<Props::Fan>(), 1u);
    EXPECT_GE(Count<Props::SpikeWall>(), 1u);
    EXPECT_GE(Count<Props::DamageDealer>(), 1u);
    EXPECT_GE(Count<Props::Saw>(), 1u);
    EXPECT_GE(Count<Props::Drone>(), 1u);
    EXPECT_GE(Count<Props::ActivateLever>(), 1u);
    EXPECT_GE(Count<Props::MovingWall>(), 1u);
    EXPECT_GE(Count<Props::GrenadeThrower>(), 1u);
    EXPECT_EQ(Count<Characters::Boss>(), 0u);
    EXPECT_EQ(Count<Characters::Hostage>(), 0u);

    // The glider's rider rides it, holding a grenade thrower.
    const auto riders = Engine::FindObjectsOfType<Characters::GliderCharacterController>();
    // Must hold before riders[0] is read, and shows that the level has exactly one rider.
    ASSERT_EQ(riders.size(), 1u);
    Characters::GliderCharacterController* rider = riders[0];
    EXPECT_TRUE(rider->GliderSetup());
    // The ride is checked from both sides: the rider's own reference to the glider, and the glider
    // standing above it in the transform hierarchy.
    ASSERT_NE(rider->_glider.Get(), nullptr);
    EXPECT_NE(rider->transform()->GetComponentInParent<Props::Glider>(), nullptr);
    EXPECT_NE(rider->GetComponentInChildren<Props::GrenadeThrower>(), nullptr);
    EXPECT_NE(rider->GetComponent<Characters::Enemy>(), nullptr);
  }
  // Level 4 has no shield enemy yet; level 5 brings one.
  EXPECT_GE(Count<Characters::ShieldCharacterController>(), 1u);
}

}  // namespace
}  // namespace Game::Scripts::Runtime
