// Bundled levels played to their end by the headless game's finger, in this
// process: what a level earned (kill income and keys) is banked at its
// completion and comes back on the next start over the same data folder; the
// boss level is won with its hostage freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/aimer.hpp"
#include "app/game/level_driver.hpp"
#include "app/game/lobby_player.hpp"
#include "app/game/menu_player.hpp"
#include "debug/debug_panel.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/scenes/scene_handle.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/enemies/boss.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "tests/support/bundled_game.hpp"
#include "tests/support/player_balances.hpp"

namespace {

using TestSupport::Balance;
using TestSupport::kAllKeys;
using TestSupport::kAllMoney;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

bool DebugPanelShown() {
  for (auto* panel : Engine::FindObjectsOfType<Tarnwick::Core::Runtime::Debugging::DebugPanel>())
    if (panel->IsEnabledPanel()) return true;
  return false;
}

// Plays as the headless game does, the finger answering the levels and the
// screens between them, until the driver saw its levels end. Returns the
// frames the finger left with the debug panel shown.
int Play(Game::Headless::LevelDriver& driver, Game::Headless::MenuPlayer& menus) {
  Game::Headless::Aimer aimer;
  Game::Headless::LobbyPlayer lobby;
  const int kMostFrames = 60 * 150 * driver.levels();
  int withPanel = 0;
  for (int frame = 0; frame < kMostFrames && !driver.finished(); ++frame) {
    Engine::Player::Current().RunFrame();
    Game::Headless::PlayWithOneFinger(menus, lobby, aimer);
    driver.Frame();
    if (DebugPanelShown()) ++withPanel;
  }
  return withPanel;
}

TEST(PlayedLevels, TheFingersLevelBanksKillIncomeAndKeysAndTheNextRunRestoresThem) {
  Game::Headless::LevelDriver driver(1, 120.f);
  driver.Attach();
  Game::Headless::MenuPlayer menus;
  menus.Attach();
  TestSupport::BootBundledGame(0);
  const int moneyBefore = Balance(kAllMoney);
  const int keysBefore = Balance(kAllKeys);
  Engine::LogCapture log;
  Play(driver, menus);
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

std::string PlayedLevel() {
  const auto* handle = WorldGraphManager::Level().Handle();
  return handle ? handle->name() : std::string();
}

TEST(PlayedLevels, TheFingerWinsTheBossLevelWithItsHostageFreed) {
  using namespace Game::Scripts::Runtime::Characters;
  // The bundled graph runs the boss level after the first five.
  Game::Headless::LevelDriver driver(6, 120.f);
  driver.Attach();
  Game::Headless::MenuPlayer menus;
  menus.Attach();
  std::vector<std::string> saved, bossesKilled;
  Hostage::sSaved.Add([&](Hostage*) { saved.push_back(PlayedLevel()); });
  DamagableCharacter::sDied.Add([&](DamagableCharacter* character, const DamageResult&) {
    Character* owner = character ? const_cast<Character*>(character->Owner()) : nullptr;
    if (owner && owner->Modules().Get<Boss>()) bossesKilled.push_back(PlayedLevel());
  });
  TestSupport::BootBundledGame(0);
  Engine::LogCapture log;
  // The back key that leaves the bonus carousel is also the debug panel's
  // hide key: the finger closes the panel it brought up at once.
  EXPECT_EQ(Play(driver, menus), 0) << "frames left with the debug panel shown";
  EXPECT_TRUE(log.Contains("menu player: back key on bonus carousel (leave with the back key)"));
  EXPECT_TRUE(log.Contains("menu player: closed the debug panel the back key opened"));
  EXPECT_EQ(driver.completed(), 6);
  EXPECT_EQ(PlayedLevel(), "level_6");
  EXPECT_EQ(saved, std::vector<std::string>{"level_6"}) << "the caged hostage is freed once";
  EXPECT_EQ(bossesKilled, std::vector<std::string>{"level_6"});
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  TestSupport::QuitBundledGame();
}

}  // namespace
