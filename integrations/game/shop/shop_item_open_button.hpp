#pragma once
// A shop page's button that opens a random closed item: for soft currency
// through the page's roulette, or after a rewarded ad at once and for free.
// It hides itself once nothing is left to open; the page shows it again
// when the page is next enabled.

#include <cstdint>
#include <string>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/shop/items_shop.hpp"

namespace Game::Scripts::Runtime::Shop {

class ShopItemOpenButton : public Engine::Component, public IShopItemOpenButton {
  ENGINE_OBJECT(ShopItemOpenButton, Engine::Component)
 public:
  enum class PurchaseType : std::int32_t { Currency = 0, RewardedVideo = 1 };

  bool IsCanPurchase() const override;
  const Tarnwick::MVVM::Runtime::Property<int>& Currency() const override { return _currency; }
  bool HasAnyClosedItems() const;
  void SetInteractableState(bool interactable);
  void UpdateState();
  // The page's roulette, paid from the currency when it completes.
  void BeginOpening();
  ItemsShop* Page() const { return page_.Get(); }

  // Finds the button, the canvas group and the page above; a missing one
  // throws InvalidOperationError.
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Authored.
  PurchaseType _purchaseType = PurchaseType::Currency;
  Tarnwick::MVVM::Runtime::Property<int> _currency;
  float _inactiveAlpha = 0.5f;
  Engine::Ref<Engine::UI::Text> _price;
  Engine::Ref<Integrations::RewardAdButton> _rewardAdButton;
  std::string _adPlacement = "shop_open_item";

 private:
  void Unsubscribe();
  Engine::Routine OpenAfterFrame();

  Engine::Ref<Engine::UI::Button> button_;
  Engine::Ref<Engine::UI::CanvasGroup> canvasGroup_;
  Engine::Ref<ItemsShop> page_;
  Engine::EventToken clickToken_;
  Engine::EventToken openingToken_;
  Engine::EventToken priceToken_;
  MemberSubscription currencySubscription_;
};

ENGINE_ENUM_TYPE(ShopItemOpenButton::PurchaseType)

}  // namespace Game::Scripts::Runtime::Shop
