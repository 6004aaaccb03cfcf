/*
 * Offers the opening of a shop item and keeps the button's look in step with what can be opened.
 * Awake finds the objects the rest relies on, Start wires the one trigger that fits the purchase
 * type, and OnEnable listens to the page and, for currency, to the price and the balance. Those
 * events all lead to UpdateState, which works out visibility, alpha and price afresh from the
 * current values.
 */
#include "integrations/game/shop/shop_item_open_button.hpp"

#include <exception>
#include <string>

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Shop {

ENGINE_REGISTER_ENUM(ShopItemOpenButton::PurchaseType, "Game.Scripts.Runtime.Shop.ShopItemOpenButton+PurchaseType",
                     "Game.Scripts.Runtime", {"Currency", 0}, {"RewardedVideo", 1})
ENGINE_REGISTER(ShopItemOpenButton, "Game.Scripts.Runtime.Shop.ShopItemOpenButton", "Game.Scripts.Runtime",
                .Field("_purchaseType", &ShopItemOpenButton::_purchaseType)
                .Field("_currency", &ShopItemOpenButton::_currency)
                .Field("_inactiveAlpha", &ShopItemOpenButton::_inactiveAlpha)
                .Field("_price", &ShopItemOpenButton::_price)
                .Field("_rewardAdButton", &ShopItemOpenButton::_rewardAdButton)
                .Field("_adPlacement", &ShopItemOpenButton::_adPlacement))

void ShopItemOpenButton::Awake() {
  button_ = GetComponent<Engine::UI::Button>();
  canvasGroup_ = GetComponent<Engine::UI::CanvasGroup>();
  page_ = GetComponentInParent<ItemsShop>(true);
  if (!button_ || !canvasGroup_ || !page_)
    throw Engine::InvalidOperationError("ShopItemOpenButton " + gameObject()->name() +
                                        ": needs a button and a canvas group on its object and a shop page above it");
}

void ShopItemOpenButton::Start() {
  // The two triggers exclude each other: a currency button adds its click handler and returns
  // before the ad part is reached.
  if (_purchaseType == PurchaseType::Currency) {
    if (Engine::UI::Button* button = button_.Get()) clickToken_ = button->onClick.Add(this, [this] { BeginOpening(); });
    return;
  }
  Integrations::RewardAdButton* ad = _rewardAdButton.Get();
  if (!ad) return;
  Engine::Ref<ShopItemOpenButton> self(this);
  ad->SetRewardAdCallback(_adPlacement, [self] {
    // A reward that arrives while this component is gone or disabled starts no opening.
    if (ShopItemOpenButton* button = self.Get(); button && button->isActiveAndEnabled())
      button->StartCoroutine(button->OpenAfterFrame());
  });
}

Engine::Routine ShopItemOpenButton::OpenAfterFrame() {
  co_await Engine::NextFrame{};
  // The page is looked up after the wait, not before it, because it may have gone during that
  // frame.
  if (ItemsShop* page = page_.Get()) page->OpenRandomItem();
  UpdateState();
}

void ShopItemOpenButton::BeginOpening() {
  ItemsShop* page = page_.Get();
  if (!page) return;
  // A refused opening (one already runs) ends this click, not the game.
  try {
    page->BeginItemOpening(_currency);
  } catch (const std::exception& error) {
    Engine::Debug::LogException(error, this);
  }
}

void ShopItemOpenButton::OnEnable() {
  ItemsShop* page = page_.Get();
  if (!page) return;
  // A rewarded opening has no price to show and no balance to compare, so it listens to the
  // opening state alone.
  if (_purchaseType == PurchaseType::Currency) {
    priceToken_ = page->CurrentItemPrice().VoidValueChanged().Add(this, [this] { UpdateState(); });
    currencySubscription_.Subscribe(_currency, this, [this] { UpdateState(); });
  }
  openingToken_ = page->IsOpeningItem().VoidValueChanged().Add(this, [this] { UpdateState(); });
  UpdateState();
}

void ShopItemOpenButton::OnDisable() { Unsubscribe(); }

void ShopItemOpenButton::OnDestroy() {
  Unsubscribe();
  // The click handler was added once in Start and stays through disabling, so it comes off here
  // and not in Unsubscribe.
  if (Engine::UI::Button* button = button_.Get()) button->onClick.Remove(clickToken_);
}

void ShopItemOpenButton::Unsubscribe() {
  if (ItemsShop* page = page_.Get()) {
    page->CurrentItemPrice().VoidValueChanged().Remove(priceToken_);
    page->IsOpeningItem().VoidValueChanged().Remove(openingToken_);
  }
  // Cleared even when the page is gone. OnDisable and OnDestroy both come through here, and a
  // second call then passes empty tokens, not stale ones.
  priceToken_ = {};
  openingToken_ = {};
  currencySubscription_.Unsubscribe();
}

bool ShopItemOpenButton::HasAnyClosedItems() const {
  const ItemsShop* page = page_.Get();
  return page && page->HasClosedItems();
}

bool ShopItemOpenButton::IsCanPurchase() const {
  ItemsShop* page = page_.Get();
  // An unbound currency refuses the purchase before Value() is read. A balance equal to the price
  // is enough: 100 against 100 passes, 99 does not.
  if (!page || !HasAnyClosedItems() || !_currency.HasReference()) return false;
  return _currency.Value() >= page->CurrentItemPrice().GetValue();
}

void ShopItemOpenButton::SetInteractableState(bool interactable) {
  if (Engine::UI::CanvasGroup* group = canvasGroup_.Get()) {
    group->interactable = interactable;
    group->alpha = interactable ? 1.f : _inactiveAlpha;
  }
}

void ShopItemOpenButton::UpdateState() {
  ItemsShop* page = page_.Get();
  if (!page) return;
  const bool any = HasAnyClosedItems();
  // Visibility is settled first; with nothing left to open, the price and alpha are not worked
  // out.
  gameObject()->SetActive(any);
  if (!any) return;
  const bool opening = page->IsOpeningItem().GetValue();
  if (_purchaseType == PurchaseType::Currency) {
    // A running opening locks the button even when the balance would cover another item.
    SetInteractableState(IsCanPurchase() && !opening);
    if (Engine::UI::Text* text = _price.Get()) text->SetText(std::to_string(page->CurrentItemPrice().GetValue()));
  } else {
    SetInteractableState(!opening);
  }
}

}  // namespace Game::Scripts::Runtime::Shop
