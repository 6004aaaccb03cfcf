#pragma once
// The shop screen: the weapons and hands pages, the two cell pools both
// pages draw from, and a large preview of the equipped item of the page
// shown last. It initialises both pages when it wakes, so the content must
// wake it before the tab strip shows a page (an earlier object, or an
// earlier component of the same object).

#include <array>
#include <memory>
#include <optional>

#include "engine/component.hpp"
#include "framework/pooling/component_pool.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/shop/items_shop.hpp"

namespace Game::Scripts::Runtime::Shop {

class ShopsManager : public Engine::Component {
  ENGINE_OBJECT(ShopsManager, Engine::Component)
 public:
  ShopsManager() = default;

  // The weapons page, then the hands page (none where unset).
  std::array<ItemsShop*, 2> EnumerateShops() const { return {_weaponsShop.Get(), _handsShop.Get()}; }
  // A cell from the pool; none without a template.
  ShopItemUI* GetFreeItemUI();
  ShopItemUI* GetFreeComingSoonItemUI();
  // Back into the pool it came from.
  void ReleaseItemUI(ShopItemUI* cell);
  void ReleaseComingSoonItemUI(ShopItemUI* cell);
  void InitShop(ItemsShop& page, const std::shared_ptr<Items::RuntimeItemBase>& slot);
  void UpdatePreviewItem();
  ItemsShop* ActiveShop() const { return activeShop_.Get(); }

  // Missing saves or templates are logged; what can be set up still is.
  void Awake() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<Items::ItemsSave> _itemsSave;
  Engine::Ref<Items::InventorySave> _inventorySave;
  Engine::Ref<ShopItemUI> _shopItemTemplate;
  Engine::Ref<ShopItemUI> _comingSoonItem;
  Engine::Ref<ItemsShop> _weaponsShop;
  Engine::Ref<ItemsShop> _handsShop;
  Engine::Ref<ShopItemUI> _selectedItemPreview;

 private:
  void EquippedItemOnChanged(Items::RuntimeItemBase*, Items::Item*, Items::Item*) { UpdatePreviewItem(); }
  void ItemsShopOnActiveStateChanged(ItemsShop* page, bool isActive);

  using Pool = Tarnwick::Pooling::Runtime::ComponentPool<ShopItemUI>;
  std::optional<Pool> itemCellsPool_;
  std::optional<Pool> comingSoonCellsPool_;
  Engine::Ref<ItemsShop> activeShop_;
  struct SlotSubscription {
    std::shared_ptr<Items::RuntimeItemBase> slot;
    Engine::EventToken token;
  };
  std::array<SlotSubscription, 2> slotSubscriptions_;
};

}  // namespace Game::Scripts::Runtime::Shop
