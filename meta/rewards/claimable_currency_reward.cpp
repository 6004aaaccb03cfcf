/*
 * Turns a base amount and a growth factor into the number shown on the reward and the amount added
 * to the currency's balance. Display and claim share one corrected value, so a claim is worth the
 * rounded amount times the multiplier. The component holds the factor and passes it to its
 * container for both uses. The balance changes inside the claim call itself, while the caller
 * hears of it a frame later.
 */
#include "meta/rewards/claimable_currency_reward.hpp"

#include <cmath>
#include <limits>

#include "binding/ui/big_numbers_formatter.hpp"
#include "engine/log.hpp"
#include "meta/common/saturated_int.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/core/delayed_call.hpp"

namespace Game::Scripts::Runtime::Rewards {

ENGINE_REGISTER(CurrencyRewardContainer, "Game.Scripts.Runtime.Rewards.CurrencyRewardContainer",
                "Game.Scripts.Runtime",
                .Field("currency", &CurrencyRewardContainer::currency)
                .Field("_attractorTarget", &CurrencyRewardContainer::_attractorTarget)
                .Field("rewardAmount", &CurrencyRewardContainer::rewardAmount)
                .Field("rewardText", &CurrencyRewardContainer::rewardText)
                .Field("prefix", &CurrencyRewardContainer::prefix))
ENGINE_REGISTER(ClaimableCurrencyReward, "Game.Scripts.Runtime.Rewards.ClaimableCurrencyReward",
                "Game.Scripts.Runtime",
                .Field("_isAlternativeModifier", &ClaimableCurrencyReward::_isAlternativeModifier)
                .Field("_rewardContainer", &ClaimableCurrencyReward::_rewardContainer))

namespace {
const Tarnwick::MVVM::Runtime::BigNumbersFormatter& Formatter() {
  static const Tarnwick::MVVM::Runtime::BigNumbersFormatter formatter;
  return formatter;
}
}  // namespace

// Each step lands in a float before the next one. 0.1f is slightly above 0.1, so in double
// precision 10 with 0.1f would come to a little over 11 and the ceiling would make it 12.
float CurrencyRewardContainer::GetCorrectedValue(std::int32_t amount, float correction) {
  const float base = static_cast<float>(amount);
  const float product = base * correction;
  const float sum = product + base;
  return std::ceil(sum);
}

// Rounding happens twice, first on the corrected amount and then on the product. For 25 with
// correction 0.5 and multiplier 2, 37.5 becomes 38 and the claim is 76; rounding only at the end
// would give 75.
std::int32_t CurrencyRewardContainer::GetClaimedValue(std::int32_t amount, float correction, float multiply) {
  const float corrected = GetCorrectedValue(amount, correction);
  const float product = corrected * multiply;
  return SaturatedInt(std::ceil(product));
}

void CurrencyRewardContainer::UpdateUI(float correction) const {
  Engine::UI::Text* text = rewardText.Get();
  if (!text) return;
  text->SetText(prefix.Value + Formatter().Format(GetCorrectedValue(correction), 1));
}

bool CurrencyRewardContainer::Claim(float correction, float multiply, const Engine::Object* context) const {
  Economy::CurrencyDefinition* definition = currency.Get();
  if (!definition || !definition->CurrencyProperty().HasReference()) {
    Engine::Debug::LogError("CurrencyRewardContainer: no currency to grant the reward in", context);
    return false;
  }
  Tarnwick::MVVM::Runtime::Property<int>& balance = definition->CurrencyProperty();
  // A plain int sum past 2147483647 would be undefined behaviour, hence the saturating addition.
  balance.SetValue(SaturatedAdd(balance.Value(), GetClaimedValue(rewardAmount, correction, multiply)));
  definition->TryPlayClaimAudio();
  std::optional<Engine::Vector3> position;
  if (const Engine::Transform* target = _attractorTarget.Get()) position = target->position();
  definition->TryPlayAttractor(definition->GetVirtualParent(), position, Engine::Vector3(1.f),
                               Engine::UI::ParticleTimeScale::Normal);
  return true;
}

void ClaimableCurrencyReward::SetCorrectionFactor(float value) {
  // The factor starts at 0, so setting 0 on a fresh reward draws nothing; the first text then has
  // to come from UpdateUI.
  if (value == _correctionFactor) return;
  _correctionFactor = value;
  UpdateUI();
}

// The result of Claim is not passed on. Without a currency nothing is granted, yet the report is
// still queued, because a slot counting reports through SharedCompletion would otherwise keep
// waiting.
void ClaimableCurrencyReward::ClaimReward(float multiply, std::function<void()> claimed) {
  _rewardContainer.Claim(_correctionFactor, multiply, this);
  auto report = [claimed = std::move(claimed)] {
    if (claimed) claimed();
  };
  // A hidden reward cannot host a wait; its claim is still reported.
  if (isActiveAndEnabled()) Tarnwick::Core::Runtime::CoroutineExt::WaitForFrame(*this, std::move(report));
  else Tarnwick::Common::Runtime::DelayedCall::WaitForFrame(std::move(report));
}

}  // namespace Game::Scripts::Runtime::Rewards
