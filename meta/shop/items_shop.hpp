#pragma once
// One page of the shop screen: the items of one inventory slot in a grid of
// cells (at least nine, placeholders after the items), a click equips an
// opened item, and the opening roulette: every closed cell highlighted once
// in random order, faster and faster, then the last one opened and the
// price charged. The price of the next opening rises with every opened item.
//
// The shops manager initialises the page (Init) before it is first enabled.

#include <cstdint>
#include <memory>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/local_property.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/ui/particle_image.hpp"
#include "framework/core/optional.hpp"
#include "meta/items/runtime_item.hpp"
#include "meta/shop/shop_item_ui.hpp"
#include "meta/shop/shop_open_button.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::Shop {

class ShopsManager;

class ItemsShop : public Engine::Component {
  ENGINE_OBJECT(ItemsShop, Engine::Component)
 public:
  using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;
  // (page, isActive)
  using ActiveStateChangedCallback = Engine::Event<ItemsShop*, bool>;

  ItemsShop() = default;

  // Once, before the page is first enabled: the page's items (duplicates
  // dropped, order kept) and the slot it equips into.
  void Init(ShopsManager* manager, const std::vector<Items::Item*>& items,
            std::shared_ptr<Items::RuntimeItemBase> equippedItem);
  bool Initialized() const { return shopsManager_.IsSet(); }

  IShopItemOpenButton* ShopButton() const;
  Items::RuntimeItemBase* EquippedItem() const { return equippedItem_.get(); }
  Tarnwick::MVVM::Runtime::IReadOnlyProperty<bool>& IsOpeningItem() { return isOpeningItem_; }
  Tarnwick::MVVM::Runtime::IReadOnlyProperty<std::int32_t>& CurrentItemPrice() { return currentItemPrice_; }
  const std::vector<Engine::Ref<Items::Item>>& Items() const { return items_; }

  // The enabled cells under the items parent (those authored in the page).
  std::vector<ShopItemUI*> GetItemsUIPresets() const;
  // The shown cells whose item is closed, in grid order; none before the first rebuild.
  std::vector<ShopItemUI*> GetClosedItems() const;
  // Whether some item of the page is closed, shown or not.
  bool HasClosedItems() const;
  const std::vector<Engine::Ref<ShopItemUI>>& ItemCells() const { return itemCells_; }
  const std::vector<Engine::Ref<ShopItemUI>>& ComingSoonCells() const { return comingSoonCells_; }

  // Starts the roulette, which charges `currency` when it completes. Throws
  // InvalidOperationError while one runs (that one goes on).
  void BeginItemOpening(const Tarnwick::MVVM::Runtime::Property<int>& currency);
  // A random closed cell opened at once, for nothing.
  void OpenRandomItem();
  // Stops a running roulette: nothing opened, nothing charged.
  void CancelItemOpening();

  // _baseItemPrice + _itemsPriceStep x (opened items - 1).
  std::int32_t CalcualteCurrentItemPrice() const;
  void CalculateCurrentItemPrice() { currentItemPrice_.SetValue(CalcualteCurrentItemPrice()); }

  ActiveStateChangedCallback ActiveStateChanged;

  // A missing manager throws InvalidOperationError and the page stays empty.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<Engine::Transform> _itemsParent;
  Engine::Ref<Engine::Component> _shopButton;  // implements IShopItemOpenButton
  std::vector<Engine::Ref<Engine::SceneObject>> _additionalShopButtons;
  std::int32_t _baseItemPrice = 300;   // soft currency
  std::int32_t _itemsPriceStep = 100;  // soft currency per further opened item
  float _firstOpeningPause = 0.5f;     // seconds, the first highlight
  float _decreasePauseStep = 0.1f;     // seconds, the first shortening; halves every step
  Engine::Ref<Engine::UI::ParticleImage> _itemOpenFX;
  Tarnwick::Core::Runtime::Optional<Platform::Haptics::HapticPreset> _openingSelectionHaptic;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _openingSelectionSound;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _openingCompleteSelectionSound;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _equipItemSound;

 private:
  void UpdateItems();
  void ReleaseItems();
  void OpenItem(ShopItemUI* cell);
  void EndItemOpeningRoutine();
  Engine::Routine ItemOpeningRoutine();
  void EquippedItemOnChanged(Items::RuntimeItemBase*, Items::Item*, Items::Item*) { UpdateItems(); }
  void ItemOnPersistenStateChanged(Items::Item*, Items::ItemPersistentState, Items::ItemPersistentState) {
    CalculateCurrentItemPrice();
  }
  void ShopItemUIOnClicked(ShopItemUI* cell, Engine::UI::PointerEventData& eventData);
  void Unsubscribe();

  Engine::Ref<ShopsManager> shopsManager_;
  // Shared with the inventory's record, so a record made anew on a reload cannot leave it dangling.
  std::shared_ptr<Items::RuntimeItemBase> equippedItem_;
  Engine::EventToken equippedToken_;
  std::vector<Engine::Ref<Items::Item>> items_;
  std::vector<Engine::EventToken> itemTokens_;
  std::vector<Engine::Ref<ShopItemUI>> itemCells_;
  std::vector<Engine::Ref<ShopItemUI>> comingSoonCells_;
  Engine::Ref<ShopItemUI> selectedCell_;
  Engine::RoutineHandle openingRoutine_;
  Tarnwick::MVVM::Runtime::Property<int> openingCurrency_;
  std::vector<Engine::Ref<ShopItemUI>> rouletteCells_;
  Tarnwick::MVVM::Runtime::LocalProperty<bool> isOpeningItem_{false};
  Tarnwick::MVVM::Runtime::LocalProperty<std::int32_t> currentItemPrice_{0};
};

}  // namespace Game::Scripts::Runtime::Shop
