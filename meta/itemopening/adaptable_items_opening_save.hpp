#pragma once
// The item-opening save: the record under "opening-item" and, under
// "old-save.marked-obsolete", whether the legacy save's weapon progress has
// been carried over. Once carried over, the legacy record follows the new
// progress at every save.

#include <memory>
#include <vector>

#include "framework/core/optional.hpp"
#include "framework/saving/adaptable_save.hpp"
#include "meta/itemopening/tagged_openable_item.hpp"
#include "meta/items/items_tag_selector.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

class AdaptableItemsOpeningSave final : public Tarnwick::Saving::Runtime::AdaptableSave {
  ENGINE_OBJECT(AdaptableItemsOpeningSave, Tarnwick::Saving::Runtime::AdaptableSave)
 public:
  static constexpr const char* kOpeningItemKey = "opening-item";
  static constexpr const char* kMarkedObsoleteKey = "old-save.marked-obsolete";

  // None until loaded, and after a file whose record is of another kind.
  TaggedOpenableItem* OpenedItem() const { return _openedItem.get(); }
  void SetOpenedItem(std::shared_ptr<TaggedOpenableItem> item) { _openedItem = std::move(item); }
  Items::ItemsTagSelector* Selector() const { return _selector.Get(); }
  bool ObsoleteSaveMarked() const { return _obsoleteSaveMarked; }

  void LoadDefault() override;
  std::vector<Entry> Serialize() override;
  void Deserialize(std::vector<Entry> file) override;

  // Authored.
  Tarnwick::Core::Runtime::Optional<Engine::Ref<ItemsOpeningSave>> _obsoleteSave;
  Engine::Ref<Items::ItemsTagSelector> _selector;

 private:
  WeaponOpenableItem* LegacyWeapon() const;

  std::shared_ptr<TaggedOpenableItem> _openedItem;
  bool _obsoleteSaveMarked = false;
};

}  // namespace Game::Scripts::Runtime::ItemOpening
