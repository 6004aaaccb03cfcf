#pragma once
// The save of the equipped weapon and hand. Its file is one record holding
// two item references; loading resolves them through the items save and
// restores a slot whose item is gone (or never chosen) to the first
// registered item of its class, marked opened. The items save must therefore
// load first: it sets every opened flag from its own file.

#include <array>
#include <memory>

#include "framework/saving/saveable.hpp"
#include "meta/items/runtime_item.hpp"
#include "meta/items/weapon_item.hpp"

namespace Game::Scripts::Runtime::Items {

class EquippedItems {
  ENGINE_TYPE(EquippedItems)
 public:
  EquippedItems();
  EquippedItems(const EquippedItems&) = delete;
  EquippedItems& operator=(const EquippedItems&) = delete;

  // Weapon, then Hand.
  std::array<RuntimeItemBase*, 2> EnumerateItems() const { return {Weapon.get(), Hand.get()}; }
  // The first slot that holds items of the item's class; none for an item
  // that fits no slot (neither a weapon nor a hand).
  RuntimeItemBase* GetFittingItem(const Item* item) const;

  std::shared_ptr<RuntimeItem<WeaponItem>> Weapon;
  std::shared_ptr<RuntimeItem<HandItem>> Hand;
};

class InventorySave final : public Tarnwick::Saving::Runtime::Saveable<std::shared_ptr<EquippedItems>> {
  ENGINE_OBJECT(InventorySave, Tarnwick::Saving::Runtime::SaveableBase)
 public:
  InventorySave();

  // The current record; its slots' Changed events tell who equipped what.
  EquippedItems& Equipped() const { return *_file; }

  // Logs an error when the items save is missing or is not registered
  // before this save (it would then load after it).
  bool Register(Tarnwick::Saving::Runtime::SaveSystem& saveSystem) override;
  void LoadDefault() override;
  // A missing record or slot (a damaged file) is made anew; then each slot
  // is resolved or restored.
  void Deserialize(std::shared_ptr<EquippedItems> file) override;

  // Authored: where items are resolved from.
  Engine::Ref<ItemsSave> _itemsSave;
};

}  // namespace Game::Scripts::Runtime::Items
