#pragma once
// One cell of a shop page: an item shown closed or opened, a mark on the
// equipped one, a highlight the opening roulette flashes, and its clicks.
// Cells are pooled by the shops manager; the same class is the page's
// coming-soon placeholder and the large preview of the equipped item.

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_events.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"
#include "meta/items/item.hpp"
#include "meta/ui/shop_visual_states.hpp"

namespace Game::Scripts::Runtime::Shop {

class ShopItemUI : public Tarnwick::Pooling::Runtime::PoolElementBehaviour, public Engine::UI::IPointerClickHandler {
  ENGINE_OBJECT(ShopItemUI, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  // (cell, pointer data)
  using ShopItemUIPointerCallback = Engine::Event<ShopItemUI*, Engine::UI::PointerEventData&>;

  Items::Item* CurrentItem() const { return currentItem_.Get(); }
  bool AlwaysShowOpenedItem() const { return alwaysShowOpenedItem_; }
  void SetAlwaysShowOpenedItem(bool value) {
    alwaysShowOpenedItem_ = value;
    UpdateState();
  }

  // Shows the item (the one shown before is removed first) and follows its
  // opened flag. None shows a neutral cell: neither state, no item.
  void SetItem(Items::Item* item);
  // Throws InvalidOperationError when no item is shown.
  void RemoveItem();
  // The state object of the item's opened flag (or AlwaysShowOpenedItem) shown, the other hidden.
  void UpdateState();

  void Select() { SetSelected(true); }
  void Deselect() { SetSelected(false); }
  bool IsSelected() const;

  // The highlight colour for `duration` seconds of game time; a running one
  // is cancelled first.
  void Highlight(float duration);
  void CancelHighlight();
  bool IsHighlighted() const { return highlightRoutine_.IsRunning(); }

  ShopItemUIPointerCallback Clicked;

  void OnPointerClick(Engine::UI::PointerEventData& eventData) override { Clicked.Raise(this, eventData); }
  void OnReleaseInPool() override;
  void OnEnable() override { CancelHighlight(); }
  void OnDisable() override { CancelHighlight(); }
  void OnDestroy() override;

  // Authored.
  UI::ShopVisualStates::ShopItemState _closedItemState;
  UI::ShopVisualStates::ShopItemState _openedItemState;
  UI::ShopVisualStates::TabColors _highlightColors;
  Engine::Ref<Engine::UI::Image> _selectionImage;
  Items::SDFSpriteReference _defaultClosedIcon;

 private:
  void SetSelected(bool selected);
  void ItemStateChanged(Items::Item*, Items::ItemPersistentState, Items::ItemPersistentState) { UpdateState(); }
  void Unsubscribe();
  Engine::Routine HighlightRoutine(float duration);

  Engine::Ref<Items::Item> currentItem_;
  Engine::EventToken itemToken_;
  bool alwaysShowOpenedItem_ = false;
  Engine::RoutineHandle highlightRoutine_;
};

}  // namespace Game::Scripts::Runtime::Shop
