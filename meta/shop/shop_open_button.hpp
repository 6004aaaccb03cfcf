#pragma once
// What a shop page and the shop badge need of a page's open button. The
// button itself shows rewarded ads, so it lives with the integrations
// (integrations/game/shop/); the page reaches it through this.

#include "binding/models/member_reference.hpp"

namespace Game::Scripts::Runtime::Shop {

class IShopItemOpenButton {
 public:
  virtual ~IShopItemOpenButton() = default;
  // A closed item is left and the currency covers the page's price.
  virtual bool IsCanPurchase() const = 0;
  // The soft currency the button pays with.
  virtual const Tarnwick::MVVM::Runtime::Property<int>& Currency() const = 0;
};

}  // namespace Game::Scripts::Runtime::Shop
