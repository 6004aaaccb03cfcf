#pragma once
// A button that adds a fixed amount of currency after a rewarded ad.

#include <string>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "engine/ui/particle_image.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/common/member_subscription.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime::Shop {

class AddCurrencyAdButton : public Engine::Component {
  ENGINE_OBJECT(AddCurrencyAdButton, Engine::Component)
 public:
  // The label's first parameter shows the amount.
  void UpdateAddValue();
  // Adds the amount to the currency, then plays the effect.
  void OnRewardedAdSuccess();

  // Without a rewarded-ad button on its object an error is logged.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { amountSubscription_.Unsubscribe(); }

  // Authored.
  std::string _adPlacement = "shop_add_currency";
  Tarnwick::MVVM::Runtime::ValueProvider<int> _addAmount{300};
  Tarnwick::MVVM::Runtime::Property<int> _currency;
  Engine::Ref<Platform::Localization::LocalizationParamsManager> _localizationParamsManager;
  Engine::Ref<Engine::UI::ParticleImage> _onClickFX;

 private:
  Engine::Ref<Integrations::RewardAdButton> rewardAdButton_;
  MemberSubscription amountSubscription_;
};

}  // namespace Game::Scripts::Runtime::Shop
