#pragma once
// The operations that open and equip items: every opening, preview and
// equip in the game goes through here.

#include "meta/items/runtime_item.hpp"

namespace Game::Scripts::Runtime::Items {

class InventorySave;

class ItemExtensions {
 public:
  ItemExtensions() = delete;

  static void SetOpenedState(Item& item, bool isOpened);
  static bool GetOpenedState(const Item& item);

  // Marks the item opened and puts it into the slot. An item the slot does
  // not hold (or none) is refused with an error, and nothing changes.
  static void Equip(Item* item, RuntimeItemBase& equipInto);
  // The same into the inventory's fitting slot; an item that fits no slot is
  // refused with an error.
  static void Equip(Item* item, InventorySave& equipInto);
  // Raises the slot's Changed towards the item and changes nothing: a preview.
  static void TempEquip(Item* item, RuntimeItemBase& equipInto);
  static void TempEquip(Item* item, InventorySave& equipInto);

  // Resolves the slot; failing that, sets it to the first registered item of
  // its class, marked opened when asked. Without such an item the slot is
  // left empty, an error is logged and nothing is marked.
  static void LoadOrRestore(RuntimeItemBase& runtimeItem, const ItemsSave* itemsSave, bool setOpened);
};

}  // namespace Game::Scripts::Runtime::Items
