// The opened-item panel's claim: the item becomes the player's and is
// equipped; an opened record without an item equips nothing.
#include <gtest/gtest.h>

#include "integrations/game/itemopening/opened_item_panel.hpp"
#include "meta/items/item_extensions.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace OpenedItemPanelTest {

using namespace Game::Scripts::Runtime::ItemOpening;
using namespace Game::Scripts::Runtime::Items;
using namespace ItemsTest;

// Two weapons, the three saves that refer to them, and a live panel, wired by hand. The member
// initialisers have created the items and saves before the constructor body connects them.
struct Panel {
  WeaponItem* first = MakeItem<WeaponItem>("gun-1");
  WeaponItem* second = MakeItem<WeaponItem>("gun-2");
  ItemsSave* items = MakeSave<ItemsSave>("items");
  InventorySave* inventory = MakeSave<InventorySave>("inventory");
  AdaptableItemsOpeningSave* save = MakeSave<AdaptableItemsOpeningSave>("opening");
  OpenedItemPanel* panel = nullptr;

  Panel() {
    items->_items = {first, second};
    // The registry is built from the item list just assigned, and before the inventory, which is
    // pointed at this save, loads its defaults.
    items->BuildRegistry();
    inventory->_itemsSave = items;
    inventory->LoadDefault();
    save->LoadDefault();
    auto* host = Engine::SceneObject::Create("panel");
    // The panel receives both saves while its host is inactive, so they are set by the time it is
    // first enabled.
    host->SetActive(false);
    panel = host->AddComponent<OpenedItemPanel>();
    panel->_save = save;
    panel->_inventorySave = inventory;
    host->SetActive(true);
  }
  Item* Equipped() const { return inventory->Equipped().Weapon->GetItem(); }
};

TEST(OpenedItemPanel, AClaimMakesTheOpenedItemThePlayersAndEquipsIt) {
  Panel p;
  p.save->OpenedItem()->RuntimeItem->SetItem(p.second);
  p.save->OpenedItem()->SetProgress(1.f);
  p.panel->OnItemOpened();
  EXPECT_TRUE(ItemExtensions::GetOpenedState(*p.second));
  EXPECT_EQ(p.Equipped(), p.second);
}

TEST(OpenedItemPanel, AnOpenedRecordWithoutAnItemEquipsNothing) {
  Panel p;
  p.save->OpenedItem()->SetProgress(1.f);
  // The item equipped by default is remembered and compared afterwards, so the test does not
  // depend on which weapon that is.
  Item* before = p.Equipped();
  // Switching the panel off and on makes it come up with full progress but no item, before the
  // claim is tried in that same state.
  p.panel->gameObject()->SetActive(false);
  p.panel->gameObject()->SetActive(true);
  EXPECT_NO_THROW(p.panel->OnItemOpened());
  EXPECT_EQ(p.Equipped(), before);
  EXPECT_FALSE(ItemExtensions::GetOpenedState(*p.second));
}

}  // namespace OpenedItemPanelTest
