// The authored chests room in the bundled game: the room the main scene
// places (with its 3D chests) opened after the game started, three keys
// spent on three chests, then the offer of more keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/pointer_events.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/chests/chests_keys.hpp"
#include "meta/chests/world_chests.hpp"
#include "meta/economy/currency_definition.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace Chests = Game::Scripts::Runtime::Chests;
namespace MVVM = Tarnwick::MVVM::Runtime;
using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;

class BundledChestsRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::BootBundledGame(TestSupport::BundledGameOptions().Playing(false).Frames(0));
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so the game
    // is shut down in either case.
    ASSERT_TRUE(TestSupport::RunUntilLevelLoaded());
    player = MVVM::PlayerPersistentDataInterface(Engine::Content::Load<MVVM::DataModel>("models/player"));
  }
  void TearDown() override { TestSupport::QuitBundledGame(); }

  Chests::ChestsController* Open(int keys) {
    // The keys are set before the room is switched on, because the menu checks them on opening and
    // closes the room again when there are too few.
    player.AllKeys().SetValue(keys);
    // The main scene holds the room and its 3D part; the room waits hidden for its turn after a level.
    for (Chests::ChestsMenu* menu : Engine::FindObjectsOfType<Chests::ChestsMenu>(true)) room = menu->gameObject();
    if (!room) return nullptr;
    room->SetActive(true);
    Frames(2);
    // Inactive objects are searched too, so the controller is found even when the room has just
    // closed itself.
    return room->GetComponentInChildren<Chests::ChestsController>(true);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame();
  }

  MVVM::PlayerPersistentDataInterface player;
  // Filled by Open and null until then; it points to a scene object the fixture does not own.
  Engine::SceneObject* room = nullptr;
};

TEST_F(BundledChestsRoom, ThreeKeysOpenThreeChestsThenMoreKeysAreOffered) {
  Engine::LogCapture log;
  Chests::ChestsController* controller = Open(3);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(room->activeSelf());
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
  ASSERT_EQ(controller->Chests().size(), 9u);
  ASSERT_NE(controller->BestRewardChest(), nullptr);
  EXPECT_NE(Chests::WorldChestsController::Instance()->RenderTex(), nullptr);

  const int money = player.AllMoney().Value();
  const int hammers = player.AllHammers().Value();
  int won = 0;
  // All nine chests are clicked with no frame in between, so the three keys must hold the limit
  // even while the first chests are still opening.
  for (const auto& chest : controller->Chests()) {
    Engine::UI::PointerEventData data;
    Engine::UI::ExecuteEvents::Execute(chest->gameObject(), data, &Engine::UI::IPointerClickHandler::OnPointerClick);
  }
  // Gives the openings time to finish, so that the states and balances read below are final.
  Frames(60);
  for (const auto& chest : controller->Chests())
    if (chest->Opened()) won += chest->Content()->CurrencyAmount();
  int opened = 0;
  for (const auto& chest : controller->Chests()) opened += chest->Opened();
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(player.AllKeys().Value(), 0);
  // A chest may pay in money or in hammers, so the two balances are compared as one sum. Wins of
  // 50 money, 20 money and 1 hammer, for example, must raise it by 71. A win in any other currency
  // would make this check fail.
  EXPECT_EQ(player.AllMoney().Value() + player.AllHammers().Value(), money + hammers + won);
  auto* keys = room->GetComponentInChildren<Chests::ChestsKeyController>(true);
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(keys->_adsPanel->activeSelf());
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(BundledChestsRoom, ClosesAtOnceWithTooFewKeys) {
  // Open switches the room on itself, so finding it inactive two frames later means the menu
  // closed it.
  Open(2);
  EXPECT_FALSE(room->activeSelf());
}

TEST(CurrencyContent, EachSoftCurrencyNamesItsBalance) {
  // This test boots no game, so it has to point the content loader at the folder itself.
  const char* source = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
  for (const char* name : {"currencies/money", "currencies/hammers", "currencies/gems"}) {
    auto* currency = Engine::Content::Load<Game::Scripts::Runtime::Economy::CurrencyDefinition>(name);
    ASSERT_NE(currency, nullptr) << name;
    // Checks only that each currency has a balance linked, not which one or what it holds.
    EXPECT_TRUE(currency->CurrencyProperty().HasReference()) << name;
  }
}

}  // namespace
