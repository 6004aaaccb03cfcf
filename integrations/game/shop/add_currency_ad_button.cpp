/*
 * Adds currency to a balance after a rewarded ad succeeds and keeps the amount shown in a label.
 * Awake hands the ad button a callback; when it fires, the balance is raised and the effect plays.
 * Independently, OnEnable writes the amount into the label and, if the amount comes from a
 * property, follows its changes until OnDisable.
 */
#include "integrations/game/shop/add_currency_ad_button.hpp"

#include <cstdint>
#include <string>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Shop {

ENGINE_REGISTER(AddCurrencyAdButton, "Game.Scripts.Runtime.Shop.AddCurrencyAdButton", "Game.Scripts.Runtime",
                .Field("_adPlacement", &AddCurrencyAdButton::_adPlacement)
                .Field("_addAmount", &AddCurrencyAdButton::_addAmount)
                .Field("_currency", &AddCurrencyAdButton::_currency)
                .Field("_localizationParamsManager", &AddCurrencyAdButton::_localizationParamsManager)
                .Field("_onClickFX", &AddCurrencyAdButton::_onClickFX))

void AddCurrencyAdButton::Awake() {
  rewardAdButton_ = GetComponent<Integrations::RewardAdButton>();
  Integrations::RewardAdButton* ad = rewardAdButton_.Get();
  if (!ad) {
    Engine::Debug::LogError("AddCurrencyAdButton: no rewarded-ad button on its object", this);
    return;
  }
  Engine::Ref<AddCurrencyAdButton> self(this);
  // The callback holds an Engine::Ref and looks the component up again when it runs, so a reward
  // that arrives after it is gone does nothing.
  ad->SetRewardAdCallback(_adPlacement, [self] {
    if (AddCurrencyAdButton* button = self.Get()) button->OnRewardedAdSuccess();
  });
}

void AddCurrencyAdButton::OnEnable() {
  UpdateAddValue();
  if (_addAmount.InPropertyMode())
    if (auto property = _addAmount.Property()) amountSubscription_.Subscribe(*property, this, [this] { UpdateAddValue(); });
}

void AddCurrencyAdButton::UpdateAddValue() {
  Platform::Localization::LocalizationParamsManager* params = _localizationParamsManager.Get();
  // An amount of 300 is shown as "+300"; a label without parameters is left as it is.
  if (!params || params->parameters.empty()) return;
  params->SetParameterValue(params->parameters.front().name, "+" + std::to_string(_addAmount.Value()));
}

void AddCurrencyAdButton::OnRewardedAdSuccess() {
  if (_currency.HasReference()) {
    // Saturates rather than wrapping into a negative balance.
    const std::int64_t sum = std::int64_t{_currency.Value()} + _addAmount.Value();
    // 2147483500 + 300 gives 2147483800 in 64 bits, above INT32_MAX, so 2147483647 is stored.
    _currency.SetValue(sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum));
  }
  if (Engine::UI::ParticleImage* fx = _onClickFX.Get()) fx->Play();
}

}  // namespace Game::Scripts::Runtime::Shop
