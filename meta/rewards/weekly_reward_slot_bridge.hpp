#pragma once
// The day captions of the weekly bonus: BonusLocalizedText puts one value
// into a named parameter of a localised text; WeeklyRewardSlotBridge writes
// a slot's day number through it.

#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "meta/rewards/claimable_reward_slot.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime::Rewards {

class BonusLocalizedText : public Engine::Component {
  ENGINE_OBJECT(BonusLocalizedText, Engine::Component)
 public:
  BonusLocalizedText() = default;

  // Sets the parameter and re-localises the text.
  void Set(std::string_view value);

  // Authored.
  Engine::Ref<Platform::Localization::LocalizationParamsManager> _localizationParamsManager;
  std::string _paramName;
};

class WeeklyRewardSlotBridge : public Engine::Component {
  ENGINE_OBJECT(WeeklyRewardSlotBridge, Engine::Component)
 public:
  WeeklyRewardSlotBridge() = default;

  // The slot on this object; none when there is none.
  Rewards::ClaimableRewardSlot* ClaimableRewardSlot() const { return _slot.Get(); }
  void UpdateDay(int day);

  void Awake() override;

  // Authored.
  Engine::Ref<BonusLocalizedText> _dayLocalizedText;

 private:
  Engine::Ref<Rewards::ClaimableRewardSlot> _slot;
};

}  // namespace Game::Scripts::Runtime::Rewards
