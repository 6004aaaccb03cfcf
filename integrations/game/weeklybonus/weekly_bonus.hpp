#pragma once
// The weekly bonus: a row of day slots of which the next unclaimed one can
// be claimed once per calendar day, plainly or doubled for a rewarded ad;
// after the last slot the cycle starts again at the first, the day numbers
// counting on. The pop-up is a point of the post-level queue, opened when a
// claim is due and the remote gate allows the current level.

#include <memory>
#include <string>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/local_date_time.hpp"
#include "engine/routine.hpp"
#include "integrations/game/typed_param_list.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/scene_manager_model_interface.hpp"
#include "meta/rewards/weekly_reward_slot_bridge.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"

namespace Engine::UI {
class Button;
}
namespace Game::Scripts::Integrations {
class RewardAdButton;
}

namespace Game::Scripts::Runtime::WeeklyBonus {

class WeeklyBonusManager : public Engine::Component {
  ENGINE_OBJECT(WeeklyBonusManager, Engine::Component)
 public:
  WeeklyBonusManager() = default;

  // Never claimed, or a calendar day has passed since the last claim.
  bool IsAvailable() const;
  // Whole calendar days from the last claim's date to today's (negative
  // when the clock went back).
  int DaysLeft() const;
  // The due slot and the completed cycles; 0 for no slots.
  int GetClaimIndex(int count) const;
  int GetLoopIndex(int count) const;

  // Keeps the gate, reads the last claim, collects the day slots and wires the buttons.
  void Init(std::shared_ptr<Integrations::AdFeatureParams> params);
  // Day numbers and statuses of the cycle, and which claim buttons show.
  void UpdateUI();
  void ClaimMultiplied() { Claim(true); }
  void ClaimUnmultiplied() { Claim(false); }
  void Claim(bool multiply);
  // Moves the last claim to midnight of the day before its date.
  void SubtractClaimedDay();

  Engine::LocalDateTime LastClaim() const { return lastClaim_; }
  int SlotCount() const { return static_cast<int>(slots_.size()); }

  // Raised once the claim is stored and the close delay has passed.
  Engine::Event<> onClaimedReward;

  void OnDestroy() override;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<std::string> _claimDate;
  Tarnwick::MVVM::Runtime::Property<int> _claimedCount;
  Tarnwick::MVVM::Runtime::Event<> _subtractClaimedDayEvent;
  float _delayToCloseAfterClaimed = 0.3f;  // seconds of game time
  std::string _placement;
  Engine::Ref<Engine::SceneObject> _multiplyButtonsGroup;
  Engine::Ref<Integrations::RewardAdButton> _rewardButton;
  Engine::Ref<Engine::UI::Button> _regularReceiveButton;
  Engine::Ref<Engine::UI::Button> _itemReceiveButton;

 private:
  int ClaimedCount() const { return _claimedCount.HasReference() ? _claimedCount.Value() : 0; }
  bool NeverClaimed() const { return !_claimDate.HasReference() || _claimDate.Value().empty(); }
  void CollectSlots();
  void SetFreeTries();
  Rewards::ClaimableRewardSlot* SlotAt(int index) const;
  void SetButtonsShown(bool multiply, bool item);
  void OnClaimCompleted();

  Engine::LocalDateTime lastClaim_;
  std::vector<Engine::Ref<Rewards::WeeklyRewardSlotBridge>> slots_;
  std::shared_ptr<Integrations::AdFeatureParams> params_;
  MemberSubscription subtractSubscription_;
  Engine::EventToken parsedToken_;
  Engine::EventToken regularToken_;
  Engine::EventToken itemToken_;
  bool claiming_ = false;
  bool inited_ = false;
};

class WeeklyBonusMenu : public UI::MenuSequencePoint {
  ENGINE_OBJECT(WeeklyBonusMenu, UI::MenuSequencePoint)
 public:
  WeeklyBonusMenu() = default;

  const Integrations::AdFeatureParams& Params() const { return *params_; }

  bool ValidAutoOpenSubMenu() override;
  void OnInited() override;
  void OnOpenedMenu() override;
  void OnClosedMenu() override;

  // Authored.
  Engine::Ref<WeeklyBonusManager> _weeklyBonusManager;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _disableTween;
  Tarnwick::MVVM::Runtime::SceneManagerModelInterface _sceneManagerData;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

 private:
  // A text that does not parse is logged and the last good values stay;
  // before any good text the gate stays closed.
  void ReadParams();
  void OnClaimed();

  std::shared_ptr<Integrations::AdFeatureParams> params_ = std::make_shared<Integrations::AdFeatureParams>();
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> disableHandle_;
  MemberSubscription rawParamsSubscription_;
  Engine::EventToken claimedToken_;
};

}  // namespace Game::Scripts::Runtime::WeeklyBonus
