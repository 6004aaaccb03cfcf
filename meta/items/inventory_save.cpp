/*
 * Keeps the equipped slots usable across loads. Register checks the order of the saves, and
 * LoadDefault and Deserialize share one path: fill in what is missing, store the record, then
 * resolve or restore each slot through ItemExtensions. The items save has to load earlier because
 * its load rewrites the flag of its registered items and would clear a mark set by a restore.
 */
#include "meta/items/inventory_save.hpp"

#include <fmt/format.h>

#include "framework/saving/save_system.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::Items {

ENGINE_REGISTER(EquippedItems, "Game.Scripts.Runtime.Items.InventorySave+EquippedItems", "Game.Scripts.Runtime",
                .Field("Weapon", &EquippedItems::Weapon)
                .Field("Hand", &EquippedItems::Hand))
ENGINE_REGISTER(InventorySave, "Game.Scripts.Runtime.Items.InventorySave", "Game.Scripts.Runtime",
                .Field("_itemsSave", &InventorySave::_itemsSave))

// The saved references' classes must be known before a file is read (a
// field's type is resolved only when used, and a fresh run reads first).
[[maybe_unused]] const bool kRuntimeItemsRegistered =
    (RuntimeItem<Item>::StaticType(), RuntimeItem<WeaponItem>::StaticType(), RuntimeItem<HandItem>::StaticType(), true);

EquippedItems::EquippedItems()
    : Weapon(std::make_shared<RuntimeItem<WeaponItem>>()), Hand(std::make_shared<RuntimeItem<HandItem>>()) {}

RuntimeItemBase* EquippedItems::GetFittingItem(const Item* item) const {
  if (!item) return nullptr;
  // Weapon is tried before Hand, and an empty slot pointer is skipped.
  for (RuntimeItemBase* slot : EnumerateItems())
    if (slot && slot->Accepts(item)) return slot;
  return nullptr;
}

// Equipped() dereferences _file, so a record must exist even before the first load.
InventorySave::InventorySave() { _file = std::make_shared<EquippedItems>(); }

bool InventorySave::Register(Tarnwick::Saving::Runtime::SaveSystem& saveSystem) {
  // Both problems are only logged; the registration below still goes ahead.
  if (ItemsSave* items = _itemsSave.Get(); !items) {
    Engine::Debug::LogError(fmt::format("InventorySave {0}: no items save is set; the equipped slots stay empty", name()),
                            this);
  } else if (!saveSystem.ContainsSave(items->ID())) {
    Engine::Debug::LogError(fmt::format("InventorySave {0}: the items save {1} must be listed before it in the save "
                                        "system, or the items it restores lose their opened mark",
                                        name(), items->ID()),
                            this);
  }
  return Saveable::Register(saveSystem);
}

void InventorySave::LoadDefault() { Deserialize(std::make_shared<EquippedItems>()); }

void InventorySave::Deserialize(std::shared_ptr<EquippedItems> file) {
  if (!file) file = std::make_shared<EquippedItems>();
  if (!file->Weapon) file->Weapon = std::make_shared<RuntimeItem<WeaponItem>>();
  if (!file->Hand) file->Hand = std::make_shared<RuntimeItem<HandItem>>();
  // Stored before the slots are resolved, so code that reads Equipped() meanwhile sees the new
  // record. The slots are new objects too: pointers and subscriptions taken from the previous
  // record do not carry over.
  _file = std::move(file);
  for (RuntimeItemBase* slot : _file->EnumerateItems()) ItemExtensions::LoadOrRestore(*slot, _itemsSave.Get(), true);
}

}  // namespace Game::Scripts::Runtime::Items
