/*
 * Keeps the claim cycle of the weekly bonus and drives its pop-up. The menu parses the gate text
 * into a parameter object that it shares with the manager, and Init must run before the slots can
 * be shown or claimed, as it loads the last claim and collects the slots. Opening the menu
 * refreshes the row; a click then goes through Claim to the due slot, whose callback stores the
 * date and count. After a delay onClaimedReward sends control back to the menu, which plays its
 * closing tween and ends. The stored count alone decides the due slot and the day numbers, the
 * stored date whether a claim is due.
 */
#include "integrations/game/weeklybonus/weekly_bonus.hpp"

#include <exception>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "framework/core/delayed_call.hpp"
#include "integrations/game/reward_ad_button.hpp"

namespace Game::Scripts::Runtime::WeeklyBonus {

ENGINE_REGISTER(WeeklyBonusManager, "Game.Scripts.Runtime.WeeklyBonus.WeeklyBonusManager", "Game.Scripts.Runtime",
                .Field("_claimDate", &WeeklyBonusManager::_claimDate)
                .Field("_claimedCount", &WeeklyBonusManager::_claimedCount)
                .Field("_subtractClaimedDayEvent", &WeeklyBonusManager::_subtractClaimedDayEvent)
                .Field("_delayToCloseAfterClaimed", &WeeklyBonusManager::_delayToCloseAfterClaimed)
                .Field("_placement", &WeeklyBonusManager::_placement)
                .Field("_multiplyButtonsGroup", &WeeklyBonusManager::_multiplyButtonsGroup)
                .Field("_rewardButton", &WeeklyBonusManager::_rewardButton)
                .Field("_regularReceiveButton", &WeeklyBonusManager::_regularReceiveButton)
                .Field("_itemReceiveButton", &WeeklyBonusManager::_itemReceiveButton))
ENGINE_REGISTER(WeeklyBonusMenu, "Game.Scripts.Runtime.WeeklyBonus.WeeklyBonusMenu", "Game.Scripts.Runtime",
                .Field("_weeklyBonusManager", &WeeklyBonusMenu::_weeklyBonusManager)
                .Field("_disableTween", &WeeklyBonusMenu::_disableTween)
                .Field("_sceneManagerData", &WeeklyBonusMenu::_sceneManagerData)
                .Field("_rawParams", &WeeklyBonusMenu::_rawParams))

using Engine::LocalDateTime;
using Rewards::ClaimableRewardSlot;
namespace Tweening = Tarnwick::Tweening::Runtime;

namespace {
// Non-negative remainder and truncated quotient; a count of 0 or less gives 0.
int Remainder(int value, int count) {
  // Guards the division: a row without slots would otherwise divide by zero.
  if (count <= 0) return 0;
  const int r = value % count;
  // C++ gives the remainder the sign of the value: -1 % 7 is -1, which becomes 6 here, so the
  // result stays a valid slot index.
  return r < 0 ? r + count : r;
}
int Quotient(int value, int count) { return count <= 0 ? 0 : value / count; }
}  // namespace

// ---- WeeklyBonusManager ----

bool WeeklyBonusManager::IsAvailable() const { return NeverClaimed() || DaysLeft() > 0; }

int WeeklyBonusManager::DaysLeft() const {
  // Compares dates, not elapsed hours: a claim at 23:50 gives 1 twenty minutes later, one at 00:10
  // still gives 0 at 23:50. A negative result keeps the bonus closed.
  return static_cast<int>(LocalDateTime::Now().DayNumber() - lastClaim_.DayNumber());
}

int WeeklyBonusManager::GetClaimIndex(int count) const { return Remainder(ClaimedCount(), count); }
int WeeklyBonusManager::GetLoopIndex(int count) const { return Quotient(ClaimedCount(), count); }

void WeeklyBonusManager::Init(std::shared_ptr<Integrations::AdFeatureParams> params) {
  // Must come before params_ is replaced, since the token belongs to the old object's event.
  if (params_ && parsedToken_) params_->Parsed().Remove(parsedToken_);
  params_ = std::move(params);
  subtractSubscription_.Subscribe(_subtractClaimedDayEvent, this, [this] { SubtractClaimedDay(); });

  // Unreadable text, empty included, counts as a claim made now.
  const auto parsed = NeverClaimed() ? std::nullopt : LocalDateTime::Parse(_claimDate.Value());
  // Text that fails to parse thus makes DaysLeft 0 today and opens the bonus tomorrow. A player
  // without a stored date is not held back, because IsAvailable tests NeverClaimed first.
  lastClaim_ = parsed ? *parsed : LocalDateTime::Now();
  CollectSlots();

  // Init may run again with other parameters, but the buttons are wired once; a second Add would
  // make one click claim through two handlers and lose the first token.
  if (!inited_) {
    Engine::Ref<WeeklyBonusManager> self = this;
    auto plain = [self] {
      if (WeeklyBonusManager* m = self.Get()) m->ClaimUnmultiplied();
    };
    if (Engine::UI::Button* b = _regularReceiveButton.Get()) regularToken_ = b->onClick.Add(plain);
    if (Engine::UI::Button* b = _itemReceiveButton.Get()) itemToken_ = b->onClick.Add(plain);
    if (Integrations::RewardAdButton* b = _rewardButton.Get())
      b->SetRewardAdCallback(_placement, [self] {
        if (WeeklyBonusManager* m = self.Get()) m->ClaimMultiplied();
      });
    inited_ = true;
  }
  // The parameters may be parsed before or after this point: the handler catches later parses, the
  // direct call below takes values that are already there.
  if (params_)
    parsedToken_ = params_->Parsed().Add(this, [this](Integrations::TypedParamList&) { SetFreeTries(); });
  SetFreeTries();
}

void WeeklyBonusManager::OnDestroy() {
  // The parameter object is shared with the menu and can outlive this manager, while the handler
  // holds a bare this, so it has to be removed here.
  if (params_ && parsedToken_) params_->Parsed().Remove(parsedToken_);
  if (Engine::UI::Button* b = _regularReceiveButton.Get()) b->onClick.Remove(regularToken_);
  if (Engine::UI::Button* b = _itemReceiveButton.Get()) b->onClick.Remove(itemToken_);
  subtractSubscription_.Unsubscribe();
}

void WeeklyBonusManager::SetFreeTries() {
  Integrations::RewardAdButton* button = _rewardButton.Get();
  // Until the parameters are parsed the button keeps the free click count it has.
  if (!button || !params_ || !params_->IsParsed()) return;
  button->SetMaxFreeClicksCount(params_->FreeTries());
}

void WeeklyBonusManager::CollectSlots() {
  // Cleared first so that a repeated Init does not list the slots twice. The order of the list is
  // the order of the days.
  slots_.clear();
  for (Rewards::WeeklyRewardSlotBridge* bridge : GetComponentsInChildren<Rewards::WeeklyRewardSlotBridge>(true))
    slots_.emplace_back(bridge);
}

// Null for an index outside the row, a bridge that is gone or a bridge without a slot; callers
// have to test for it.
ClaimableRewardSlot* WeeklyBonusManager::SlotAt(int index) const {
  if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
  const Rewards::WeeklyRewardSlotBridge* bridge = slots_[static_cast<std::size_t>(index)].Get();
  return bridge ? bridge->ClaimableRewardSlot() : nullptr;
}

void WeeklyBonusManager::SetButtonsShown(bool multiply, bool item) {
  if (Engine::SceneObject* group = _multiplyButtonsGroup.Get()) group->SetActive(multiply);
  if (Engine::UI::Button* button = _itemReceiveButton.Get()) button->gameObject()->SetActive(item);
}

void WeeklyBonusManager::UpdateUI() {
  const int n = SlotCount();
  if (n == 0) {
    Engine::Debug::LogError("WeeklyBonusManager: no day slots; the cycle cannot be shown", this);
    return;
  }
  // With 7 slots and 9 claims c is 2 and l is 1: two slots show as claimed, the third is due. At 7
  // claims c is 0 again, so the whole row starts afresh.
  const int c = GetClaimIndex(n);
  const int l = GetLoopIndex(n);
  for (int i = 0; i < n; ++i) {
    Rewards::WeeklyRewardSlotBridge* bridge = slots_[static_cast<std::size_t>(i)].Get();
    if (!bridge) continue;
    // Continues the example: the due slot shows day 1 * 7 + 2 + 1 = 10, and the row runs from 8 to
    // 14.
    bridge->UpdateDay(l * n + i + 1);
    if (ClaimableRewardSlot* slot = bridge->ClaimableRewardSlot())
      slot->UpdateStatus(i == c   ? ClaimableRewardSlot::Status::Selected
                         : i < c ? ClaimableRewardSlot::Status::Claimed
                                 : ClaimableRewardSlot::Status::NotSelected);
  }
  ClaimableRewardSlot* due = SlotAt(c);
  // A missing due slot counts as not multipliable, so the plain item button shows; Claim then logs
  // the missing slot and gives nothing.
  const bool multiply = due && due->IsAnyCanMultiply();
  SetButtonsShown(multiply, !multiply);
}

void WeeklyBonusManager::Claim(bool multiply) {
  const int n = SlotCount();
  if (n == 0) {
    Engine::Debug::LogError("WeeklyBonusManager: no day slots; nothing to claim", this);
    return;
  }
  // The buttons hide below; a click that still arrives (an ad's late reward) claims nothing more.
  if (claiming_) return;
  ClaimableRewardSlot* slot = SlotAt(GetClaimIndex(n));
  if (!slot) {
    Engine::Debug::LogError("WeeklyBonusManager: the due day has no reward slot", this);
    return;
  }
  SetButtonsShown(false, false);
  // Set before the slot is asked, because the callback clears it: set afterwards, a callback that
  // ran at once would leave it true and block later claims.
  claiming_ = true;
  Engine::Ref<WeeklyBonusManager> self = this;
  // The ad doubles the reward by factor. Date and count change only when the slot calls back, not
  // on the click.
  slot->Claim(multiply ? 2.f : 1.f, [self] {
    if (WeeklyBonusManager* m = self.Get()) m->OnClaimCompleted();
  });
}

void WeeklyBonusManager::OnClaimCompleted() {
  // The time of completion counts, not that of the click: a claim pressed at 23:59 and completed
  // at 00:01 belongs to the new day.
  lastClaim_ = LocalDateTime::Now();
  if (_claimDate.HasReference()) _claimDate.SetValue(lastClaim_.ToText());
  if (_claimedCount.HasReference()) _claimedCount.SetValue(_claimedCount.Value() + 1);
  claiming_ = false;
  Engine::Ref<WeeklyBonusManager> self = this;
  // Date and count are already set here, so the wait only postpones the closing.
  Tarnwick::Common::Runtime::DelayedCall::WaitForSeconds(_delayToCloseAfterClaimed, [self] {
    if (WeeklyBonusManager* m = self.Get()) m->onClaimedReward.Raise();
  });
}

void WeeklyBonusManager::SubtractClaimedDay() {
  if (NeverClaimed()) return;
  // A claim on the 10th at 15:00 becomes the 9th at 00:00, so on the 10th DaysLeft goes from 0 to
  // 1 and the bonus is due again. Each further event moves it one more day back.
  lastClaim_ = lastClaim_.Date().AddDays(-1);
  _claimDate.SetValue(lastClaim_.ToText());
}

// ---- WeeklyBonusMenu ----

void WeeklyBonusMenu::ReadParams() {
  if (!_rawParams.HasReference()) return;
  try {
    params_->Parse(_rawParams.Value());
  } catch (const std::exception& error) {
    Engine::Debug::LogError(std::string("WeeklyBonusMenu: gate parameters refused, the last good ones stay: ") +
                                error.what(),
                            this);
  }
}

bool WeeklyBonusMenu::ValidAutoOpenSubMenu() {
  // Read again here because the subscription to the text lives only while the menu is open.
  ReadParams();
  const WeeklyBonusManager* manager = _weeklyBonusManager.Get();
  if (!manager || !manager->IsAvailable()) return false;
  if (!params_->IsParsed()) return false;
  const int level = _sceneManagerData.CurrentLevelNumber().HasReference()
                        ? _sceneManagerData.CurrentLevelNumber().Value()
                        : 0;
  return params_->AdFeatureActive(level);
}

void WeeklyBonusMenu::OnInited() {
  ReadParams();
  WeeklyBonusManager* manager = _weeklyBonusManager.Get();
  if (!manager) {
    Engine::Debug::LogError("WeeklyBonusMenu: no weekly bonus manager", this);
    return;
  }
  // Hands over the same object that ReadParams refills, so the manager sees later values without
  // another Init.
  manager->Init(params_);
  claimedToken_ = manager->onClaimedReward.Add(this, [this] { OnClaimed(); });
}

void WeeklyBonusMenu::OnClaimed() {
  Tweening::TweenRunnerBase* runner = _disableTween.Get();
  if (!runner) {
    CompletedCloseSubMenu();
    return;
  }
  Tweening::TweeningExtentions::ConstructTween(*runner, disableHandle_, true);
  Engine::Ref<WeeklyBonusMenu> self = this;
  // Attached before the handle is pushed to run, so the completion that closes the menu is not
  // missed.
  disableHandle_->AddOnCompleteIfAlive([self](Tweening::ITween&) {
    if (WeeklyBonusMenu* menu = self.Get()) menu->CompletedCloseSubMenu();
  });
  disableHandle_->Push(Tweening::UpdateType::Update);
}

void WeeklyBonusMenu::OnOpenedMenu() {
  rawParamsSubscription_.Subscribe(_rawParams, this, [this] { ReadParams(); });
  // Refreshed at each opening, so claims stored since the last one show.
  if (WeeklyBonusManager* manager = _weeklyBonusManager.Get()) manager->UpdateUI();
}

void WeeklyBonusMenu::OnClosedMenu() { rawParamsSubscription_.Unsubscribe(); }

}  // namespace Game::Scripts::Runtime::WeeklyBonus
