// The bundled shop screen, headless: its pages and cells, a paid opening
// and a stat upgrade, and the next run of the same data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "binding/components/menu.hpp"
#include "binding/models/data_model.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/shop/shop_item_open_button.hpp"
#include "integrations/game/shop/stats_upgrade_panel.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/shop/shops_manager.hpp"
#include "meta/shop/tabs.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using namespace Game::Scripts::Runtime;

// Returns a new handle linked by id to the balance in the player model. Setting its value changes
// the balance that the shop buttons check and charge, so the test can set an exact amount.
MVVM::Property<int> Money() {
  MVVM::Property<int> property;
  property.SetLink({Engine::Ref<MVVM::DataModel>(Engine::Content::Load<MVVM::DataModel>("models/player")),
                    "eddb02a7-9a78-4def-92b5-0de7414cc9b3"});
  return property;
}

// Boots, then opens the shop screen (a menu of the HUD, closed at start).
void Boot() {
  // ASSERT_NE needs a function that returns void, which is why this helper hands nothing back. The
  // frame after Open lets the components of the screen just shown start before the test looks at
  // them.
  TestSupport::BootBundledGame();
  auto* shop = TestSupport::FindNamed<Tarnwick::Components::Runtime::Menu>("ShopScreen");
  ASSERT_NE(shop, nullptr);
  shop->Open();
  Engine::Player::Current().RunFrame();
}
void Quit() { TestSupport::QuitBundledGame(); }

// Returns the first object of the type, or the first with the given name when one is passed, and
// null when none fits.
template <typename T>
T* Find(const std::string& objectName = {}) {
  for (T* found : Engine::FindObjectsOfType<T>(true))
    if (objectName.empty() || found->gameObject()->name() == objectName) return found;
  return nullptr;
}

TEST(BundledShop, TheScreenOpensAnItemForCoinsAndUpgradesAStatAndBothAreKept) {
  Engine::LogCapture log;
  Boot();
  auto* manager = Find<Shop::ShopsManager>();
  ASSERT_NE(manager, nullptr);
  Shop::ItemsShop* weapons = manager->_weaponsShop.Get();
  Shop::ItemsShop* hands = manager->_handsShop.Get();
  ASSERT_TRUE(weapons && hands);
  EXPECT_TRUE(weapons->isActiveAndEnabled()) << "the first tab's page";
  EXPECT_FALSE(hands->isActiveAndEnabled());
  EXPECT_EQ(weapons->ItemCells().size(), 4u);
  EXPECT_EQ(weapons->ComingSoonCells().size(), 5u);
  EXPECT_EQ(manager->_selectedItemPreview->CurrentItem()->name(), "Rope gun");
  // Checked before any purchase, so it covers the boot and the opening of the screen.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);

  auto* buy = dynamic_cast<Shop::ShopItemOpenButton*>(weapons->_shopButton.Get());
  ASSERT_NE(buy, nullptr);
  auto* buyButton = buy->GetComponent<Engine::UI::Button>();
  Money().SetValue(299);
  EXPECT_FALSE(buyButton->Click()) << "299 does not cover 300";
  // 300 pays for the weapon; the remaining 150 is exactly the price of the damage upgrade further
  // down, which leaves 0.
  Money().SetValue(300 + 150);
  ASSERT_TRUE(buyButton->Click());
  // The opening runs over several frames. The limit of 300 makes a stuck one fail the checks below
  // instead of hanging the test.
  for (int frame = 0; frame < 300 && weapons->IsOpeningItem().GetValue(); ++frame) Engine::Player::Current().RunFrame();
  EXPECT_EQ(Money().Value(), 150);
  auto* inventory = Engine::Content::Load<Items::InventorySave>("saves/inventory");
  // Copied into a string, because it is compared again after this run of the game has ended.
  const std::string opened = inventory->Equipped().Weapon->Value()->name();
  EXPECT_NE(opened, "Rope gun") << "the opened weapon is equipped";

  auto* damage = Engine::Content::Load<Stats::Stat>("stats/damage");
  auto* row = Find<Stats::StatUI>("DamageRow");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->_buyButton->Click());
  EXPECT_EQ(damage->Level(), 2);
  EXPECT_EQ(Money().Value(), 0);
  // The test never saves by itself, so the weapon and the stat level must have reached the data
  // folder by the end of this call for the second boot to find them.
  Quit();

  Boot();
  EXPECT_EQ(Engine::Content::Load<Stats::Stat>("stats/damage")->Level(), 2);
  EXPECT_EQ(Engine::Content::Load<Items::InventorySave>("saves/inventory")->Equipped().Weapon->Value()->name(), opened);
  // The price depends on what has been opened: 300 before the first purchase, 400 after it, also
  // in the next run.
  EXPECT_EQ(Find<Shop::ShopsManager>()->_weaponsShop->CurrentItemPrice().GetValue(), 400);
  Quit();
}

}  // namespace
