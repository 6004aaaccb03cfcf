// A bundled level played to its end by the headless game's finger, in this
// process: what it earned (kill income and keys) is banked at its completion,
// and the next start over the same data folder shows the same balances.
#include <gtest/gtest.h>

#include "app/game/aimer.hpp"
#include "app/game/level_driver.hpp"
#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// The player model's balances (content/models/player.json).
constexpr const char* kAllMoney = "eddb02a7-9a78-4def-92b5-0de7414cc9b3";
constexpr const char* kAllKeys = "ea9929be-7d82-4191-9c49-c4baecaa99ac";

int Balance(const char* member) {
  MVVM::Property<int> property;
  property.SetLink({Engine::Ref<MVVM::DataModel>(Engine::Content::Load<MVVM::DataModel>("models/player")), member});
  return property.Value();
}

// Plays the current level with the finger until the driver saw it end.
void PlayOneLevel(Game::Headless::LevelDriver& driver) {
  Game::Headless::Aimer aimer;
  constexpr int kMostFrames = 60 * 150;
  for (int frame = 0; frame < kMostFrames && !driver.finished(); ++frame) {
    Engine::Player::Current().RunFrame();
    aimer.Frame();
    driver.Frame();
  }
}

TEST(PlayedLevelEconomy, TheFingersLevelBanksKillIncomeAndKeysAndTheNextRunRestoresThem) {
  Game::Headless::LevelDriver driver(1, 120.f);
  driver.Attach();
  TestSupport::BootBundledGame(0);
  const int moneyBefore = Balance(kAllMoney);
  const int keysBefore = Balance(kAllKeys);
  Engine::LogCapture log;
  PlayOneLevel(driver);
  ASSERT_TRUE(driver.finished());
  ASSERT_EQ(driver.completed(), 1) << "the finger wins the first level";
  const int money = Balance(kAllMoney);
  const int keys = Balance(kAllKeys);
  EXPECT_GT(money, moneyBefore) << "the kills' income is banked";
  EXPECT_GT(keys, keysBefore) << "keys dropped by the enemies are banked";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  TestSupport::QuitBundledGame();

  TestSupport::BootBundledGame();
  EXPECT_EQ(Balance(kAllMoney), money);
  EXPECT_EQ(Balance(kAllKeys), keys);
  TestSupport::QuitBundledGame();
}

}  // namespace
