#pragma once
// A reward slot of a reward screen: owns the rewards placed on its object and
// below it, shows a status (not selected, selected, claimed) with tween
// runners, and claims all of its rewards at once with a multiplier.
//
// Callers refresh a slot with UpdateStatus (which also collects its rewards)
// before they claim it or set its correction factor.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "meta/rewards/claimable_reward.hpp"

namespace Game::Scripts::Runtime::Rewards {

class ClaimableRewardSlot : public Engine::Component {
  ENGINE_OBJECT(ClaimableRewardSlot, Engine::Component)
 public:
  // Which tweens the slot plays; no flag uses 1.
  enum class Effectors : std::int32_t {
    None = 0,
    SelectedStatus = 2,
    ClaimStatus = 4,
    ClosedStatus = 8,
    ClaimedPlaceholder = 16,
  };
  enum class Status : std::int32_t { NotSelected = 0, Selected = 1, Claimed = 2 };

  ClaimableRewardSlot() = default;

  // Shows the status at once and refreshes every reward's display; the first
  // call collects the rewards.
  void UpdateStatus(Status status);
  // Animated unless immediate. The status already shown plays nothing.
  // Throws ArgumentOutOfRangeError for a value outside Status.
  void SetStatus(Status status, bool immediate);
  // Claims every reward with the multiplier; when all of them reported,
  // shows Claimed (animated) and runs onCompleted once. A slot without
  // rewards completes on the next frame.
  void Claim(float multiply, std::function<void()> onCompleted);
  // Writes the factor into every reward (each refreshes itself on a change).
  void SetCorrectionFactor(float factor);

  bool IsAnyCanMultiply();
  // The slot's rewards (alternatives of item rewards excluded); collected once.
  const std::vector<ClaimableRewardRef>& ClaimableRewards();
  const std::optional<Status>& LastStatus() const { return _lastStatus; }
  bool IsClaimingProcess() const { return _isClaimingProcess; }

  void OnDisable() override;

  // Authored.
  Effectors _usedEffectors = static_cast<Effectors>(30);
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _selectedStatus;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _claimedStatus;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _closedStatus;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _enablePlaceholder;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _disablePlaceholder;

 private:
  bool Uses(Effectors flag) const {
    return (static_cast<std::int32_t>(_usedEffectors) & static_cast<std::int32_t>(flag)) != 0;
  }
  void CollectRewards();
  void Play(const Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase>& runner,
            std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase>& handle, bool immediate);

  std::vector<ClaimableRewardRef> _claimableRewards;
  bool _rewardsCollected = false;
  std::optional<Status> _lastStatus;
  bool _isClaimingProcess = false;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _statusTween;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _placeholderTween;
};
ENGINE_ENUM_TYPE(ClaimableRewardSlot::Effectors)
ENGINE_ENUM_TYPE(ClaimableRewardSlot::Status)

}  // namespace Game::Scripts::Runtime::Rewards
