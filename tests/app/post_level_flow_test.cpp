// The bundled game between levels, answered by the menu player through the
// pointer: a won level shows the win menu and then loads the next level; a
// hero's death offers one revive, which clears the section, and a second
// death fails the level and retries it; keys enough open the chests room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/game/lobby_player.hpp"
#include "app/game/menu_player.hpp"
#include "binding/models/data_model.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/sections_manager_events.hpp"
#include "integrations/game/menus/win_menu.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/ads/ad_mediation.hpp"
#include "meta/chests/chests_controller.hpp"
#include "meta/models/player_persistent_data_interface.hpp"
#include "meta/models/scene_manager_model_interface.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using namespace Game::Scripts::Runtime;
using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

class PostLevelFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::BootBundledGame(0);
    WorldGraphManager::Level().AfterLoad.Add([this](WorldGraphManager*, SceneHandle* handle, Engine::Scene) {
      loaded.push_back(handle ? handle->name() : "none");
    });
    Level::SectionsManagerEvents::LevelFailed.Add([this] { ++failures; });
    menus.Attach();
    // The level has started (its start event is raised after the first
    // physics step) and the SDK answers the rewarded button.
    ASSERT_TRUE(RunUntil(
        [this] {
          return !loaded.empty() && Hero() && Level::LevelSection::ActiveSection() && VelmoraSDK::Velmora::IsInitialized();
        },
        600));
    RunUntil([] { return false; }, 30);
  }
  void TearDown() override {
    // What the run said, to read a failure by.
    if (HasFailure())
      for (const auto& entry : log.entries())
        if (entry.level >= Engine::LogLevel::Warning || entry.message.starts_with("menu player"))
          std::printf("  log: %s (%s)\n", entry.message.c_str(), entry.context.c_str());
    TestSupport::QuitBundledGame();
  }

  // Frames with the menu player answering, until the condition holds.
  bool RunUntil(const std::function<bool()>& done, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      if (done()) return true;
      Engine::Player::Current().RunFrame();
      TestSupport::PassStartTutorial();
      menus.Frame();
      // The main menu between won levels waits for its play button.
      if (!menus.onScreen()) lobby.Frame();
    }
    return done();
  }
  static Hero::Player* Hero() { return Hero::Player::Instance().GetValue().Get(); }
  static Engine::SceneObject* Named(const std::string& name) {
    for (const auto& object : Engine::World::Get().objects())
      if (!object->destroyed() && object->name() == name) return object.get();
    return nullptr;
  }
  static bool WinMenuShown() {
    Engine::SceneObject* win = Named("WinMenu");
    return win && win->activeInHierarchy();
  }
  static int LiveEnemies() {
    int live = 0;
    if (Level::LevelSection* section = Level::LevelSection::ActiveSection())
      for (const auto& enemy : section->Enemies()) {
        Characters::Character* owner = enemy.Get() ? enemy->Owner() : nullptr;
        auto* damagable = owner ? owner->Modules().Get<Characters::DamagableCharacter>() : nullptr;
        if (damagable && !damagable->Dead()) ++live;
      }
    return live;
  }
  // An enemy of the section deals the hero a deadly hit.
  static void KillHero() {
    Level::LevelSection* section = Level::LevelSection::ActiveSection();
    ASSERT_NE(section, nullptr);
    for (const auto& enemy : section->Enemies()) {
      Characters::Character* owner = enemy.Get() ? enemy->Owner() : nullptr;
      auto* dealer = owner ? owner->Modules().Get<Characters::DamagableCharacter>() : nullptr;
      if (!dealer || dealer->Dead()) continue;
      Hero()->TakeDamage(Characters::Damage::Infinity(dealer));
      break;
    }
    ASSERT_TRUE(Hero()->Dead());
  }
  static MVVM::PlayerPersistentDataInterface PlayerData() {
    return MVVM::PlayerPersistentDataInterface(Engine::Content::Load<MVVM::DataModel>("models/player"));
  }

  Game::Headless::MenuPlayer menus;
  Game::Headless::LobbyPlayer lobby;
  Engine::LogCapture log;
  std::vector<std::string> loaded;
  int failures = 0;
};

