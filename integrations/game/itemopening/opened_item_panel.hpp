#pragma once
// The panel that offers the item the level progress opened: free for a
// number of claims (the remote rule), otherwise for a rewarded ad. A claim
// makes the item the player's and equips it in its slot. An opened record
// without an item shows an empty cell, and a claim then only closes the panel.

#include <string>

#include "binding/components/menu.hpp"
#include "binding/models/member_reference.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/itemopening/adaptable_items_opening_save.hpp"
#include "meta/itemopening/item_opening_params.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/shop/shop_item_ui.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

class OpenedItemPanel final : public Engine::Component {
  ENGINE_OBJECT(OpenedItemPanel, Engine::Component)
 public:
  static constexpr const char* kPlacement = "opened_item_claim";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The claim, run by the button after a free claim or a watched ad.
  void OnItemOpened();
  void UpdateABTestParams();
  const ItemOpeningValues& openingParams() const { return openingParams_; }

  // Authored.
  Engine::Ref<Shop::ShopItemUI> _shopItemUI;
  Engine::Ref<AdaptableItemsOpeningSave> _save;
  Engine::Ref<Integrations::RewardAdButton> _itemOpenButton;
  Engine::Ref<Items::InventorySave> _inventorySave;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _ownerMenu;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

 private:
  void RawParamsOnValueChanged();

  ItemOpeningValues openingParams_;
  bool subscribed_ = false;
};

}  // namespace Game::Scripts::Runtime::ItemOpening
