// The bundled game, headless: a level's kill income and keys are banked when
// it is completed, the equipped items are saved, and the next run of the
// same data folder finds them all.
#include <gtest/gtest.h>

#include <string>

#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/models/game_events_interface.hpp"
#include "meta/observers/level_run_events.hpp"
#include "tests/support/bundled_game.hpp"

namespace BundledEconomyTest {

namespace MVVM = Tarnwick::MVVM::Runtime;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using namespace Game::Scripts::Runtime;

// The player model's members (content/models/player.json).
constexpr const char* kLevelMoney = "37e76bde-6e7d-4fe2-b0ca-467a1a8e0ea9";
constexpr const char* kAllMoney = "eddb02a7-9a78-4def-92b5-0de7414cc9b3";
constexpr const char* kLevelKeys = "58700ff9-1ff7-477e-a283-feac42223f6c";
constexpr const char* kAllKeys = "ea9929be-7d82-4191-9c49-c4baecaa99ac";
constexpr const char* kAllHammers = "e2a50571-ad9f-4b77-bc97-7bc454ddf7c9";

// Builds a fresh property on each call and loads the model by path again, so no reference is
// carried over from one run of the game to the next. A value set through one call is seen by the
// next because both reach the same loaded model.
MVVM::Property<int> Player(const char* member) {
  MVVM::Property<int> property;
  property.SetLink({Engine::Ref<MVVM::DataModel>(Engine::Content::Load<MVVM::DataModel>("models/player")), member});
  return property;
}

// Boots the bundled content and runs frames until the first level has loaded.
void Boot() {
  bool loaded = false;
  // Subscribed before the boot, so a level that finishes loading during the boot itself is not
  // missed.
  auto token = WorldGraphManager::Level().AfterLoad.Add(
      [&](WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) { loaded = true; });
  TestSupport::BootBundledGame(0);
  // Waits for both the event and the end of loading, since AfterLoad can be raised while the
  // manager still counts as loading. The limit of 600 frames turns a load that hangs into a
  // failure below instead of an endless loop.
  for (int frame = 0; frame < 600 && !(loaded && !WorldGraphManager::IsLoading()); ++frame)
    Engine::Player::Current().RunFrame();
  // The handler refers to the local flag, so it has to go before this function returns.
  WorldGraphManager::Level().AfterLoad.Remove(token);
  ASSERT_TRUE(loaded);
  // The player starts playing, as the headless game does after each load.
  MVVM::GameEventsInterface(Engine::Content::Load<MVVM::DataModel>("models/game_events")).InvokeLevelStart();
}

void Quit() { TestSupport::QuitBundledGame(); }

TEST(BundledEconomy, ALevelsIncomeAndKeysAreBankedAndComeBackInTheNextRun) {
  Boot();
  // Created after the boot, so the error count covers the level and the move to the next one, not
  // the start-up.
  Engine::LogCapture log;
  auto* inventory = Engine::Content::Load<Items::InventorySave>("saves/inventory");
  EXPECT_EQ(inventory->Equipped().Weapon->Value()->name(), "Rope gun") << "a first start equips the first weapon";
  EXPECT_EQ(inventory->Equipped().Hand->Value()->name(), "Glove");

  // Three kills, one of them a headshot, and two keys dropped.
  GameObservers::DamageHit kill;
  kill.Successful = true;
  kill.CauseOfDeath = true;
  GameObservers::DamageHit headshot = kill;
  headshot.IsCritical = true;
  // The level income is paid as the hits are raised, before any completion: the three together
  // must bring the level money to 50.
  for (const auto& hit : {kill, headshot, kill}) GameObservers::LevelRunEvents::DamagableCharacterDamaged().Raise(hit);
  // Adds to the current value as a pickup would, so keys already counted in this level are kept.
  Player(kLevelKeys).SetValue(Player(kLevelKeys).Value() + 2);
  EXPECT_EQ(Player(kLevelMoney).Value(), 50);
  auto* harpoon = Engine::Content::Load<Items::WeaponItem>("items/weapons/harpoon");
  // Equipped while the first level is still running; the second run below must find the harpoon in
  // place of the rope gun.
  Items::ItemExtensions::Equip(harpoon, *inventory);

  WorldGraphManager::TryCompleteLevel();
  // Completing the level banks what it earned: 50 money, 2 keys, and 50 / 10 = 5 hammers.
  EXPECT_EQ(Player(kAllMoney).Value(), 50);
  EXPECT_EQ(Player(kAllKeys).Value(), 2);
  EXPECT_EQ(Player(kAllHammers).Value(), 5) << "a tenth of the level money, as authored";
  WorldGraphManager::TryLoadNextLevel();
  // Loading spans several frames, so the level money is checked only after the load has ended or
  // 300 frames have passed.
  for (int frame = 0; frame < 300 && WorldGraphManager::IsLoading(); ++frame) Engine::Player::Current().RunFrame();
  EXPECT_EQ(Player(kLevelMoney).Value(), 0) << "the next level starts from nothing";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  Quit();

  // The game was shut down above, so the totals seen from here on have to come from the saved data
  // folder.
  Boot();
  EXPECT_EQ(Player(kAllMoney).Value(), 50);
  EXPECT_EQ(Player(kAllKeys).Value(), 2);
  EXPECT_EQ(Player(kAllHammers).Value(), 5);
  // Fetched again, because the pointer from the first run must not be used after the quit.
  inventory = Engine::Content::Load<Items::InventorySave>("saves/inventory");
  EXPECT_EQ(inventory->Equipped().Weapon->Value()->name(), "Harpoon");
  EXPECT_TRUE(Items::ItemExtensions::GetOpenedState(*inventory->Equipped().Weapon->Value()));
  EXPECT_TRUE(Items::ItemExtensions::GetOpenedState(*Engine::Content::Load<Items::Item>("items/weapons/rope_gun")))
      << "the first weapon stays opened";
  Quit();
}

}  // namespace BundledEconomyTest
