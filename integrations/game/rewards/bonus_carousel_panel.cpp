/*
 * Runs a reward carousel whose claim number, counted from 1, picks the slot to be claimed next.
 * Awake collects the slots and connects the menu and both claim buttons, and Start finds the
 * resolver that keeps the timing. While the menu is open, model changes refresh the slots or close
 * the menu. The plain button and the rewarded ad both end in ClaimReward, which locks the menu,
 * plays the slot's claim and refreshes everything after a delay. Update keeps the countdown label
 * current.
 */
#include "integrations/game/rewards/bonus_carousel_panel.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "meta/ui/scene_service_registry.hpp"

namespace Game::Scripts::Runtime::Rewards {

using Tarnwick::Core::Runtime::CoroutineExt;

ENGINE_REGISTER(BonusCarouselPanel, "Game.Scripts.Runtime.Rewards.BonusCarouselPanel", "Game.Scripts.Runtime",
                .Field("_bonusCarouselModel", &BonusCarouselPanel::_bonusCarouselModel)
                .Field("_linkedMenu", &BonusCarouselPanel::_linkedMenu)
                .Field("_menuCanvasGroup", &BonusCarouselPanel::_menuCanvasGroup)
                .Field("_claimButton", &BonusCarouselPanel::_claimButton)
                .Field("_rewardedButtonsGroup", &BonusCarouselPanel::_rewardedButtonsGroup)
                .Field("_placement", &BonusCarouselPanel::_placement)
                .Field("_nextDayTime", &BonusCarouselPanel::_nextDayTime)
                .Field("_nextDayRewardButton", &BonusCarouselPanel::_nextDayRewardButton)
                .Field("_parentRewards", &BonusCarouselPanel::_parentRewards)
                .Field("_timeLabel", &BonusCarouselPanel::_timeLabel)
                .Field("_postClaimDelay", &BonusCarouselPanel::_postClaimDelay))

namespace {
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void BonusCarouselPanel::Awake() {
  // The position in _slots is what the claim number refers to, so the order in which the children
  // are returned decides which reward comes when.
  if (Engine::SceneObject* parent = _parentRewards.Get())
    for (ClaimableRewardSlot* slot : parent->GetComponentsInChildren<ClaimableRewardSlot>(true)) _slots.emplace_back(slot);
  if (Tarnwick::Components::Runtime::Menu* menu = _linkedMenu.Get()) {
    // Keeps the menu that received the listeners, so OnDestroy removes them from that one even if
    // _linkedMenu points elsewhere by then.
    _subscribedMenu = menu;
    _openedToken = menu->_onOpen.AddListener([self = Engine::Ref<BonusCarouselPanel>(this)] {
      if (BonusCarouselPanel* panel = self.Get()) panel->OnMenuOpened();
    });
    _closedToken = menu->_onClose.AddListener([self = Engine::Ref<BonusCarouselPanel>(this)] {
      if (BonusCarouselPanel* panel = self.Get()) panel->OnMenuClosed();
    });
  }
  // Needs the collected slots: with an empty list, a claim number of 1 would already count as
  // cleared.
  UpdateClearedState();
  if (Engine::UI::Button* claim = _claimButton.Get()) _claimToken = claim->onClick.Add(this, [this] { ClaimReward(true); });
  if (Integrations::RewardAdButton* rewarded = _nextDayRewardButton.Get()) {
    rewarded->SetRewardAdCallback(_placement, [self = Engine::Ref<BonusCarouselPanel>(this)] {
      BonusCarouselPanel* panel = self.Get();
      if (!panel) return;
      // The ad path claims without a timer reset and then extends the time by _nextDayTime, so the
      // resolver hears of the claim before it gets the extra span.
      panel->ClaimReward(false);
      if (BonusCarouselResolver* resolver = panel->_resolver.Get()) resolver->AddBonusSpan(panel->_nextDayTime);
    });
  }
}

// Without a resolver the panel still shows and claims rewards, but the countdown isn't updated and
// claims aren't reported; the other methods test the reference for that reason.
void BonusCarouselPanel::Start() {
  BonusCarouselResolver* resolver = nullptr;
  if (UI::SceneServiceRegistry::TryGet(resolver)) _resolver = resolver;
  else Engine::Debug::LogError("BonusCarouselPanel: no carousel resolver in the scene's services", this);
}

void BonusCarouselPanel::OnDestroy() {
  if (Tarnwick::Components::Runtime::Menu* menu = _subscribedMenu.Get()) {
    menu->_onOpen.RemoveListener(_openedToken);
    menu->_onClose.RemoveListener(_closedToken);
  }
  if (Engine::UI::Button* claim = _claimButton.Get()) claim->onClick.Remove(_claimToken);
  _availableSubscription.Unsubscribe();
  _rewardSubscription.Unsubscribe();
}

void BonusCarouselPanel::SetInteractable(bool interactable) {
  if (Engine::UI::CanvasGroup* group = _menuCanvasGroup.Get()) group->interactable = interactable;
}

void BonusCarouselPanel::UpdateClearedState() {
  auto& cleared = _bonusCarouselModel.ClearedRewards();
  auto& claim = _bonusCarouselModel.ClaimNumber();
  if (!cleared.HasReference() || !claim.HasReference()) return;
  // With 7 slots, claim number 7 still names the last slot and gives false; 8 lies past the end
  // and gives true.
  cleared.SetValue(static_cast<int>(_slots.size()) < claim.Value());
}

void BonusCarouselPanel::UpdateRewards() {
  auto& model = _bonusCarouselModel;
  if (!model.ClaimNumber().HasReference()) return;
  const int n = model.ClaimNumber().Value();
  const float correction = model.CorrectionValue().HasReference() ? model.CorrectionValue().Value() : 0.f;
  const int cycles = model.CorrectionMultiplierNumber().HasReference() ? model.CorrectionMultiplierNumber().Value() : 0;
  // A correction of 0.5 after 2 cycles gives a factor of 1. If either property is unbound, the
  // factor is 0.
  const float factor = correction * static_cast<float>(cycles);
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    ClaimableRewardSlot* slot = _slots[i].Get();
    // A slot in the middle of its claim keeps its status, since a model change can trigger this
    // refresh before the claim has finished.
    if (!slot || slot->IsClaimingProcess()) continue;
    const int index = static_cast<int>(i);
    // For claim number 3, indexes 0 and 1 are claimed, 2 is selected and the rest are not
    // selected.
    const ClaimableRewardSlot::Status status = index < n - 1    ? ClaimableRewardSlot::Status::Claimed
                                               : index == n - 1 ? ClaimableRewardSlot::Status::Selected
                                                                : ClaimableRewardSlot::Status::NotSelected;
    slot->UpdateStatus(status);
    slot->SetCorrectionFactor(factor);
  }
  const bool cleared = model.ClearedRewards().HasReference() && model.ClearedRewards().Value();
  const bool available = model.RewardAvailable().HasReference() && model.RewardAvailable().Value();
  // At most one way to claim is offered: the plain button when a reward is available, the ad group
  // when it isn't, and neither once the carousel is cleared.
  SetActive(_rewardedButtonsGroup, !cleared && !available);
  if (Engine::UI::Button* claim = _claimButton.Get()) claim->gameObject()->SetActive(!cleared && available);
}

void BonusCarouselPanel::OnMenuOpened() {
  // Also releases the lock of a claim whose callback found the panel inactive and therefore never
  // unlocked it.
  SetInteractable(true);
  // The subscriptions below exist only while the menu is open, so this call catches up with
  // changes made while it was closed.
  UpdateRewards();
  _availableSubscription.Subscribe(_bonusCarouselModel.BonusCarouselAvailable(), this, [this] {
    auto& available = _bonusCarouselModel.BonusCarouselAvailable();
    if (available.HasReference() && !available.Value())
      if (Tarnwick::Components::Runtime::Menu* menu = _linkedMenu.Get()) menu->Close();
  });
  _rewardSubscription.Subscribe(_bonusCarouselModel.RewardAvailable(), this, [this] { UpdateRewards(); });
}

void BonusCarouselPanel::OnMenuClosed() {
  _availableSubscription.Unsubscribe();
  _rewardSubscription.Unsubscribe();
}

void BonusCarouselPanel::ClaimReward(bool withResetTimer) {
  auto& claim = _bonusCarouselModel.ClaimNumber();
  // Converts the number to an index; an unbound property gives -1 and is rejected below. With 7
  // slots, number 8 becomes index 7 and is rejected too.
  const int index = claim.HasReference() ? claim.Value() - 1 : -1;
  // A late rewarded callback after the carousel cleared, or a bad default, names no slot.
  if (index < 0 || index >= static_cast<int>(_slots.size()) || !_slots[static_cast<std::size_t>(index)].Get()) {
    Engine::Debug::LogError(fmt::format("BonusCarouselPanel: claim number {} names no slot of {}; nothing is claimed",
                                        index + 1, _slots.size()),
                            this);
    return;
  }
  // Locked only after the checks, so a rejected claim leaves the menu usable. The lock prevents a
  // second press on the menu's controls until the delayed refresh.
  SetInteractable(false);
  ClaimableRewardSlot* slot = _slots[static_cast<std::size_t>(index)].Get();
  slot->SetStatus(ClaimableRewardSlot::Status::Selected, true);
  slot->Claim(1.f, [self = Engine::Ref<BonusCarouselPanel>(this)] {
    BonusCarouselPanel* panel = self.Get();
    if (!panel || !panel->isActiveAndEnabled()) return;
    CoroutineExt::WaitForSeconds(*panel, panel->_postClaimDelay, [panel] {
      // The order matters: availability and the cleared state are brought up to date first,
      // because UpdateRewards reads both to choose the buttons.
      if (BonusCarouselResolver* resolver = panel->_resolver.Get()) resolver->UpdateAvailable();
      panel->SetInteractable(true);
      panel->UpdateClearedState();
      panel->UpdateRewards();
    });
  });
  // Reported right after the claim starts, without waiting for its callback or the delay.
  if (BonusCarouselResolver* resolver = _resolver.Get()) resolver->AnyRewardClaimed(false, withResetTimer);
}

void BonusCarouselPanel::Update() {
  BonusCarouselResolver* resolver = _resolver.Get();
  DateTimeLabel* label = _timeLabel.Get();
  if (!resolver || !label) return;
  TimeSpan left;
  const bool ahead = resolver->TryGetNextRewardSpan(left);
  Engine::SceneObject* object = label->gameObject();
  // Runs each frame, so the object is switched only when its state differs; the label is hidden
  // while no next reward lies ahead.
  if (object->activeSelf() != ahead) object->SetActive(ahead);
  if (ahead) label->UpdateLabel(left);
}

}  // namespace Game::Scripts::Runtime::Rewards
