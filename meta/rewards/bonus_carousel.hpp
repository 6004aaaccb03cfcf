#pragma once
// The bonus carousel's state and timer (BonusCarouselResolver), its badge
// (BonusCarouselNotifier) and its post-level sequence point
// (BonusCarouselMenu). The screen itself is BonusCarouselPanel
// (integrations/game/rewards/), as it offers a rewarded advertisement.
//
// The carousel's counters and flags live in its data model; its dates live
// as one JSON text in the model's JData: the date of the last claim that
// restarted the wait, the date the carousel was seen cleared, and the time
// rewarded claims took off the wait since.

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/bonus_carousel_interface.hpp"
#include "meta/rewards/json_date_time_extensions.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"
#include "meta/ui/scene_service_registry.hpp"

namespace Game::Scripts::Runtime::Rewards {

class BonusCarouselResolver : public Engine::Component, public UI::ISceneService {
  ENGINE_OBJECT(BonusCarouselResolver, Engine::Component)
 public:
  static constexpr std::string_view kRewardDateKey = "RewardDate";
  static constexpr std::string_view kClearedDateKey = "ClearedDate";
  static constexpr std::string_view kBonusSpanKey = "BonusSpan";

  BonusCarouselResolver() = default;

  // Recomputes availability and restarts the wait for the next reward.
  void UpdateAvailable();
  // True while the next reward is still ahead; span is the time left.
  bool TryGetNextRewardSpan(TimeSpan& span) const;
  // Records a claim: with withResetTimer the wait starts again from now.
  void AnyRewardClaimed(bool withUpdateAvailable, bool withResetTimer);
  // Takes seconds off the wait.
  void AddBonusSpan(int seconds);
  bool IsEmptyReportingTime() const { return _rewardDate == kZeroDate; }

  DateTime RewardDate() const { return _rewardDate; }
  DateTime ClearedDate() const { return _clearedDate; }
  TimeSpan BonusSpan() const { return _bonusSpan; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Authored.
  Tarnwick::MVVM::Runtime::BonusCarouselInterface _bonusCarouselModel;
  Tarnwick::MVVM::Runtime::ValueProvider<std::int32_t> _startFromLevel;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _levelCounter;
  std::int32_t _nextRewardTime = 86400;
  std::int32_t _refreshRewardsTime = 86400;

 private:
  void ReadJData();
  void WriteJData();
  bool RefreshDue(DateTime now) const;
  void Refresh();

  nlohmann::json _jdata = nlohmann::json::object();
  bool _jdataRead = false;
  DateTime _rewardDate = kZeroDate;
  DateTime _clearedDate = kZeroDate;
  TimeSpan _bonusSpan{0};
  Engine::RoutineHandle _wait;
  MemberSubscription _clearedSubscription;
  MemberSubscription _startLevelSubscription;
  Engine::EventToken _levelLoadedToken;
};

// Shows its canvas-group switch exactly while a reward is available.
class BonusCarouselNotifier : public Engine::Component {
  ENGINE_OBJECT(BonusCarouselNotifier, Engine::Component)
 public:
  BonusCarouselNotifier() = default;
  void OnEnable() override;
  void OnDisable() override { _subscription.Unsubscribe(); }

  // Authored.
  Tarnwick::MVVM::Runtime::BonusCarouselInterface _bonusCarouselModel;

 private:
  void Apply();
  MemberSubscription _subscription;
};

// The carousel's point of the post-level queue: it opens when every toggle
// is on and it did not show on this level yet.
class BonusCarouselMenu : public UI::MenuSequencePoint {
  ENGINE_OBJECT(BonusCarouselMenu, UI::MenuSequencePoint)
 public:
  BonusCarouselMenu() = default;

  bool ValidAutoOpenSubMenu() override;
  void OnInited() override;
  void OnOpenedMenu() override;
  void OnDestroy() override;

  // Authored.
  std::vector<Tarnwick::MVVM::Runtime::Property<bool>> _availableToggles;
  Tarnwick::MVVM::Runtime::Event<> _openRequest;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _level;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _lastShowLevelNumber;

 private:
  MemberSubscription _openSubscription;
};

}  // namespace Game::Scripts::Runtime::Rewards
