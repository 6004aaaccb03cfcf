/*
 * Sets up a complete shop in two stages. Constructing the scene makes the items and starts the
 * save system, whose first start opens and equips one item of each kind; Build must then run
 * before the page, manager or preview pointers are used, as they are null until then. Objects are
 * wired while inactive and woken together at the end, so that each finds its fields filled in. The
 * free functions look into a page's cells by item and send clicks straight to a cell's handler.
 */
#pragma once
// A shop screen built in code: weapons and hands in the items save, the
// inventory, cell templates, two pages under a manager, and a currency
// property. Pages are built inactive; the test decides what shows.

#include <memory>
#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/members.hpp"
#include "engine/ui/image.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/shop/shops_manager.hpp"
#include "tests/meta/items/items_test_support.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace ShopTest {

using namespace Game::Scripts::Runtime;
using Items::HandItem;
using Items::Item;
using Items::WeaponItem;
using Shop::ItemsShop;
using Shop::ShopItemUI;
using Shop::ShopsManager;
namespace Members = Tarnwick::MVVM::Runtime::Members;

// Null becomes "none", so a failed comparison prints a readable name instead of crashing.
inline std::string NameOf(const Item* item) { return item ? item->name() : "none"; }

// A cell object: a state root for each state, a highlight image and a selection mark.
inline ShopItemUI* MakeCell(const std::string& name, Engine::Transform* parent = nullptr) {
  auto* object = Engine::SceneObject::Create(name);
  // The cell is returned inactive. Templates stay that way; a cell meant to be seen must be
  // switched on by the caller.
  object->SetActive(false);
  if (parent) object->transform()->SetParent(parent, false);
  auto* cell = object->AddComponent<ShopItemUI>();
  auto part = [&](const char* partName) {
    auto* child = Engine::SceneObject::Create(partName);
    child->transform()->SetParent(object->transform(), false);
    return child;
  };
  cell->_closedItemState.RootObject = part("closed");
  cell->_openedItemState.RootObject = part("opened");
  cell->_highlightColors.Target = object->AddComponent<Engine::UI::Image>();
  // Yellow against white, so that a test can tell a lit cell by its colour.
  cell->_highlightColors.Active = Engine::Color(1.f, 1.f, 0.f, 1.f);
  cell->_highlightColors.Inactive = Engine::Color(1.f, 1.f, 1.f, 1.f);
  cell->_selectionImage = part("selection")->AddComponent<Engine::UI::Image>();
  return cell;
}

struct ShopScene {
  std::vector<WeaponItem*> weapons;
  std::vector<HandItem*> hands;
  Items::ItemsSave* items = nullptr;
  Items::InventorySave* inventory = nullptr;
  Tarnwick::Saving::Runtime::SaveSystem* system = nullptr;
  // Shared with the binding that Money returns, so a charge made by the page can be read back
  // here.
  std::shared_ptr<Members::IntProperty> money = std::make_shared<Members::IntProperty>();
  Engine::SceneObject* root = nullptr;
  ShopsManager* manager = nullptr;
  ItemsShop* weaponsPage = nullptr;
  ItemsShop* handsPage = nullptr;
  ShopItemUI* preview = nullptr;

  // Every item closed but the first of each kind, which the first start opens and equips.
  ShopScene(int weaponCount, int handCount) {
    // Hands are registered before weapons, and each kind keeps its numbering. Names count from
    // one: weapons[0] is "weapon-1".
    std::vector<Engine::Ref<Item>> registry;
    for (int i = 0; i < handCount; ++i) {
      hands.push_back(ItemsTest::MakeItem<HandItem>("hand-" + std::to_string(i + 1)));
      registry.emplace_back(hands.back());
    }
    for (int i = 0; i < weaponCount; ++i) {
      weapons.push_back(ItemsTest::MakeItem<WeaponItem>("weapon-" + std::to_string(i + 1)));
      registry.emplace_back(weapons.back());
    }
    items = ItemsTest::MakeSave<Items::ItemsSave>("items");
    // The registry and the link between the two saves must be set before Init, because the first
    // start picks the items to open and equip from them.
    items->_items = registry;
    inventory = ItemsTest::MakeSave<Items::InventorySave>("inventory");
    inventory->_itemsSave = items;
    system = ItemsTest::MakeSystem({items, inventory});
    system->Init();
  }

