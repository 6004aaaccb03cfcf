#pragma once
// The rolling offer: a timed pop-up with a column of rewards claimed one
// after another, free or for a rewarded ad. A period starts when the offer
// is opened and lasts _expirationTime seconds or until every reward is
// claimed; _nextTime seconds after that a new period may start, its rewards
// grown by the correction factor. The resolver keeps the dates in the
// offer's model (JData) and decides when the offer is available; the panel
// shows the rewards and the time left; the sequence point opens the offer
// after a won level on a level schedule.

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "binding/models/value_provider.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/local_date_time.hpp"
#include "engine/routine.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/rolling_offer_model_interface.hpp"
#include "meta/rewards/claimable_reward_slot.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"
#include "meta/ui/scene_service_registry.hpp"

namespace Engine::UI {
class Button;
class CanvasGroup;
class Text;
}  // namespace Engine::UI
namespace Game::Scripts::Integrations {
class RewardAdButton;
}

namespace Game::Scripts::Runtime::RollingOffer {

class RollingOfferResolver : public Engine::Component, public UI::ISceneService {
  ENGINE_OBJECT(RollingOfferResolver, Engine::Component)
 public:
  // The keys of the two dates in JData.
  static constexpr std::string_view ReportingPointKey = "ReportingPoint";
  static constexpr std::string_view ClearDateKey = "ClearDate";

  RollingOfferResolver() = default;

  Engine::LocalDateTime ReportingPointDate() const { return reportingPoint_; }
  Engine::LocalDateTime ClearDate() const { return clearDate_; }
  Engine::LocalDateTime ExpiryDate() const { return reportingPoint_.AddSeconds(_expirationTime); }
  Engine::LocalDateTime RefreshDate() const;
  bool IsExpiryDate() const { return ExpiryDate() < Engine::LocalDateTime::Now(); }
  bool ValidRefresh() const;
  bool IsEmptyReportingTime() const { return reportingPoint_.IsZero(); }
  bool IsEmptyClearDate() const { return clearDate_.IsZero(); }

  void UpdateAvailable();
  void OpenRequest();
  void RefreshOffer();
  void RestartUpdateAvailableTimer();
  // Seconds of real time until the running timer re-evaluates; none without one.
  std::optional<float> TimerWait() const { return timer_ ? std::optional<float>(timerWait_) : std::nullopt; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Authored.
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _useRollingOffer;
  int _startFromLevel = 10;
  Tarnwick::MVVM::Runtime::Property<int> _levelCounter;
  Tarnwick::MVVM::Runtime::RollingOfferModelInterface _rollingOfferModel;
  Tarnwick::MVVM::Runtime::Event<> _menuOpenRequestEvent;
  int _expirationTime = 28800;  // seconds
  int _nextTime = 86400;        // seconds

 private:
  bool UseRollingOffer() const;
  bool Empty() const;
  bool MenuOpened() const;
  void ReadData();
  void WriteData();
  void StampClearDate();
  void StopTimer();
  void OnMenuOpenedChanged();
  void OnBeforeSave();

  nlohmann::json data_ = nlohmann::json::object();
  Engine::LocalDateTime reportingPoint_;
  Engine::LocalDateTime clearDate_;
  Engine::RoutineHandle timer_;
  float timerWait_ = 0.f;
  bool dataRead_ = false;
  bool wasMenuOpened_ = false;
  MemberSubscription emptySubscription_;
  MemberSubscription useSubscription_;
  MemberSubscription menuOpenedSubscription_;
  MemberSubscription openRequestSubscription_;
  Engine::EventToken afterLoadToken_;
  Engine::EventToken beforeSaveToken_;
};

class RollingOfferRewardsContainer : public Engine::Component {
  ENGINE_OBJECT(RollingOfferRewardsContainer, Engine::Component)
 public:
  static constexpr std::string_view LockReason = "RollingOfferLock";

  RollingOfferRewardsContainer() = default;

