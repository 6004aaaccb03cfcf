// The bundled game's main menu between won levels, played through the
// pointer: the lobby player opens an item in the shop, buys a stat level and
// holds the build button, each by a finger where the button shows; a finger
// on a hidden button, or on one another screen covers, does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game/lobby_player.hpp"
#include "app/game/menu_player.hpp"
#include "binding/components/menu.hpp"
#include "binding/models/data_model.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/items/items_save.hpp"
#include "meta/models/building_model_interface.hpp"
#include "meta/models/player_persistent_data_interface.hpp"
#include "meta/stats/stat.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using namespace Game::Scripts::Runtime;
using Tarnwick::Components::Runtime::Menu;
using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Boots the bundled game for each test and records the levels that load. Tests move time on
// through RunUntil, which also lets the headless players act, so a test sets its balances first
// and then completes the level.
class Lobby : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::BootBundledGame(0);
    // Adds an entry for every load reported from here on. A load without a handle is stored as
    // "none", so the count still goes up.
    WorldGraphManager::Level().AfterLoad.Add([this](WorldGraphManager*, SceneHandle* handle, Engine::Scene) {
      loaded.push_back(handle ? handle->name() : "none");
    });
    menus.Attach();
    ASSERT_TRUE(RunUntil([this] { return !loaded.empty(); }, 600));
    // A condition that is never true makes RunUntil a plain wait, here of 30 frames.
    RunUntil([] { return false; }, 30);
  }
  void TearDown() override {
    // Prints warnings, errors and the lobby player's own steps, and only for a failed test, so
    // that the sequence of taps can be read.
    if (HasFailure())
      for (const auto& entry : log.entries())
        if (entry.level >= Engine::LogLevel::Warning || entry.message.starts_with("headless player"))
          std::printf("  log: %s\n", entry.message.c_str());
    TestSupport::QuitBundledGame();
  }

  // Frames with the menu player answering the screens after the level, and
  // the lobby player the main menu when `lobby` is set.
  bool RunUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before each frame and once more after the last. One that already
    // holds costs no frame, and one met by the final frame still counts.
    for (int frame = 0; frame < frames; ++frame) {
      if (done()) return true;
      Engine::Player::Current().RunFrame();
      TestSupport::PassStartTutorial();
      menus.Frame();
      // The lobby player waits while the menu player has a screen to answer, so the two do not
      // both act in the same frame.
      if (playLobby && !menus.onScreen()) lobby.Frame();
    }
    return done();
  }
  static MVVM::PlayerPersistentDataInterface PlayerData() {
    return MVVM::PlayerPersistentDataInterface(Engine::Content::Load<MVVM::DataModel>("models/player"));
  }
  static MVVM::BuildingModelInterface Building() {
    return MVVM::BuildingModelInterface(Engine::Content::Load<MVVM::DataModel>("models/building"));
  }
  static int OpenedItems() {
    const std::vector<Items::Item*> items = Engine::Content::Load<Items::ItemsSave>("saves/items")->RegisteredItems();
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Items::Item* item) { return item->GetPersistentState().Opened; }));
  }
  // Adds the three levels into one number, so a purchase can be compared with the lobby player's
  // count without knowing which stat it chose.
  static int StatLevels() {
    int levels = 0;
    for (const char* stat : {"stats/damage", "stats/health", "stats/rope_length"})
      levels += Engine::Content::Load<Stats::Stat>(stat)->Level();
    return levels;
  }
  // Returns the first object of that name in world order, skipping destroyed ones. Inactive
  // objects are found as well, which is why Shown checks activity separately.
  static Engine::SceneObject* Named(const std::string& name) {
    for (const auto& object : Engine::World::Get().objects())
      if (!object->destroyed() && object->name() == name) return object.get();
    return nullptr;
  }
  static bool Shown(const std::string& name) {
    Engine::SceneObject* object = Named(name);
    return object && object->activeInHierarchy();
  }
  // The parent narrows the search because names repeat: the shop and the buildings overlay each
  // have a CloseButton. Inactive buttons are included, since one test taps a hidden one. The
  // object named by `under` must exist.
  static Engine::UI::Button* ButtonNamed(const std::string& name, const std::string& under) {
    for (Engine::UI::Button* button : Named(under)->GetComponentsInChildren<Engine::UI::Button>(true))
      if (button->gameObject()->name() == name) return button;
    return nullptr;
  }
  // A finger pressed and lifted where the button is laid out, shown or not.
  void TapWhere(Engine::UI::Button* button) {
    // A failed assertion here leaves this helper but not the calling test, which goes on to its
    // next line.
    ASSERT_NE(button, nullptr);
    Engine::Rect pixels;
    ASSERT_TRUE(Engine::UI::RectTransformUtility::ScreenRect(*button->GetComponent<Engine::UI::RectTransform>(), pixels));
    // Presses the middle of the rectangle: with x 100 and width 40 the finger lands at 120. Going
    // through the pointer, and not calling the button directly, is what lets hidden and covered
    // buttons be tested.
    Engine::UI::PointerInjector::Press(Engine::Vector2(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f));
    // One frame passes with the finger down, so press and release do not fall into the same frame.
    // The 20 frames after the release give the screens time to react.
    RunUntil([] { return false; }, 1);
    Engine::UI::PointerInjector::Release();
    RunUntil([] { return false; }, 20);
  }
  // A won level, answered up to the main menu.
  void WinToTheMainMenu() {
    // Use it with playLobby off. Otherwise the lobby player starts tapping as soon as the main
    // menu is up.
    WorldGraphManager::TryCompleteLevel();
    ASSERT_TRUE(RunUntil([] { return Shown("MainMenu"); }, 3000));
    RunUntil([] { return false; }, 20);
  }

  Game::Headless::MenuPlayer menus;
  Game::Headless::LobbyPlayer lobby;
  // Set to false when a test does its own tapping on the main menu.
  bool playLobby = true;
  // Exists before SetUp runs, so messages from the boot are captured as well.
  Engine::LogCapture log;
  // Level names in load order. The first level is entry one, so a size of 2 means that the next
  // level has loaded.
  std::vector<std::string> loaded;
};

