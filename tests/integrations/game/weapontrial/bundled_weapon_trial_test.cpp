// The authored weapon trial and item-opening bar in the bundled game: the
// trial prefab opens after level 2, spins for its free try and previews the
// weapon it won; a completed level fills the win menu's bar, and the level
// that fills it offers the chosen item, which a claim equips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/presentation/time_scale_controller.hpp"
#include "integrations/game/itemopening/opened_item_panel.hpp"
#include "integrations/game/menus/win_menu.hpp"
#include "integrations/game/weapontrial/try_weapon_menu.hpp"
#include "meta/itemopening/item_opener.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/models/scene_manager_model_interface.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using namespace Game::Scripts::Runtime;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Boots the bundled game for each test and quits it afterwards, so the tests work on the authored
// prefabs, models and saves instead of hand-built objects.
class BundledWeaponTrial : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::BootBundledGame();
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a loaded
    // level and a non-null inventory.
    ASSERT_TRUE(WorldGraphManager::Level().Loaded());
    progress = MVVM::SceneManagerModelInterface(Engine::Content::Load<MVVM::DataModel>("models/progress"));
    inventory = Engine::Content::Load<Items::InventorySave>("saves/inventory");
    ASSERT_NE(inventory, nullptr);
  }
  void TearDown() override { TestSupport::QuitBundledGame(); }
  static Engine::SceneObject* Spawn(const char* path) {
    auto* prefab = Engine::Content::Load<Engine::Prefab>(path);
    // A non-void function cannot use the fatal ASSERT macros, so a missing prefab is reported here
    // and returned as null for the caller to stop on.
    EXPECT_NE(prefab, nullptr) << path;
    return prefab ? Engine::Instantiate(prefab) : nullptr;
  }
  static void Frames(int count) { Engine::Player::Current().RunFrames(count); }
  // Returns the first button whose object bears the name, or null, so callers check the result
  // before they click.
  static Engine::UI::Button* ButtonNamed(Engine::SceneObject* root, const std::string& name) {
    for (Engine::UI::Button* button : root->GetComponentsInChildren<Engine::UI::Button>(true))
      if (button->gameObject()->name() == name) return button;
    return nullptr;
  }

  MVVM::SceneManagerModelInterface progress;
  Items::InventorySave* inventory = nullptr;
};