  Rewards::ClaimableRewardSlot* Slot() const { return slot_.Get(); }
  void SetAccessStatus(Rewards::ClaimableRewardSlot::Status status);
  // Claims the slot when it is the one offered now. Refused while an earlier
  // claim of it is still running, so a second tap claims nothing twice.
  void TryClaimReward();
  bool IsHighlighted() const { return highlighted_; }

  // Raised on the frame after a claim, with the claimed container.
  static Engine::Event<RollingOfferRewardsContainer&> sOnAnyClaimed;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::UI::Button> _claimButton;
  Engine::Ref<Integrations::RewardAdButton> _rewardAdButton;
  bool _isAdvertisingOffer = false;
  Engine::Ref<Engine::SceneObject> _highlightGloss;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _highlightTween;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _normalTween;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _claimTween;

 private:
  bool Selected() const;
  void RefreshHighlight();

  Engine::Ref<Rewards::ClaimableRewardSlot> slot_;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> claimHandle_;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> highlightHandle_;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> normalHandle_;
  Engine::EventToken clickToken_;
  Engine::EventToken accessToken_;
  bool claimPending_ = false;
  bool highlighted_ = false;
};

class RollingOfferSequencePoint : public UI::MenuSequencePoint {
  ENGINE_OBJECT(RollingOfferSequencePoint, UI::MenuSequencePoint)
 public:
  RollingOfferSequencePoint() = default;

  bool ValidAutoOpenSubMenu() override;
  void OnOpenedMenu() override;
  // Asks for the offer; when its menu did not open the queue goes on next frame.
  void ShowSubMenu(Continuation onComplete) override;
  void ForceCloseSubMenu() override;

  // Authored.
  Tarnwick::MVVM::Runtime::Event<> _showMenuRequest;
  Tarnwick::MVVM::Runtime::Property<int> _level;
  Tarnwick::MVVM::Runtime::Property<int> _lastShowNumber;
  int _forceShowFromLevel = 11;
  int _forceShowRepeat = 10;

 private:
  Engine::RoutineHandle nextFrame_;
};

class RollingOfferPanel : public Engine::Component {
  ENGINE_OBJECT(RollingOfferPanel, Engine::Component)
 public:
  RollingOfferPanel() = default;

  const std::vector<Engine::Ref<RollingOfferRewardsContainer>>& Containers() const { return containers_; }
  // Statuses and correction factor of every container; afresh also
  // re-activates the containers still to come.
  void ShowRewards(bool afresh);
  void UpdateEmptyState();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<Engine::UI::CanvasGroup> _menuCanvasGroup;
  float _postClaimDelay = 0.3f;     // seconds of game time
  float _postClaimDuration = 0.3f;  // seconds of game time
  Engine::Ref<Engine::SceneObject> _animatedRect;
  Tarnwick::MVVM::Runtime::RollingOfferModelInterface _rollingOfferModel;
  Engine::Ref<Engine::SceneObject> _parentRewards;
  Engine::Ref<Engine::UI::Text> _timeLabel;
  Engine::Ref<Engine::SceneObject> _timeUpLabel;
  // Declines the offer: closes its menu (none: only the back key or the
  // last claim closes it).
  Engine::Ref<Engine::UI::Button> _closeButton;

 private:
  void OnOpened();
  void OnClosed();
  void OnAnyClaimed(RollingOfferRewardsContainer& container);
  void UpdateTimeLabels();
  RollingOfferResolver* Resolver() const;

  Engine::Ref<Tarnwick::Components::Runtime::Menu> menu_;
  std::vector<Engine::Ref<RollingOfferRewardsContainer>> containers_;
  MemberSubscription availableSubscription_;
  Engine::EventToken openedToken_;
  Engine::EventToken closedToken_;
  Engine::EventToken claimedToken_;
  Engine::Ref<Engine::UI::Button> subscribedClose_;
  Engine::EventToken closeToken_;
  Engine::RoutineHandle postClaim_;
  std::int64_t shownMinutes_ = -1;
  bool opened_ = false;
};

}  // namespace Game::Scripts::Runtime::RollingOffer
