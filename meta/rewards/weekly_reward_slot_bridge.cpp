/*
 * Passes a day number to a localised caption: UpdateDay formats it as plain digits and
 * BonusLocalizedText::Set writes it into the authored parameter. The bridge also looks up the
 * reward slot on its own object.
 */
#include "meta/rewards/weekly_reward_slot_bridge.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Rewards {

ENGINE_REGISTER(BonusLocalizedText, "Game.Scripts.Runtime.Rewards.BonusLocalizedText", "Game.Scripts.Runtime",
                .Field("_localizationParamsManager", &BonusLocalizedText::_localizationParamsManager)
                .Field("_paramName", &BonusLocalizedText::_paramName))
ENGINE_REGISTER(WeeklyRewardSlotBridge, "Game.Scripts.Runtime.Rewards.WeeklyRewardSlotBridge", "Game.Scripts.Runtime",
                .Field("_dayLocalizedText", &WeeklyRewardSlotBridge::_dayLocalizedText))

void BonusLocalizedText::Set(std::string_view value) {
  Platform::Localization::LocalizationParamsManager* manager = _localizationParamsManager.Get();
  if (!manager) {
    Engine::Debug::LogError("BonusLocalizedText: no localisation parameters; the value is not shown", this);
    return;
  }
  manager->SetParameterValue(_paramName, value, true);
}

// Looked up once, so ClaimableRewardSlot() gives none until Awake has run.
void WeeklyRewardSlotBridge::Awake() { _slot = GetComponent<Rewards::ClaimableRewardSlot>(); }

void WeeklyRewardSlotBridge::UpdateDay(int day) {
  // A missing caption is skipped silently, whereas a caption without its manager logs an error in
  // Set.
  if (BonusLocalizedText* text = _dayLocalizedText.Get()) text->Set(fmt::format("{}", day));
}

}  // namespace Game::Scripts::Runtime::Rewards
