#pragma once
// The bonus carousel's screen: its row of reward slots, the claim button
// while a reward is available, and the rewarded button that claims the next
// reward early (and takes that time off the wait) while none is.

#include <string>
#include <vector>

#include "binding/components/menu.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/bonus_carousel_interface.hpp"
#include "meta/rewards/bonus_carousel.hpp"
#include "meta/rewards/claimable_reward_slot.hpp"
#include "meta/rewards/date_time_label.hpp"

namespace Game::Scripts::Runtime::Rewards {

class BonusCarouselPanel : public Engine::Component {
  ENGINE_OBJECT(BonusCarouselPanel, Engine::Component)
 public:
  static constexpr std::string_view kDefaultPlacement = "bonus_carousel_next_day";

  BonusCarouselPanel() = default;

  // Claims the slot ClaimNumber - 1; one outside the slots is refused (logged).
  void ClaimReward(bool withResetTimer);
  void UpdateRewards();
  void UpdateClearedState();
  const std::vector<Engine::Ref<ClaimableRewardSlot>>& Slots() const { return _slots; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Authored.
  Tarnwick::MVVM::Runtime::BonusCarouselInterface _bonusCarouselModel;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _linkedMenu;
  Engine::Ref<Engine::UI::CanvasGroup> _menuCanvasGroup;
  Engine::Ref<Engine::UI::Button> _claimButton;
  Engine::Ref<Engine::SceneObject> _rewardedButtonsGroup;
  std::string _placement{kDefaultPlacement};
  int _nextDayTime = 86400;
  Engine::Ref<Integrations::RewardAdButton> _nextDayRewardButton;
  Engine::Ref<Engine::SceneObject> _parentRewards;
  Engine::Ref<DateTimeLabel> _timeLabel;
  float _postClaimDelay = 1.f;

 private:
  void OnMenuOpened();
  void OnMenuClosed();
  void SetInteractable(bool interactable);

  std::vector<Engine::Ref<ClaimableRewardSlot>> _slots;
  Engine::Ref<BonusCarouselResolver> _resolver;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _subscribedMenu;
  Engine::EventToken _openedToken;
  Engine::EventToken _closedToken;
  Engine::EventToken _claimToken;
  MemberSubscription _availableSubscription;
  MemberSubscription _rewardSubscription;
};

}  // namespace Game::Scripts::Runtime::Rewards
