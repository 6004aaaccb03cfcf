#pragma once
// The shop badge: shown while some page's main open button could start a
// paid opening, hidden otherwise.

#include <array>

#include "binding/ui/component_reference.hpp"
#include "engine/component.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/shop/shops_manager.hpp"
#include "meta/ui/no_thanks_button.hpp"

namespace Game::Scripts::Runtime::Shop {

class ShopNotifier : public Engine::Component {
  ENGINE_OBJECT(ShopNotifier, Engine::Component)
 public:
  void UpdateState();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Tarnwick::MVVM::Runtime::ComponentReference<ShopsManager> _shopsManagerRef;

 private:
  void ItemOnsPersistenStateChanged(Items::Item*, Items::ItemPersistentState, Items::ItemPersistentState) {
    UpdateState();
  }

  Engine::Ref<UI::CanvasGroupSwitch> switch_;
  bool isSubscribed = false;
  std::array<MemberSubscription, 2> currencySubscriptions_;
  Engine::EventToken itemsToken_;
};

}  // namespace Game::Scripts::Runtime::Shop
