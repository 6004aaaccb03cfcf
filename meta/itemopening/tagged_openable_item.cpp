/*
 * Registers the opening records under their stored names and tells whether the chosen item can
 * still be opened. Both records map Progress and IsOpened into the nested state_, which keeps the
 * stored fields flat; lastProgress is not registered there, so it is not part of the stored
 * record.
 */
#include "meta/itemopening/tagged_openable_item.hpp"

#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

ENGINE_REGISTER(TaggedOpenableItem, "Game.Scripts.Runtime.ItemOpening.TaggedOpenableItem", "Game.Scripts.Runtime",
                .Base<Tarnwick::Saving::Runtime::AdaptableClass>()
                .Field("Progress", &TaggedOpenableItem::state_, &OpeningProgress::progress)
                .Field("IsOpened", &TaggedOpenableItem::state_, &OpeningProgress::isOpened)
                .Field("RuntimeItem", &TaggedOpenableItem::RuntimeItem))
ENGINE_REGISTER(WeaponOpenableItem, "Game.Scripts.Runtime.ItemOpening.OpenableItem`1[[Game.Scripts.Runtime.Items.WeaponItem]]",
                "Game.Scripts.Runtime",
                .Field("Progress", &WeaponOpenableItem::state_, &OpeningProgress::progress)
                .Field("IsOpened", &WeaponOpenableItem::state_, &OpeningProgress::isOpened)
                .Field("RuntimeItem", &WeaponOpenableItem::RuntimeItem))
ENGINE_REGISTER(Openings, "Game.Scripts.Runtime.ItemOpening.ItemsOpeningSave+Openings", "Game.Scripts.Runtime",
                .Field("Weapon", &Openings::Weapon))
ENGINE_REGISTER(ItemsOpeningSave, "Game.Scripts.Runtime.ItemOpening.ItemsOpeningSave", "Game.Scripts.Runtime")

bool TaggedOpenableItem::IsValidAndClosedItem() const {
  // The validity test must come first: it proves the reference and its item non-null before both
  // are dereferenced. A record without an item therefore answers false.
  return IsValidItem() && !Items::ItemExtensions::GetOpenedState(*RuntimeItem->GetItem());
}

}  // namespace Game::Scripts::Runtime::ItemOpening