TEST_F(BundledWeaponTrial, AfterLevelTwoTheTrialSpinsForFreeAndPreviewsTheWeaponItWon) {
  // Capturing starts before the prefab is spawned, so the count at the end covers errors from its
  // setup too.
  Engine::LogCapture log;
  Engine::SceneObject* root = Spawn("prefabs/menus/weapon_trial");
  ASSERT_NE(root, nullptr);
  auto* point = root->GetComponent<WeaponTrial::TryWeaponMenu>();
  ASSERT_NE(point, nullptr);
  Frames(1);
  point->InitializeSequencePoints();
  progress.CurrentLevelNumber().SetValue(1);
  EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << "the rule starts at level 2";
  progress.CurrentLevelNumber().SetValue(2);
  ASSERT_TRUE(point->ValidAutoOpenSubMenu());

  std::vector<Items::Item*> previews;
  // Records what the weapon slot announces. Together with the item read just below, it tells a
  // preview, which is announced but not stored, from a real change of equipment.
  inventory->Equipped().Weapon->Changed.Add(
      [&](Items::RuntimeItemBase*, Items::Item*, Items::Item* item) { previews.push_back(item); });
  Items::Item* equipped = inventory->Equipped().Weapon->GetItem();
  // No continuation is passed, so the menu has to cope with having nothing to call when it closes.
  point->ShowSubMenu(nullptr);
  EXPECT_TRUE(Level::TimeScaleController::Paused());
  std::vector<std::string> cells;
  for (const auto& cell : point->_caroussel->Elements()) cells.push_back(cell->Item()->name());
  EXPECT_EQ(cells, (std::vector<std::string>{"Grappler", "Hook pistol"})) << "the one tag with two closed weapons";

  Engine::UI::Button* tryWeapon = ButtonNamed(root, "TryWeapon");
  ASSERT_NE(tryWeapon, nullptr);
  ASSERT_TRUE(point->_tryWeapon->IsFreeClickMode());
  ASSERT_TRUE(tryWeapon->Click());
  // The winner is known once the spin has ended, and its length is not fixed here. The limit of
  // 600 frames turns a spin that never ends into a failed check below instead of a hang.
  for (int frame = 0; frame < 600 && !point->LastItem(); ++frame) Frames(1);
  Items::Item* won = point->LastItem();
  ASSERT_NE(won, nullptr);
  Engine::UI::Button* next = ButtonNamed(root, "Continue");
  ASSERT_TRUE(next && next->Click());
  EXPECT_EQ(previews, std::vector<Items::Item*>{won});
  // The win was announced to listeners, yet the stored weapon is still the one from before the
  // trial.
  EXPECT_EQ(inventory->Equipped().Weapon->GetItem(), equipped);
  EXPECT_FALSE(point->Menu()->_opened());
  EXPECT_FALSE(Level::TimeScaleController::Paused());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(BundledWeaponTrial, ACompletedLevelFillsTheBarAndTheLevelThatFillsItOffersTheItem) {
  Engine::LogCapture log;
  std::vector<ItemOpening::ItemOpener*> openers = Engine::FindObjectsOfType<ItemOpening::ItemOpener>();
  ASSERT_EQ(openers.size(), 1u);
  ItemOpening::ItemOpener* opener = openers.front();
  // Each completed level adds 0.34, so the bar goes 0.34, 0.68 and then past 1. That makes the
  // third level the one that offers the item.
  EXPECT_FLOAT_EQ(opener->AddToItemOpeningProgress(), 0.34f);
  WorldGraphManager::TryCompleteLevel();
  Frames(2);
  EXPECT_FLOAT_EQ(opener->OpeningProgress(), 0.34f);

  Engine::SceneObject* root = Spawn("prefabs/menus/win_menu");
  ASSERT_NE(root, nullptr);
  auto* menu = root->GetComponent<Menus::WinMenu>();
  // Gives the menu time to run its bar before the text is read.
  Frames(120);
  // Stays empty when no text object has the name, so a renamed object fails the comparison below.
  std::string barText;
  for (Engine::UI::Text* text : root->GetComponentsInChildren<Engine::UI::Text>(true))
    if (text->gameObject()->name() == "Percent") barText = text->text();
  EXPECT_EQ(barText, "34%");
  // Either reward group may be the one that opens. What matters is that the bar finished and led
  // to a group other than the item's.
  EXPECT_TRUE(menu->_regularGroup->_opened() || menu->_multiplierGroup->_opened()) << "the bar completed";
  EXPECT_FALSE(menu->_itemOpenMenu->_opened());

  // Two more levels bring it to 1 and choose the item.
  opener->OnAfterLevelCompletion();
  // This is the third addition: 0.34 x 3 = 1.02, enough to fill the bar.
  opener->OnAfterLevelCompletion();
  ASSERT_TRUE(opener->ItemOpening()->IsOpened());
  Items::Item* item = opener->ItemOpening()->RuntimeItem->GetItem();
  ASSERT_NE(item, nullptr);
  // Filling the bar chooses the item but does not give it to the player. The claim below does
  // that.
  EXPECT_FALSE(Items::ItemExtensions::GetOpenedState(*item));
  // Switching the menu off and on makes the same instance start over, this time with a full bar.
  root->SetActive(false);
  root->SetActive(true);
  Frames(120);
  ASSERT_TRUE(menu->_itemOpenMenu->_opened());
  auto* panel = root->GetComponentInChildren<ItemOpening::OpenedItemPanel>(true);
  ASSERT_NE(panel, nullptr);
  // The panel has to show the very item the opener chose, since that is the one the claim hands
  // over.
  EXPECT_EQ(panel->_shopItemUI->CurrentItem(), item);
  Engine::UI::Button* claim = ButtonNamed(root, "Claim");
  ASSERT_TRUE(claim && claim->Click());
  EXPECT_TRUE(Items::ItemExtensions::GetOpenedState(*item));
  EXPECT_FALSE(menu->_itemOpenMenu->_opened());
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
}

}  // namespace
