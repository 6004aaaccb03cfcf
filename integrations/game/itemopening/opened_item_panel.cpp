/*
 * Shows the item of the save's opened record and, when the button reports a claim, equips that
 * item and closes the owner menu. While the panel follows the remote text, a change to it updates
 * how many free clicks the button allows. The handler added in OnEnable is taken off in OnDisable,
 * with subscribed_ recording whether it is held.
 */
#include "integrations/game/itemopening/opened_item_panel.hpp"

#include "meta/itemopening/item_opener.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

ENGINE_REGISTER(OpenedItemPanel, "Game.Scripts.Runtime.ItemOpening.OpenedItemPanel", "Game.Scripts.Runtime",
                .Field("_shopItemUI", &OpenedItemPanel::_shopItemUI)
                .Field("_save", &OpenedItemPanel::_save)
                .Field("_itemOpenButton", &OpenedItemPanel::_itemOpenButton)
                .Field("_inventorySave", &OpenedItemPanel::_inventorySave)
                .Field("_ownerMenu", &OpenedItemPanel::_ownerMenu)
                .Field("_rawParams", &OpenedItemPanel::_rawParams))

void OpenedItemPanel::Awake() {
  if (auto* button = _itemOpenButton.Get()) button->SetRewardAdCallback(kPlacement, [this] { OnItemOpened(); });
  if (auto* cell = _shopItemUI.Get()) cell->SetAlwaysShowOpenedItem(true);
}

void OpenedItemPanel::OnEnable() {
  const TaggedOpenableItem* record = _save ? _save->OpenedItem() : nullptr;
  if (!record || !record->IsOpened()) return;
  if (auto* cell = _shopItemUI.Get()) cell->SetItem(record->RuntimeItem ? record->RuntimeItem->GetItem() : nullptr);
  // The flag keeps a second handler from being added when one is already in place.
  if (_rawParams.HasReference() && !subscribed_) {
    _rawParams.VoidValueChanged().Add(this, &OpenedItemPanel::RawParamsOnValueChanged);
    subscribed_ = true;
  }
}

void OpenedItemPanel::OnDisable() {
  // OnEnable can return before subscribing, so the flag decides whether there is a handler to
  // remove.
  if (subscribed_ && _rawParams.HasReference())
    _rawParams.VoidValueChanged().Remove(this, &OpenedItemPanel::RawParamsOnValueChanged);
  subscribed_ = false;
}

void OpenedItemPanel::RawParamsOnValueChanged() { UpdateABTestParams(); }

void OpenedItemPanel::UpdateABTestParams() {
  // An unbound property or a failed reading leaves the button with the limit it already had.
  if (!_rawParams.HasReference() || !ReadItemOpeningParams(_rawParams.Value(), openingParams_, this)) return;
  if (auto* button = _itemOpenButton.Get()) button->SetMaxFreeClicksCount(openingParams_.FreeTries);
}

void OpenedItemPanel::OnItemOpened() {
  // The record is looked up again at the claim, not kept from OnEnable, so the item equipped is
  // the one the save holds now.
  const TaggedOpenableItem* record = _save ? _save->OpenedItem() : nullptr;
  Items::Item* item = record && record->RuntimeItem ? record->RuntimeItem->GetItem() : nullptr;
  Items::InventorySave* inventory = _inventorySave.Get();
  if (item && inventory) {
    // The equipped set picks the slot that fits the item. With no fitting slot nothing is
    // equipped, and the menu still closes.
    if (Items::RuntimeItemBase* slot = inventory->Equipped().GetFittingItem(item)) Items::ItemExtensions::Equip(item, *slot);
  }
  if (auto* menu = _ownerMenu.Get()) menu->Close();
}

}  // namespace Game::Scripts::Runtime::ItemOpening
