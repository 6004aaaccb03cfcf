/*
 * Shows the badge when a page's open button reports that a purchase is possible. While enabled it
 * listens to each button's currency and to the static item state event, and every signal
 * recomputes the whole answer over both pages.
 */
#include "meta/shop/shop_notifier.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Shop {

ENGINE_REGISTER(ShopNotifier, "Game.Scripts.Runtime.Shop.ShopNotifier", "Game.Scripts.Runtime",
                .Field("_shopsManagerRef", &ShopNotifier::_shopsManagerRef))

void ShopNotifier::Awake() {
  switch_ = GetComponent<UI::CanvasGroupSwitch>();
  if (!switch_) Engine::Debug::LogError("ShopNotifier: no canvas group switch on its object; the badge stays as it is", this);
}

void ShopNotifier::OnEnable() {
  ShopsManager* manager = _shopsManagerRef.Reference();
  // Without a manager the flag stays false, so the next enable tries again and OnDisable has
  // nothing to undo.
  if (!manager || isSubscribed) return;
  isSubscribed = true;
  const auto shops = manager->EnumerateShops();
  // The page index is also the subscription index: both arrays hold two entries and must grow
  // together.
  for (std::size_t i = 0; i < shops.size(); ++i)
    if (const IShopItemOpenButton* button = shops[i] ? shops[i]->ShopButton() : nullptr)
      currencySubscriptions_[i].Subscribe(button->Currency(), this, [this] { UpdateState(); });
  itemsToken_ = Items::Item::sPersistenStateChanged().Add(
      this, [this](Items::Item* item, Items::ItemPersistentState before, Items::ItemPersistentState after) {
        ItemOnsPersistenStateChanged(item, before, after);
      });
  // Changes made while the badge was disabled were not heard, so the state is computed afresh.
  UpdateState();
}

void ShopNotifier::OnDisable() {
  if (!isSubscribed) return;
  isSubscribed = false;
  for (MemberSubscription& subscription : currencySubscriptions_) subscription.Unsubscribe();
  Items::Item::sPersistenStateChanged().Remove(itemsToken_);
  itemsToken_ = {};
}

void ShopNotifier::UpdateState() {
  bool any = false;
  if (ShopsManager* manager = _shopsManagerRef.Reference())
    for (ItemsShop* page : manager->EnumerateShops())
      if (const IShopItemOpenButton* button = page ? page->ShopButton() : nullptr; button && button->IsCanPurchase())
        any = true;
  if (UI::CanvasGroupSwitch* badge = switch_.Get()) badge->SetActive(any);
}

}  // namespace Game::Scripts::Runtime::Shop