TEST_F(PostLevelFlow, AWonLevelShowsTheWinMenuAndItsContinueLoadsTheNextLevel) {
  ASSERT_EQ(loaded.back(), "level_1");
  EXPECT_FALSE(WinMenuShown()) << "nothing between levels while one runs";
  WorldGraphManager::TryCompleteLevel();
  ASSERT_TRUE(RunUntil([] { return WinMenuShown(); }, 5));
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 1200));
  EXPECT_EQ(loaded.back(), "level_2");
  EXPECT_FALSE(WinMenuShown());
  EXPECT_TRUE(log.Contains("menu player: reached win menu"));
  EXPECT_TRUE(log.Contains("menu player: tap Continue on win menu (continue)"));
  EXPECT_EQ(menus.taps(), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(PostLevelFlow, ALaterLevelQueuesTheWeeklyBonusItsClaimLetsTheQueueGoOn) {
  MVVM::PlayerPersistentDataInterface player = PlayerData();
  const int money = player.AllMoney().Value();
  WorldGraphManager::TryCompleteLevel();
  ASSERT_TRUE(RunUntil([] { return WinMenuShown(); }, 5));
  // The weekly bonus's gate opens from this level on.
  MVVM::SceneManagerModelInterface(Engine::Content::Load<MVVM::DataModel>("models/progress"))
      .CurrentLevelNumber()
      .SetValue(3);
  // The claim pays before the main menu, whose shop may spend it.
  EXPECT_TRUE(RunUntil([&] { return player.AllMoney().Value() > money; }, 3000));
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 3000));
  EXPECT_TRUE(log.Contains("menu player: tap ClaimButton on weekly bonus (claim the free reward)"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(PostLevelFlow, TheFirstDeathRevivesOnceAndClearsTheSectionTheSecondFailsAndRetries) {
  ASSERT_GT(LiveEnemies(), 0);
  KillHero();
  ASSERT_TRUE(RunUntil([] { return Hero() && !Hero()->Dead(); }, 600)) << "the revive for a rewarded ad";
  EXPECT_TRUE(log.Contains("menu player: reached revive offer"));
  EXPECT_TRUE(log.Contains("(revive for a rewarded ad)"));
  EXPECT_EQ(Hero()->ReviveCount(), 1);
  EXPECT_EQ(LiveEnemies(), 0) << "a revive kills the section's enemies";
  ASSERT_TRUE(RunUntil([] { return !Named("FailMenu")->activeSelf(); }, 60));
  EXPECT_EQ(failures, 0);

  // No revive is left: the level fails at once and the fail menu retries it.
  ASSERT_TRUE(RunUntil([] { return LiveEnemies() > 0; }, 1200)) << "the next section's enemies";
  KillHero();
  EXPECT_EQ(failures, 1);
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 1200));
  EXPECT_EQ(loaded.back(), "level_1");
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(log.Contains("menu player: reached fail menu"));
  EXPECT_TRUE(log.Contains("(retry the level)"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(PostLevelFlow, WithNoRewardedAdThePlayerRefusesTheReviveAndTheLevelFailsOnce) {
  auto ads = Platform::Ads::AdMediationControl();
  ASSERT_NE(ads, nullptr);
  ads->SetAvailable(Platform::Ads::AdType::RewardedVideo, false);
  KillHero();
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 1200));
  EXPECT_TRUE(log.Contains("menu player: tap NoThanksButton on revive offer (refuse the revive)"));
  EXPECT_FALSE(log.Contains("(revive for a rewarded ad)"));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(loaded.back(), "level_1");
}

TEST_F(PostLevelFlow, KeysEnoughOpenTheChestsRoomAfterTheWinAndThePlayerSpendsThem) {
  MVVM::PlayerPersistentDataInterface player = PlayerData();
  player.AllKeys().SetValue(3);
  const int money = player.AllMoney().Value();
  WorldGraphManager::TryCompleteLevel();
  ASSERT_TRUE(RunUntil([this] { return log.Contains("menu player: reached chests room"); }, 1200));
  // The most the player held: the shop of the main menu after the room may spend it.
  int most = money;
  const bool next = RunUntil(
      [&] {
        most = std::max(most, player.AllMoney().Value());
        return loaded.size() == 2;
      },
      3000);
  ASSERT_TRUE(next);
  EXPECT_EQ(player.AllKeys().Value(), 0);
  int opened = 0, freeKeys = 0;
  for (const auto& entry : log.entries()) {
    if (entry.message.find("(open a chest with one of") != std::string::npos) ++opened;
    if (entry.message.find("(take the free keys)") != std::string::npos) ++freeKeys;
  }
  // The three keys held, then the room's free set of three, then no more.
  EXPECT_EQ(opened, 6);
  EXPECT_EQ(freeKeys, 1);
  EXPECT_TRUE(log.Contains("menu player: tap NoThanks on chests room (decline more keys)"));
  EXPECT_GT(most, money);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(PostLevelFlow, FewerKeysPassTheChestsRoomBy) {
  PlayerData().AllKeys().SetValue(2);
  WorldGraphManager::TryCompleteLevel();
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 1200));
  EXPECT_FALSE(log.Contains("menu player: reached chests room"));
  EXPECT_EQ(PlayerData().AllKeys().Value(), 2);
}

}  // namespace
