/*
 * Drives one slot of a reward screen: its status animations and the claim of the rewards found
 * beneath it. Status changes pass through SetStatus, which remembers the last one and ignores
 * repeats until the slot is disabled. A claim hands one shared completion to the live rewards;
 * when the last has reported, the slot turns Claimed with its animation and then tells the caller.
 */
#include "meta/rewards/claimable_reward_slot.hpp"

#include <string>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "framework/core/delayed_call.hpp"

namespace Game::Scripts::Runtime::Rewards {

using Tarnwick::Tweening::Runtime::ITweenHandleBase;
using Tarnwick::Tweening::Runtime::TweeningExtentions;
using Tarnwick::Tweening::Runtime::TweenRunnerBase;

// Each effector is a separate bit, so one _usedEffectors value can combine several: 18 is
// SelectedStatus with ClaimedPlaceholder.
ENGINE_REGISTER_ENUM(ClaimableRewardSlot::Effectors, "Game.Scripts.Runtime.Rewards.ClaimableRewardSlot+Effectors",
                     "Game.Scripts.Runtime", {"None", 0}, {"SelectedStatus", 2}, {"ClaimStatus", 4},
                     {"ClosedStatus", 8}, {"ClaimedPlaceholder", 16})
ENGINE_REGISTER_ENUM(ClaimableRewardSlot::Status, "Game.Scripts.Runtime.Rewards.ClaimableRewardSlot+Status",
                     "Game.Scripts.Runtime", {"NotSelected", 0}, {"Selected", 1}, {"Claimed", 2})
ENGINE_REGISTER(ClaimableRewardSlot, "Game.Scripts.Runtime.Rewards.ClaimableRewardSlot", "Game.Scripts.Runtime",
                .Field("_usedEffectors", &ClaimableRewardSlot::_usedEffectors)
                .Field("_selectedStatus", &ClaimableRewardSlot::_selectedStatus)
                .Field("_claimedStatus", &ClaimableRewardSlot::_claimedStatus)
                .Field("_closedStatus", &ClaimableRewardSlot::_closedStatus)
                .Field("_enablePlaceholder", &ClaimableRewardSlot::_enablePlaceholder)
                .Field("_disablePlaceholder", &ClaimableRewardSlot::_disablePlaceholder))

void ClaimableRewardSlot::CollectRewards() {
  // The search runs once, so rewards added under the slot later are not picked up.
  if (_rewardsCollected) return;
  _rewardsCollected = true;
  for (IClaimableReward* reward : GetComponentsInChildren<IClaimableReward>(true))
    if (!reward->IsAlternativeModifier()) _claimableRewards.emplace_back(reward);
}

const std::vector<ClaimableRewardRef>& ClaimableRewardSlot::ClaimableRewards() {
  CollectRewards();
  return _claimableRewards;
}

// Forgetting the status makes the next SetStatus play its tween even if the status is the same as
// before the slot was disabled.
void ClaimableRewardSlot::OnDisable() { _lastStatus.reset(); }

// An immediate change builds the tween into the handle and completes it on the spot; otherwise the
// runner plays by itself and the handle is not touched. An effect with no runner authored is
// skipped.
void ClaimableRewardSlot::Play(const Engine::Ref<TweenRunnerBase>& runner, std::unique_ptr<ITweenHandleBase>& handle,
                               bool immediate) {
  TweenRunnerBase* r = runner.Get();
  if (!r) return;
  if (immediate) TweeningExtentions::ConstructTweenAndComplete(*r, handle, true);
  else r->Run();
}

void ClaimableRewardSlot::SetStatus(Status status, bool immediate) {
  // Checked before _lastStatus is written, so a rejected value leaves the slot's state as it was.
  if (status != Status::NotSelected && status != Status::Selected && status != Status::Claimed)
    throw Engine::ArgumentOutOfRangeError("status: " + std::to_string(static_cast<std::int32_t>(status)));
  // An empty optional equals no status, so the first call after creation or disabling gets
  // through.
  if (_lastStatus == status) return;
  _lastStatus = status;
  switch (status) {
    case Status::NotSelected:
      if (Uses(Effectors::ClosedStatus)) Play(_closedStatus, _statusTween, immediate);
      break;
    case Status::Selected:
      if (Uses(Effectors::SelectedStatus)) Play(_selectedStatus, _statusTween, immediate);
      break;
    case Status::Claimed:
      if (Uses(Effectors::ClaimStatus)) Play(_claimedStatus, _statusTween, immediate);
      break;
  }
  // Has its own tween handle because one status change can play both a status tween and a
  // placeholder tween.
  if (Uses(Effectors::ClaimedPlaceholder))
    Play(status == Status::Claimed ? _enablePlaceholder : _disablePlaceholder, _placeholderTween, immediate);
}

// The rewards are refreshed even when SetStatus returned early on a repeated status.
void ClaimableRewardSlot::UpdateStatus(Status status) {
  SetStatus(status, true);
  CollectRewards();
  for (const ClaimableRewardRef& reward : _claimableRewards)
    if (IClaimableReward* r = reward.Get()) r->UpdateUI();
}

void ClaimableRewardSlot::SetCorrectionFactor(float factor) {
  CollectRewards();
  for (const ClaimableRewardRef& reward : _claimableRewards)
    if (IClaimableReward* r = reward.Get()) r->SetCorrectionFactor(factor);
}

// An item reward answers from its cached availability, which counts as unavailable until its first
// UpdateUI. Asked before UpdateStatus, the slot may therefore say true for a reward that turns out
// to offer an item.
bool ClaimableRewardSlot::IsAnyCanMultiply() {
  CollectRewards();
  for (const ClaimableRewardRef& reward : _claimableRewards)
    if (IClaimableReward* r = reward.Get(); r && r->IsCanMultiply()) return true;
  return false;
}

void ClaimableRewardSlot::Claim(float multiply, std::function<void()> onCompleted) {
  CollectRewards();
  _isClaimingProcess = true;
  Engine::Ref<ClaimableRewardSlot> self(this);
  // A slot destroyed before its rewards reported has no screen left to tell.
  auto finish = [self, onCompleted = std::move(onCompleted)] {
    ClaimableRewardSlot* slot = self.Get();
    if (!slot) return;
    // The flag and the status are settled before the callback runs, so the caller finds the slot
    // already in its claimed state.
    slot->_isClaimingProcess = false;
    slot->SetStatus(Status::Claimed, false);
    if (onCompleted) onCompleted();
  };
  std::vector<IClaimableReward*> live;
  live.reserve(_claimableRewards.size());
  for (const ClaimableRewardRef& reward : _claimableRewards)
    if (IClaimableReward* r = reward.Get()) live.push_back(r);
  if (live.empty()) {
    // Nothing would ever report: the screen would wait for good.
    Engine::Debug::LogWarning("ClaimableRewardSlot: the slot holds no reward; the claim completes empty", this);
    Tarnwick::Common::Runtime::DelayedCall::WaitForFrame(std::move(finish));
    return;
  }
  // With a currency reward and an item reward the count is 2: the currency reports after a frame,
  // the item after its complete delay, and only that second report runs finish.
  auto completion = SharedCompletion(static_cast<int>(live.size()), std::move(finish));
  for (IClaimableReward* reward : live) reward->ClaimReward(multiply, completion);
}

}  // namespace Game::Scripts::Runtime::Rewards