  // Needs the root, so it is called only from within Build. The page's object is made inactive
  // before the component is added, which gives time to set the grid.
  ItemsShop* MakePage(const char* name) {
    auto* object = Engine::SceneObject::Create(name);
    object->transform()->SetParent(root->transform(), false);
    object->SetActive(false);
    auto* grid = Engine::SceneObject::Create("grid");
    grid->transform()->SetParent(object->transform(), false);
    auto* page = object->AddComponent<ItemsShop>();
    page->_itemsParent = grid->transform();
    return page;
  }

  // The manager first, so it wakes before any page is enabled.
  void Build(int authoredCellsInWeapons = 0) {
    root = Engine::SceneObject::Create("Shop");
    // While the root is inactive nothing below it wakes, so the order of the assignments that
    // follow does not matter to the components.
    root->SetActive(false);
    auto* managerObject = Engine::SceneObject::Create("ShopsManager");
    managerObject->transform()->SetParent(root->transform(), false);
    manager = managerObject->AddComponent<ShopsManager>();
    weaponsPage = MakePage("Weapons");
    handsPage = MakePage("Hands");
    for (int i = 0; i < authoredCellsInWeapons; ++i) {
      // Placed in the grid as a saved scene would have them, before the page first wakes.
      ShopItemUI* cell = MakeCell("authored-" + std::to_string(i), weaponsPage->_itemsParent.Get());
      cell->gameObject()->SetActive(true);
    }
    manager->_itemsSave = items;
    manager->_inventorySave = inventory;
    // Both templates are left without a parent, so they are not counted among the grid's children.
    manager->_shopItemTemplate = MakeCell("cell-template");
    manager->_comingSoonItem = MakeCell("coming-soon-template");
    manager->_weaponsShop = weaponsPage;
    manager->_handsShop = handsPage;
    preview = MakeCell("preview", root->transform());
    preview->gameObject()->SetActive(true);
    manager->_selectedItemPreview = preview;
    // Raises only the page's own flag; it is enabled when the root goes active on the next line.
    // The hands page stays off until a test or a tab shows it.
    weaponsPage->gameObject()->SetActive(true);
    root->SetActive(true);
  }

  Tarnwick::MVVM::Runtime::Property<int> Money() { return MetaTests::Bound<Tarnwick::MVVM::Runtime::Property<int>>(money); }
  Item* EquippedWeapon() const { return inventory->Equipped().Weapon->Value(); }
  Item* EquippedHand() const { return inventory->Equipped().Hand->Value(); }
};

// The names of the cells' items in grid order.
inline std::vector<std::string> CellItems(const ItemsShop& page) {
  std::vector<std::string> out;
  // An empty reference or an empty cell is listed as "none" instead of being skipped, so positions
  // still match the grid.
  for (const auto& ref : page.ItemCells()) out.push_back(NameOf(ref.Get() ? ref->CurrentItem() : nullptr));
  return out;
}

// Returns null when no cell shows the item, which callers here do not check. Use the result before
// the next rebuild, since the cell may then show something else.
inline ShopItemUI* CellOf(const ItemsShop& page, const Item* item) {
  for (const auto& ref : page.ItemCells())
    if (ref.Get() && ref->CurrentItem() == item) return ref.Get();
  return nullptr;
}

inline void Click(ShopItemUI* cell) {
  Engine::UI::PointerEventData data;
  cell->OnPointerClick(data);
}

}  // namespace ShopTest
