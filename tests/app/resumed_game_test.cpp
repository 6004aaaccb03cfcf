// A second run over the same data folder resumes the whole state the first
// one played to: the level, the balances, the items and buildings, and every
// timer and progress mark (weekly bonus, rolling offer, piggy bank,
// notifications, chest-room keys, tutorials). The first run plays the
// bundled levels as the headless game does (finger, menus, shop, buildings);
// the second only boots and quits, so each save it writes must come out as
// the first one left it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/game/aimer.hpp"
#include "app/game/level_driver.hpp"
#include "app/game/lobby_player.hpp"
#include "app/game/menu_player.hpp"
#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/static_container.hpp"
#include "framework/scenes/scene_handle.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/tutorials/gameplay_tutorials.hpp"
#include "tests/support/bundled_game.hpp"
#include "tests/support/player_balances.hpp"

namespace {

namespace fs = std::filesystem;
using TestSupport::Balance;
using TestSupport::kAllKeys;
using TestSupport::kAllMoney;
using Tarnwick::Saving::Runtime::SaveSystem;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// The saves and dates are written with the local clock: both runs see the
// same instant, so what was restored is saved byte for byte as it was.
void FixTheClock() {
  const auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1'798'000'000));
  Engine::LocalClock::SetSource([instant] { return instant; });
  Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
}

// Every save file and the stored settings, by their path in the data folder.
std::map<std::string, std::string> SaveFiles() {
  std::map<std::string, std::string> files;
  const fs::path data = Engine::Application::persistentDataPath();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data / "saves"))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), data).string()] = Engine::ReadFile(entry.path());
  files["prefs.json"] = Engine::ReadFile(data / "prefs.json");
  return files;
}

struct State {
  std::string level;
  int completed = 0;
  int money = 0;
  int keys = 0;
  std::int32_t bossTutorial = 0;
};

std::string LevelName() {
  const auto* handle = WorldGraphManager::Level().Handle();
  return handle ? handle->name() : std::string();
}

State Now() {
  State state;
  state.level = LevelName();
  if (auto* manager = WorldGraphManager::CurrentManager())
    if (const auto count = manager->Data().CompletedLevelsCount) state.completed = count->Value();
  state.money = Balance(kAllMoney);
  state.keys = Balance(kAllKeys);
  using Game::Scripts::Runtime::Tutorials::BossTutorial;
  if (const auto* container = SaveSystem::Container())
    state.bossTutorial = container->GetInt(std::string(BossTutorial::kSaveIdPrefix) + BossTutorial::kDefaultSaveId, -1);
  return state;
}

TEST(ResumedGame, TheNextRunResumesEverySavedStateThePlayedRunLeft) {
  // The boss level and one more: the graph starts over after the boss, so
  // the next run's level tells the seventh completion from none.
  constexpr int kLevels = 7;
  // What a game that was never played saves, in a folder of its own.
  const std::string data = Engine::Application::persistentDataPath();
  Engine::Application::SetPersistentDataPath((fs::path(data) / "fresh").string());
  FixTheClock();
  TestSupport::BootBundledGame(0);
  TestSupport::QuitBundledGame();
  const std::map<std::string, std::string> fresh = SaveFiles();
  Engine::Application::SetPersistentDataPath(data);

  FixTheClock();
  State played;
  {
    Game::Headless::LevelDriver driver(kLevels, 120.f);
    driver.Attach();
    Game::Headless::MenuPlayer menus;
    menus.Attach();
    Game::Headless::LobbyPlayer lobby;
    Game::Headless::Aimer aimer;
    TestSupport::BootBundledGame(0);
    Engine::LogCapture log;
    for (int frame = 0; frame < 60 * 150 * kLevels && !driver.finished(); ++frame) {
      Engine::Player::Current().RunFrame();
      Game::Headless::PlayWithOneFinger(menus, lobby, aimer);
      driver.Frame();
    }
    ASSERT_EQ(driver.completed(), kLevels);
    // The player goes on through the menus into the next level, which sets
    // the level's number; the run is left there.
    for (int frame = 0; frame < 60 * 60 && LevelName() != "level_2"; ++frame) {
      Engine::Player::Current().RunFrame();
      Game::Headless::PlayWithOneFinger(menus, lobby, aimer);
    }
    ASSERT_TRUE(TestSupport::RunUntilLevelLoaded());
    lobby.Release();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_GT(lobby.itemsOpened() + lobby.statsUpgraded(), 0) << "the run bought something";
    EXPECT_GT(lobby.buildSteps(), 0) << "the run built something";
    played = Now();
    TestSupport::QuitBundledGame();
  }
  EXPECT_EQ(played.completed, kLevels);
  EXPECT_EQ(played.level, "level_2");
  EXPECT_EQ(played.bossTutorial, 5) << "the boss tutorial was passed on the boss level";
  const std::map<std::string, std::string> saved = SaveFiles();
  ASSERT_FALSE(saved.empty());
  // The played run changed each of these, so their coming back is no
  // default coming back: level, balances and timers; items; buildings; the
  // piggy bank; stats; tutorials and notifications.
  for (const char* file : {"saves/save/models.save", "saves/save/items.save", "saves/save/building.save",
                           "saves/save/piggy_bank.save", "saves/save/stats.save", "saves/save/STATIC_CONTAINER.save"}) {
    ASSERT_TRUE(saved.contains(file)) << file;
    EXPECT_NE(saved.at(file), fresh.count(file) ? fresh.at(file) : std::string()) << file << " was left as new";
  }

  FixTheClock();
  TestSupport::BootBundledGame(0);
  ASSERT_TRUE(TestSupport::RunUntilLevelLoaded());
  const State resumed = Now();
  EXPECT_EQ(resumed.completed, played.completed);
  EXPECT_EQ(resumed.level, played.level) << "the next run goes on where the last one stopped";
  EXPECT_EQ(resumed.money, played.money);
  EXPECT_EQ(resumed.keys, played.keys);
  EXPECT_EQ(resumed.bossTutorial, played.bossTutorial);
  TestSupport::QuitBundledGame();

  const std::map<std::string, std::string> again = SaveFiles();
  for (const auto& [file, bytes] : saved) {
    const auto found = again.find(file);
    ASSERT_NE(found, again.end()) << file << " is gone";
    EXPECT_EQ(found->second == bytes, true) << file << " was not restored as saved";
  }
  EXPECT_EQ(again.size(), saved.size());
}

}  // namespace