TEST_F(Lobby, BetweenLevelsThePlayerOpensAnItemBuysAStatAndBuildsThroughTaps) {
  MVVM::PlayerPersistentDataInterface player = PlayerData();
  // Both balances are set before the level is completed, because the lobby player spends them
  // during the RunUntil below.
  player.AllMoney().SetValue(2000);
  player.AllHammers().SetValue(80);
  // Starting values are kept so that the checks compare differences and do not depend on what a
  // fresh save contains.
  const int items = OpenedItems();
  const int statLevels = StatLevels();
  const int invested = Building().InvestedHouseResources().Value();
  EXPECT_FALSE(Shown("MainMenu")) << "no main menu while the level runs";

  WorldGraphManager::TryCompleteLevel();
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 6000));
  EXPECT_EQ(loaded.back(), "level_2");
  EXPECT_FALSE(Shown("MainMenu")) << "play closes the main menu";
  EXPECT_FALSE(Shown("ShopScreen"));
  EXPECT_FALSE(Shown("BuildingOverlay"));

  // Every item both pages offer for the money, one roulette each.
  EXPECT_GE(lobby.itemsOpened(), 2);
  // Holds the player's own count against the saved state, so a tap that was counted but opened
  // nothing would show.
  EXPECT_EQ(OpenedItems(), items + lobby.itemsOpened());
  EXPECT_TRUE(log.Contains("headless player: tap Hands on shop (look at the Hands page)"));
  EXPECT_GE(lobby.statsUpgraded(), 1);
  EXPECT_EQ(StatLevels(), statLevels + lobby.statsUpgraded());
  EXPECT_EQ(lobby.buildSteps(), 1);
  EXPECT_GT(Building().InvestedHouseResources().Value(), invested);
  EXPECT_LT(player.AllHammers().Value(), 80);
  // Each message must appear somewhere in the log; their order is not checked.
  for (const char* tap : {"headless player: tap ShopButton on main menu (look in the shop)",
                          "headless player: tap CloseButton on stats upgrades (close the shop)",
                          "headless player: tap BuildingsButton on main menu (look at the buildings)",
                          "headless player: hold BuildButton on buildings",
                          "headless player: tap CloseButton on buildings (close the buildings)",
                          "headless player: tap PlayButton on main menu (play the next level)"})
    EXPECT_TRUE(log.Contains(tap)) << tap;
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(Lobby, WithNothingAffordableThePlayerOnlyLooksAndPlaysOn) {
  MVVM::PlayerPersistentDataInterface player = PlayerData();
  player.AllMoney().SetValue(0);
  player.AllHammers().SetValue(0);
  const int items = OpenedItems();
  const int statLevels = StatLevels();
  WorldGraphManager::TryCompleteLevel();
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 6000));
  // The level's own income may come in; the prices of the shop are above it.
  EXPECT_EQ(OpenedItems(), items);
  EXPECT_EQ(StatLevels(), statLevels);
  EXPECT_EQ(lobby.itemsOpened() + lobby.statsUpgraded(), 0);
  // Having nothing to spend must not leave the player stuck on the main menu.
  EXPECT_TRUE(log.Contains("headless player: tap PlayButton on main menu (play the next level)"));
}

TEST_F(Lobby, AFingerOnAHiddenOrCoveredButtonDoesNothing) {
  playLobby = false;
  // No money, so that the stat row tapped later stays out of reach.
  PlayerData().AllMoney().SetValue(0);
  // During the level the main menu is closed: its shop button takes no tap.
  TapWhere(ButtonNamed("ShopButton", "MainMenu"));
  EXPECT_FALSE(Shown("ShopScreen"));

  WinToTheMainMenu();
  TapWhere(ButtonNamed("ShopButton", "MainMenu"));
  ASSERT_TRUE(Shown("ShopScreen")) << "the shown shop button opens the shop";
  // The shop covers the main menu: its play button under the shop takes nothing.
  TapWhere(ButtonNamed("PlayButton", "MainMenu"));
  // Had the covered play button taken the tap, the main menu would have closed and a second level
  // would follow.
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_EQ(loaded.size(), 1u);
  // A stat row the money does not cover.
  const int statLevels = StatLevels();
  TapWhere(ButtonNamed("Buy", "DamageRow"));
  EXPECT_EQ(StatLevels(), statLevels);

  TapWhere(ButtonNamed("CloseButton", "ShopScreen"));
  EXPECT_FALSE(Shown("ShopScreen"));
  TapWhere(ButtonNamed("BuildingsButton", "MainMenu"));
  ASSERT_TRUE(Shown("BuildingOverlay"));
  TapWhere(ButtonNamed("ShopButton", "MainMenu"));
  EXPECT_FALSE(Shown("ShopScreen")) << "the buildings overlay covers the main menu too";
  TapWhere(ButtonNamed("CloseButton", "BuildingOverlay"));
  EXPECT_FALSE(Shown("BuildingOverlay"));

  // The same button that ignored the tap under the shop now works, which shows that the cover was
  // what stopped it.
  TapWhere(ButtonNamed("PlayButton", "MainMenu"));
  ASSERT_TRUE(RunUntil([this] { return loaded.size() == 2; }, 1200)) << "play goes on to the next level";
  EXPECT_EQ(loaded.back(), "level_2");
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
