/*
 * Swaps a shop cell between two authored state objects by the opened flag of its item, and runs
 * its timed highlight. SetItem stores the item, fills both icons, subscribes to the item's state
 * event and then draws; later changes come back through that event to UpdateState. The token and
 * the item reference belong together, so each path that lets go of the item unsubscribes before it
 * clears the reference.
 */
#include "meta/shop/shop_item_ui.hpp"

#include "engine/errors.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::Shop {

ENGINE_REGISTER(ShopItemUI, "Game.Scripts.Runtime.Shop.ShopItemUI", "Game.Scripts.Runtime",
                .Field("_closedItemState", &ShopItemUI::_closedItemState)
                .Field("_openedItemState", &ShopItemUI::_openedItemState)
                .Field("_highlightColors", &ShopItemUI::_highlightColors)
                .Field("_selectionImage", &ShopItemUI::_selectionImage)
                .Field("_defaultClosedIcon", &ShopItemUI::_defaultClosedIcon))

namespace {
void SetIcon(const UI::ShopVisualStates::ShopItemState& state, const Items::SDFSpriteReference& sprite) {
  if (auto* icon = state.Icon.Get()) icon->SetSDFSpriteReference(sprite);
}
void Show(const UI::ShopVisualStates::ShopItemState& state, bool shown) {
  if (auto* root = state.RootObject.Get()) root->SetActive(shown);
}
}  // namespace

void ShopItemUI::SetItem(Items::Item* item) {
  // Assigning over a shown item would lose its token and leave this cell listening to the former
  // item.
  if (CurrentItem()) RemoveItem();
  if (!item) {
    // The preview of an empty slot, or a record without an item: nothing to show.
    Show(_closedItemState, false);
    Show(_openedItemState, false);
    return;
  }
  currentItem_ = item;
  SetIcon(_openedItemState, item->GetIcon());
  const Items::SDFSpriteReference& closed = item->GetClosedIcon();
  // Both icons are filled up front, so a later state change only toggles the two roots. A closed
  // icon without a source sprite is replaced by the default one.
  SetIcon(_closedItemState, closed.SourceSprite() ? closed : _defaultClosedIcon);
  itemToken_ = item->PersistenStateChanged.Add(this, [this](Items::Item* changed, Items::ItemPersistentState before,
                                                           Items::ItemPersistentState after) {
    ItemStateChanged(changed, before, after);
  });
  UpdateState();
}

void ShopItemUI::RemoveItem() {
  if (!CurrentItem()) throw Engine::InvalidOperationError("ShopItemUI: there is no item to remove");
  // Unsubscribe reaches the event through currentItem_, so it must run before the reset.
  Unsubscribe();
  currentItem_.Reset();
}

void ShopItemUI::Unsubscribe() {
  if (Items::Item* item = currentItem_.Get()) item->PersistenStateChanged.Remove(itemToken_);
  itemToken_ = {};
}

void ShopItemUI::UpdateState() {
  const Items::Item* item = CurrentItem();
  if (!item) return;
  const bool opened = alwaysShowOpenedItem_ || Items::ItemExtensions::GetOpenedState(*item);
  Show(_closedItemState, !opened);
  Show(_openedItemState, opened);
}

void ShopItemUI::SetSelected(bool selected) {
  if (auto* image = _selectionImage.Get()) image->gameObject()->SetActive(selected);
}

bool ShopItemUI::IsSelected() const {
  const auto* image = _selectionImage.Get();
  return image && image->gameObject()->activeSelf();
}

void ShopItemUI::Highlight(float duration) {
  // Without this, the older routine would wake during the new highlight, turn its colour off and
  // clear its handle.
  CancelHighlight();
  if (!gameObject()->activeInHierarchy()) return;  // an inactive cell runs no routine
  highlightRoutine_ = StartCoroutine(HighlightRoutine(duration));
}

void ShopItemUI::CancelHighlight() {
  if (highlightRoutine_) StopCoroutine(highlightRoutine_);
  highlightRoutine_.Reset();
  _highlightColors.Apply(false);
}

Engine::Routine ShopItemUI::HighlightRoutine(float duration) {
  _highlightColors.Apply(true);
  co_await Engine::Seconds(duration);
  _highlightColors.Apply(false);
  highlightRoutine_.Reset();
}

void ShopItemUI::OnReleaseInPool() {
  // RemoveItem throws on an empty cell, hence the check.
  if (CurrentItem()) RemoveItem();
}

void ShopItemUI::OnDestroy() {
  Unsubscribe();
  currentItem_.Reset();
}

}  // namespace Game::Scripts::Runtime::Shop
