/*
 * Joins the two halves of owning an item: its opened flag and the slot that holds it. The
 * inventory overloads find a slot through FittingSlot and hand over to the slot overloads, while
 * LoadOrRestore serves the loading of a slot.
 */
#include "meta/items/item_extensions.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "meta/items/inventory_save.hpp"

namespace Game::Scripts::Runtime::Items {

namespace {
RuntimeItemBase* FittingSlot(Item* item, InventorySave& inventory) {
  // No item finds no slot either, so it ends in the same error, and the message must not read its
  // name.
  RuntimeItemBase* slot = inventory.Equipped().GetFittingItem(item);
  if (!slot)
    Engine::Debug::LogError(fmt::format("ItemExtensions: {0} fits no slot of the inventory {1}",
                                        item ? item->name() : std::string("no item"), inventory.name()));
  return slot;
}
}  // namespace

void ItemExtensions::SetOpenedState(Item& item, bool isOpened) { item.SetPersistentState({.Opened = isOpened}); }

bool ItemExtensions::GetOpenedState(const Item& item) { return item.GetPersistentState().Opened; }

void ItemExtensions::Equip(Item* item, RuntimeItemBase& equipInto) {
  if (!item || !equipInto.Accepts(item)) {
    Engine::Debug::LogError(fmt::format("ItemExtensions: {0} cannot be equipped into a slot of {1}",
                                        item ? item->name() : std::string("no item"), equipInto.GetItemType().fullName));
    return;
  }
  // Marked before the slot is set, so whatever reacts to the slot finds the item already opened.
  SetOpenedState(*item, true);
  equipInto.SetItem(item);
}

void ItemExtensions::Equip(Item* item, InventorySave& equipInto) {
  if (RuntimeItemBase* slot = FittingSlot(item, equipInto)) Equip(item, *slot);
}

void ItemExtensions::TempEquip(Item* item, RuntimeItemBase& equipInto) { equipInto.SetTempItem(item); }

void ItemExtensions::TempEquip(Item* item, InventorySave& equipInto) {
  if (RuntimeItemBase* slot = FittingSlot(item, equipInto)) TempEquip(item, *slot);
}

void ItemExtensions::LoadOrRestore(RuntimeItemBase& runtimeItem, const ItemsSave* itemsSave, bool setOpened) {
  // A slot that resolves keeps its item's flag untouched; setOpened concerns only the replacement
  // below.
  if (itemsSave && runtimeItem.Load(*itemsSave)) return;
  Item* first = itemsSave ? itemsSave->Query(runtimeItem.GetItemType()) : nullptr;
  // Also runs with none, which empties the slot instead of leaving a reference that did not
  // resolve.
  runtimeItem.SetItem(first);
  if (!first) {
    Engine::Debug::LogError(fmt::format("ItemExtensions: no registered item of {0} to restore a slot with; it "
                                        "stays empty",
                                        runtimeItem.GetItemType().fullName));
    return;
  }
  if (setOpened) SetOpenedState(*first, true);
}

}  // namespace Game::Scripts::Runtime::Items
