/*
 * Sets up both shop pages from the saves, lends them cells from two pools and keeps the large
 * preview on the equipped item. Awake builds the pools first, then collects the authored cells and
 * listens to the pages, and last binds each page to its inventory slot. A page becoming active and
 * a change in either slot both end in UpdatePreviewItem, which reads the slot of the active page.
 */
#include "meta/shop/shops_manager.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Shop {

ENGINE_REGISTER(ShopsManager, "Game.Scripts.Runtime.Shop.ShopsManager", "Game.Scripts.Runtime",
                .Field("_itemsSave", &ShopsManager::_itemsSave)
                .Field("_inventorySave", &ShopsManager::_inventorySave)
                .Field("_shopItemTemplate", &ShopsManager::_shopItemTemplate)
                .Field("_comingSoonItem", &ShopsManager::_comingSoonItem)
                .Field("_weaponsShop", &ShopsManager::_weaponsShop)
                .Field("_handsShop", &ShopsManager::_handsShop)
                .Field("_selectedItemPreview", &ShopsManager::_selectedItemPreview))

void ShopsManager::Awake() {
  // A missing template leaves the pool unset; the Get and Release methods below check for that, so
  // pages receive null instead of a cell.
  if (ShopItemUI* source = _shopItemTemplate.Get()) itemCellsPool_.emplace(source, nullptr);
  else Engine::Debug::LogError("ShopsManager: no item cell template; the pages show no items", this);
  if (ShopItemUI* source = _comingSoonItem.Get()) comingSoonCellsPool_.emplace(source, nullptr);
  else Engine::Debug::LogError("ShopsManager: no coming-soon cell template; the pages show no placeholders", this);
  for (ItemsShop* page : EnumerateShops()) {
    if (!page) continue;
    // Cells authored in a page are used before new ones are made.
    if (itemCellsPool_)
      for (ShopItemUI* cell : page->GetItemsUIPresets()) itemCellsPool_->Release(cell);
    page->ActiveStateChanged.Add(this, &ShopsManager::ItemsShopOnActiveStateChanged);
  }
  Items::InventorySave* inventory = _inventorySave.Get();
  if (!inventory || !_itemsSave) {
    Engine::Debug::LogError("ShopsManager: the items save or the inventory save is missing; the pages stay empty",
                            this);
    return;
  }
  const Items::EquippedItems& equipped = inventory->Equipped();
  if (ItemsShop* page = _weaponsShop.Get()) InitShop(*page, equipped.Weapon);
  if (ItemsShop* page = _handsShop.Get()) InitShop(*page, equipped.Hand);
}

void ShopsManager::InitShop(ItemsShop& page, const std::shared_ptr<Items::RuntimeItemBase>& slot) {
  const Items::ItemsSave* items = _itemsSave.Get();
  if (!slot || !items) return;
  // The slot's own item type picks the page's items, so the page and the slot passed in must
  // belong together.
  page.Init(this, items->QueryAllFiltered(slot->GetItemType()), slot);
  // Entry 0 is the weapons page, entry 1 the other one. The earlier subscription is dropped first,
  // so a second call with a new record leaves one listener, on the new record.
  SlotSubscription& subscription = slotSubscriptions_[&page == _weaponsShop.Get() ? 0 : 1];
  if (subscription.slot) subscription.slot->Changed.Remove(subscription.token);
  subscription.slot = slot;
  subscription.token = slot->Changed.Add(
      this, [this](Items::RuntimeItemBase* runtimeItem, Items::Item* previous, Items::Item* next) {
        EquippedItemOnChanged(runtimeItem, previous, next);
      });
}

void ShopsManager::OnDestroy() {
  // The slot records are shared and can outlive this screen, so handlers that capture it must be
  // removed here.
  for (SlotSubscription& subscription : slotSubscriptions_) {
    if (subscription.slot) subscription.slot->Changed.Remove(subscription.token);
    subscription = {};
  }
  // Released cells wait under the pools' shared parent, which outlives this screen.
  if (itemCellsPool_) itemCellsPool_->Clear();
  if (comingSoonCellsPool_) comingSoonCellsPool_->Clear();
}

ShopItemUI* ShopsManager::GetFreeItemUI() { return itemCellsPool_ ? itemCellsPool_->Get() : nullptr; }
ShopItemUI* ShopsManager::GetFreeComingSoonItemUI() {
  return comingSoonCellsPool_ ? comingSoonCellsPool_->Get() : nullptr;
}
void ShopsManager::ReleaseItemUI(ShopItemUI* cell) {
  if (itemCellsPool_ && cell) itemCellsPool_->Release(cell);
}
void ShopsManager::ReleaseComingSoonItemUI(ShopItemUI* cell) {
  if (comingSoonCellsPool_ && cell) comingSoonCellsPool_->Release(cell);
}

void ShopsManager::UpdatePreviewItem() {
  ItemsShop* page = activeShop_.Get();
  ShopItemUI* preview = _selectedItemPreview.Get();
  if (!page || !preview) return;
  Items::RuntimeItemBase* slot = page->EquippedItem();
  preview->SetItem(slot ? slot->GetItem() : nullptr);
}

void ShopsManager::ItemsShopOnActiveStateChanged(ItemsShop* page, bool isActive) {
  // A page going inactive leaves activeShop_ alone. On a tab switch the result is therefore the
  // same whether the old page closes before or after the new one opens.
  if (!isActive) return;
  activeShop_ = page;
  UpdatePreviewItem();
}

}  // namespace Game::Scripts::Runtime::Shop
