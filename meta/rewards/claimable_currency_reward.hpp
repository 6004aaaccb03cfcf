#pragma once
// A reward of one soft currency: a base amount corrected by a growth factor,
// shown with the big-number formatter and multiplied on claim. All reward
// arithmetic stays in single precision (10 x 0.1f + 10 is 11, and so stays
// 11 after the ceiling).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/optional.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/rewards/claimable_reward.hpp"

namespace Game::Scripts::Runtime::Rewards {

// What a currency reward grants and where it shows it.
struct CurrencyRewardContainer {
  ENGINE_TYPE(CurrencyRewardContainer)
 public:
  // ceil(amount x correction + amount), in single precision.
  static float GetCorrectedValue(std::int32_t amount, float correction);
  // ceil(corrected x multiply), saturated to the 32-bit range.
  static std::int32_t GetClaimedValue(std::int32_t amount, float correction, float multiply);

  float GetCorrectedValue(float correction) const { return GetCorrectedValue(rewardAmount, correction); }
  // The prefix's text, then the corrected amount with at most one decimal.
  void UpdateUI(float correction) const;
  // Adds the claimed amount to the currency, raises its claim sound and
  // plays its attractor effect. False (logged) without a currency.
  bool Claim(float correction, float multiply, const Engine::Object* context) const;

  Engine::Ref<Economy::CurrencyDefinition> currency;
  Engine::Ref<Engine::Transform> _attractorTarget;
  std::int32_t rewardAmount = 0;
  Engine::Ref<Engine::UI::Text> rewardText;
  // Its text is used whether or not it is switched on.
  Tarnwick::Core::Runtime::Optional<std::string> prefix;
};

class ClaimableCurrencyReward : public Engine::Component, public IClaimableReward {
  ENGINE_OBJECT(ClaimableCurrencyReward, Engine::Component)
 public:
  ClaimableCurrencyReward() = default;

  bool IsAlternativeModifier() const override { return _isAlternativeModifier; }
  bool IsCanMultiply() const override { return true; }
  float CorrectionFactor() const override { return _correctionFactor; }
  void SetCorrectionFactor(float value) override;
  void SetCorrectionFactorWithoutNotify(float value) override { _correctionFactor = value; }
  void UpdateUI() override { _rewardContainer.UpdateUI(_correctionFactor); }
  // `claimed` runs one frame later (on this reward while it stays active).
  void ClaimReward(float multiply, std::function<void()> claimed) override;

  // Authored.
  bool _isAlternativeModifier = false;
  CurrencyRewardContainer _rewardContainer;

 private:
  float _correctionFactor = 0.f;
};

}  // namespace Game::Scripts::Runtime::Rewards
