/*
 * Runs a timed reward offer, from deciding when it may appear to counting its claims. The resolver
 * compares two stored dates with the clock and publishes availability through the shared model. An
 * open request starts a new period if one is due and then raises the model's open event. The panel
 * reports its menu's state back through IsMenuOpened and maps ClaimNumber onto its containers. A
 * claimed container raises a static event, on which the panel advances ClaimNumber; once that
 * passes the last container, the panel sets RollingOfferEmpty, and the resolver starts the wait
 * for the next period.
 */
#include "integrations/game/rollingoffer/rolling_offer.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/core/delayed_call.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/reward_ad_button.hpp"

namespace Game::Scripts::Runtime::RollingOffer {

// The fields registered for these four classes are their authored members. The resolver's two
// dates are not among them: they travel as text in the model's JData and are read back in Start.
ENGINE_REGISTER(RollingOfferResolver, "Game.Scripts.Runtime.RollingOffer.RollingOfferResolver", "Game.Scripts.Runtime",
                .Implements<UI::ISceneService>()
                .Field("_useRollingOffer", &RollingOfferResolver::_useRollingOffer)
                .Field("_startFromLevel", &RollingOfferResolver::_startFromLevel)
                .Field("_levelCounter", &RollingOfferResolver::_levelCounter)
                .Field("_rollingOfferModel", &RollingOfferResolver::_rollingOfferModel)
                .Field("_menuOpenRequestEvent", &RollingOfferResolver::_menuOpenRequestEvent)
                .Field("_expirationTime", &RollingOfferResolver::_expirationTime)
                .Field("_nextTime", &RollingOfferResolver::_nextTime))
ENGINE_REGISTER(RollingOfferRewardsContainer, "Game.Scripts.Runtime.RollingOffer.RollingOfferRewardsContainer",
                "Game.Scripts.Runtime",
                .Field("_canvasGroup", &RollingOfferRewardsContainer::_canvasGroup)
                .Field("_claimButton", &RollingOfferRewardsContainer::_claimButton)
                .Field("_rewardAdButton", &RollingOfferRewardsContainer::_rewardAdButton)
                .Field("_isAdvertisingOffer", &RollingOfferRewardsContainer::_isAdvertisingOffer)
                .Field("_highlightGloss", &RollingOfferRewardsContainer::_highlightGloss)
                .Field("_highlightTween", &RollingOfferRewardsContainer::_highlightTween)
                .Field("_normalTween", &RollingOfferRewardsContainer::_normalTween)
                .Field("_claimTween", &RollingOfferRewardsContainer::_claimTween))
ENGINE_REGISTER(RollingOfferSequencePoint, "Game.Scripts.Runtime.RollingOffer.RollingOfferSequencePoint",
                "Game.Scripts.Runtime",
                .Field("_showMenuRequest", &RollingOfferSequencePoint::_showMenuRequest)
                .Field("_level", &RollingOfferSequencePoint::_level)
                .Field("_lastShowNumber", &RollingOfferSequencePoint::_lastShowNumber)
                .Field("_forceShowFromLevel", &RollingOfferSequencePoint::_forceShowFromLevel)
                .Field("_forceShowRepeat", &RollingOfferSequencePoint::_forceShowRepeat))
ENGINE_REGISTER(RollingOfferPanel, "Game.Scripts.Runtime.RollingOffer.RollingOfferPanel", "Game.Scripts.Runtime",
                .Field("_menuCanvasGroup", &RollingOfferPanel::_menuCanvasGroup)
                .Field("_postClaimDelay", &RollingOfferPanel::_postClaimDelay)
                .Field("_postClaimDuration", &RollingOfferPanel::_postClaimDuration)
                .Field("_animatedRect", &RollingOfferPanel::_animatedRect)
                .Field("_rollingOfferModel", &RollingOfferPanel::_rollingOfferModel)
                .Field("_parentRewards", &RollingOfferPanel::_parentRewards)
                .Field("_timeLabel", &RollingOfferPanel::_timeLabel)
                .Field("_timeUpLabel", &RollingOfferPanel::_timeUpLabel)
                .Field("_closeButton", &RollingOfferPanel::_closeButton))

Engine::Event<RollingOfferRewardsContainer&> RollingOfferRewardsContainer::sOnAnyClaimed;

using Engine::LocalDateTime;
using Status = Rewards::ClaimableRewardSlot::Status;
using Tarnwick::Core::Runtime::CoroutineExt;
namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Tweening = Tarnwick::Tweening::Runtime;

namespace {
// An unbound property reads as the fallback, so a missing number counts as 0 and a missing flag as
// false.
template <typename T>
T Read(const MVVM::Property<T>& property, T fallback = T{}) {
  return property.HasReference() ? property.Value() : fallback;
}
// Writing to an unbound property does nothing, so callers need no check of their own.
template <typename T>
void Write(MVVM::Property<T>& property, const T& value) {
  if (property.HasReference()) property.SetValue(value);
}
// A key that is missing, holds no string or cannot be parsed gives the zero date, which the
// resolver takes to mean that the event has not happened.
LocalDateTime DateMember(const nlohmann::json& data, std::string_view key) {
  const auto it = data.find(key);
  if (it == data.end() || !it->is_string()) return {};
  return LocalDateTime::Parse(it->get<std::string>()).value_or(LocalDateTime());
}
}  // namespace

// The event is static and outlives any one container, so its listeners have to be dropped
// explicitly on a reset.
ENGINE_STATIC_RESET([] { RollingOfferRewardsContainer::sOnAnyClaimed.Clear(); })

// ---- RollingOfferResolver ----

LocalDateTime RollingOfferResolver::RefreshDate() const {
  // Without a clear date the wait counts from the expiry, otherwise from the clear date. With the
  // default times, an offer opened at 10:00 and left unfinished refreshes 28800 + 86400 = 115200 s
  // later, at 18:00 the next day; one cleared at 11:00 refreshes at 11:00 the next day.
  return IsEmptyClearDate() ? reportingPoint_.AddSeconds(static_cast<std::int64_t>(_expirationTime) + _nextTime)
                            : clearDate_.AddSeconds(_nextTime);
}

// An open menu holds back the refresh, so the rewards on screen are not replaced by a new period
// while the player looks at them.
bool RollingOfferResolver::ValidRefresh() const { return RefreshDate() <= LocalDateTime::Now() && !MenuOpened(); }

bool RollingOfferResolver::UseRollingOffer() const {
  try {
    return _useRollingOffer.Value();
  } catch (const std::exception&) {
    return false;  // an unbound switch reads as off
  }
}
bool RollingOfferResolver::Empty() const { return Read(_rollingOfferModel.RollingOfferEmpty()); }
bool RollingOfferResolver::MenuOpened() const { return Read(_rollingOfferModel.IsMenuOpened()); }

// The flags start as false because the stored dates are not read until Start; the first evaluation
// there sets the real availability.
void RollingOfferResolver::Awake() {
  Write(_rollingOfferModel.RollingOfferAvailable(), false);
  Write(_rollingOfferModel.IsMenuOpened(), false);
}

void RollingOfferResolver::Start() {
  ReadData();
  UpdateAvailable();
}

void RollingOfferResolver::OnEnable() {
  emptySubscription_.Subscribe(_rollingOfferModel.RollingOfferEmpty(), this, [this] { UpdateAvailable(); });
  menuOpenedSubscription_.Subscribe(_rollingOfferModel.IsMenuOpened(), this, [this] { OnMenuOpenedChanged(); });
  openRequestSubscription_.Subscribe(_menuOpenRequestEvent, this, [this] { OpenRequest(); });
  // Only a switch backed by a property can announce a change, so there is nothing to subscribe to
  // in the other modes.
  if (_useRollingOffer.InPropertyMode())
    if (auto property = _useRollingOffer.Property()) useSubscription_.Subscribe(*property, this, [this] {
        UpdateAvailable();
      });
  // The level counter has no subscription here. Reaching _startFromLevel is therefore noticed at
  // the next evaluation, such as this one after a level has loaded.
  afterLoadToken_ = Tarnwick::SceneManagement::Runtime::WorldGraphManager::Level().AfterLoad.Add(
      this, [this](auto*, auto*, Engine::Scene) { UpdateAvailable(); });
  beforeSaveToken_ = Tarnwick::Saving::Runtime::SaveSystem::onBeforeSave().Add(this, [this] { OnBeforeSave(); });
  // Takes the current state as the starting point, so that OnMenuOpenedChanged can tell a real
  // closing from a notification that changes nothing.
  wasMenuOpened_ = MenuOpened();
  // On the first enable the dates are still unread and Start does the evaluation; on later ones
  // the timer stopped by OnDisable has to be set up again here.
  if (dataRead_) UpdateAvailable();
}

void RollingOfferResolver::OnDisable() {
  emptySubscription_.Unsubscribe();
  menuOpenedSubscription_.Unsubscribe();
  openRequestSubscription_.Unsubscribe();
  useSubscription_.Unsubscribe();
  Tarnwick::SceneManagement::Runtime::WorldGraphManager::Level().AfterLoad.Remove(afterLoadToken_);
  Tarnwick::Saving::Runtime::SaveSystem::onBeforeSave().Remove(beforeSaveToken_);
  StopTimer();
}

// A flag left at true would keep ValidRefresh false and the timer stopped, although no menu is
// open any more.
void RollingOfferResolver::OnDestroy() { Write(_rollingOfferModel.IsMenuOpened(), false); }

// The dates are compared with the clock, so a period may have expired or become due while the
// application was in the background.
void RollingOfferResolver::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && dataRead_) UpdateAvailable();
}

// Empty text gives a fresh object without a message. Text that is too long, malformed or not a
// JSON object is logged and replaced by an empty object, which leaves both dates at zero, as if
// the offer had never been opened.
void RollingOfferResolver::ReadData() {
  dataRead_ = true;
  const std::string text = Read(_rollingOfferModel.JData());
  data_ = nlohmann::json::object();
  if (!text.empty()) {
    // Two dates fit in far less; a text this long was not written here.
    constexpr std::size_t kMaxDataLength = 4096;
    // With exceptions turned off, a failed parse yields a discarded value. Like the null used for
    // overlong text, it fails the is_object test below, so both cases share one path.
    nlohmann::json parsed = text.size() <= kMaxDataLength ? nlohmann::json::parse(text, nullptr, false)
                                                          : nlohmann::json(nullptr);
    if (parsed.is_object()) {
      data_ = std::move(parsed);
    } else {
      Engine::Debug::LogError("RollingOfferResolver: stored offer data is no JSON object; it starts afresh", this);
      Write(_rollingOfferModel.JData(), std::string("{}"));
    }
  }
  reportingPoint_ = DateMember(data_, ReportingPointKey);
  clearDate_ = DateMember(data_, ClearDateKey);
}

// Zero dates are removed instead of written, which matches how DateMember reads a missing key.
// Other keys found in the stored object stay in data_ and are written back unchanged.
void RollingOfferResolver::WriteData() {
  if (reportingPoint_.IsZero())
    data_.erase(std::string(ReportingPointKey));
  else
    data_[std::string(ReportingPointKey)] = reportingPoint_.ToText();
  if (clearDate_.IsZero())
    data_.erase(std::string(ClearDateKey));
  else
    data_[std::string(ClearDateKey)] = clearDate_.ToText();
  Write(_rollingOfferModel.JData(), data_.dump(2));
}

// Starts the _nextTime wait from this moment and puts the date into the model at once; an earlier
// clear date is overwritten.
void RollingOfferResolver::StampClearDate() {
  clearDate_ = LocalDateTime::Now();
  WriteData();
}

void RollingOfferResolver::StopTimer() { CoroutineExt::StopCoroutine(*this, timer_); }

void RollingOfferResolver::UpdateAvailable() {
  // A start level of 0 or less turns the offer off. With the default of 10, level 9 is refused and
  // level 10 passes; an unbound counter reads 0 and never passes.
  if (!UseRollingOffer() || _startFromLevel <= 0 || Read(_levelCounter) < _startFromLevel) {
    StopTimer();
    Write(_rollingOfferModel.RollingOfferAvailable(), false);
    return;
  }
  const bool never = IsEmptyReportingTime();
  const bool expired = IsExpiryDate();
  const bool due = ValidRefresh();
  const bool empty = Empty();
  // The offer is available before its first period, when a new one is due, or while the current
  // one is neither emptied nor expired. Opened at 10:00 with the default times, it is available
  // until 18:00, then unavailable until 18:00 the next day.
  Write(_rollingOfferModel.RollingOfferAvailable(), never || due || !(empty || expired));
  // The first evaluation that finds the offer emptied records the moment. Later ones see a clear
  // date and leave it alone, otherwise each check would push the refresh further away.
  if (empty && IsEmptyClearDate()) {
    StampClearDate();
    RestartUpdateAvailableTimer();
  } else if (never || due) {
    // Nothing changes with time from here on: the offer stays available until the player opens it,
    // so no timer is needed.
    StopTimer();
  } else {
    RestartUpdateAvailableTimer();
  }
}

void RollingOfferResolver::RestartUpdateAvailableTimer() {
  StopTimer();
  // No timer runs while the menu is open; closing it evaluates the offer again and restarts the
  // timer if needed.
  if (!UseRollingOffer() || MenuOpened()) return;
  const LocalDateTime now = LocalDateTime::Now();
  std::int64_t wait = 0;
  // An expired or emptied offer waits for its refresh, a running one for its expiry. The extra
  // second added below carries the check past the limit, because IsExpiryDate is still false at
  // the exact expiry: 28800 s left gives a timer of 28801 s.
  if (IsExpiryDate() || Empty())
    wait = ValidRefresh() ? 1 : RefreshDate().Seconds() - now.Seconds();
  else
    wait = ExpiryDate().Seconds() - now.Seconds();
  // A clock set back gives a negative wait: the timer then fires within a second.
  timerWait_ = static_cast<float>(std::max<std::int64_t>(wait, 0)) + 1.f;
  Engine::Debug::Log(fmt::format("RollingOfferResolver: availability checked again in {} s", wait), this);
  // The handle is cleared before the evaluation so that TimerWait no longer reports the finished
  // timer, and UpdateAvailable is free to store a new one.
  timer_ = CoroutineExt::WaitForSecondsRealtime(*this, timerWait_, [this] {
    timer_ = {};
    UpdateAvailable();
  });
}

// The refresh comes before the open event, so the panel already finds the reset claim number and
// the new correction multiplier when it fills its containers. A period still running is opened as
// it stands, with its claims kept.
void RollingOfferResolver::OpenRequest() {
  if (!Read(_rollingOfferModel.RollingOfferAvailable())) return;
  if (IsEmptyReportingTime() || ValidRefresh()) RefreshOffer();
  if (_rollingOfferModel.OpenRollingOffer().HasReference()) _rollingOfferModel.OpenRollingOffer().Invoke();
}

void RollingOfferResolver::RefreshOffer() {
  // The first period leaves the multiplier as it is; each later one raises it by 1, and the panel
  // scales the correction factor with it.
  if (!IsEmptyReportingTime())
    Write(_rollingOfferModel.CorrectionMultiplierNumber(), Read(_rollingOfferModel.CorrectionMultiplierNumber()) + 1);
  reportingPoint_ = LocalDateTime::Now();
  clearDate_ = {};
  WriteData();
  // Goes back to the default state of the bound member instead of a number fixed here, so the
  // first reward is offered again only if that default is 1.
  MVVM::Property<int>& claim = _rollingOfferModel.ClaimNumber();
  if (claim.HasReference())
    if (const auto member = claim.Reference()) claim.SetObjectValue(member->DefaultState());
  // Written after the dates and the claim number because the resolver listens to this property: an
  // evaluation set off by it must already see the new period.
  Write(_rollingOfferModel.RollingOfferEmpty(), false);
  RestartUpdateAvailableTimer();
}

void RollingOfferResolver::OnMenuOpenedChanged() {
  const bool opened = MenuOpened();
  const bool closed = wasMenuOpened_ && !opened;
  wasMenuOpened_ = opened;
  // Only the change from open to closed goes on. Opening just stops the timer, and a repeated
  // notification does nothing.
  if (!closed) {
    if (opened) StopTimer();
    return;
  }
  // The wait for the next period counts from closing the menu, not from the expiry or last claim
  // that happened while it was open. An offer closed before its expiry with rewards left gets no
  // clear date and can be opened again.
  if (IsExpiryDate() || !IsEmptyClearDate()) StampClearDate();
  UpdateAvailable();
}

void RollingOfferResolver::OnBeforeSave() {
  // If the game ends with the menu still open, no closing is seen. Stamping before the save keeps
  // the wait close to the moment the player left.
  if (MenuOpened() && (IsExpiryDate() || !IsEmptyClearDate())) StampClearDate();
}

// ---- RollingOfferRewardsContainer ----

void RollingOfferRewardsContainer::Awake() {
  slot_ = GetComponent<Rewards::ClaimableRewardSlot>();
  // The callbacks hold a reference that is looked up when they run, so a click or an ad reward
  // arriving after the container is gone does nothing.
  Engine::Ref<RollingOfferRewardsContainer> self = this;
  if (Engine::UI::Button* button = _claimButton.Get())
    clickToken_ = button->onClick.Add([self] {
      if (RollingOfferRewardsContainer* c = self.Get()) c->TryClaimReward();
    });
  if (Integrations::RewardAdButton* ad = _rewardAdButton.Get()) {
    ad->SetRewardAdCallback(ad->Placement(), [self] {
      if (RollingOfferRewardsContainer* c = self.Get()) c->TryClaimReward();
    });
    // Only an ad offer's highlight depends on whether the ad can be had, so other containers need
    // not listen for it.
    if (_isAdvertisingOffer) accessToken_ = ad->onRewardAccessChanged.Add(this, [this] { RefreshHighlight(); });
  }
}

void RollingOfferRewardsContainer::OnDestroy() {
  if (Engine::UI::Button* button = _claimButton.Get()) button->onClick.Remove(clickToken_);
  if (Integrations::RewardAdButton* ad = _rewardAdButton.Get()) ad->onRewardAccessChanged.Remove(accessToken_);
}

// The panel re-activates containers for a new period, which leads through here. The normal tween
// is completed at once, so the container appears in its end state without playing it.
void RollingOfferRewardsContainer::OnEnable() {
  if (Tweening::TweenRunnerBase* normal = _normalTween.Get())
    Tweening::TweeningExtentions::ConstructTweenAndComplete(*normal, normalHandle_, true);
}

void RollingOfferRewardsContainer::OnDisable() {
  if (claimHandle_) claimHandle_->StopIfAlive(false);
}

bool RollingOfferRewardsContainer::Selected() const {
  const Rewards::ClaimableRewardSlot* slot = slot_.Get();
  return slot && slot->LastStatus() == Status::Selected;
}

void RollingOfferRewardsContainer::SetAccessStatus(Status status) {
  // The slot has to be updated first: the highlight and the interactable state below are both
  // worked out from the status read back from it.
  if (Rewards::ClaimableRewardSlot* slot = slot_.Get()) slot->UpdateStatus(status);
  // Leaving Selected ends the pending claim, so the container can be claimed again when a later
  // period selects it.
  if (status != Status::Selected) claimPending_ = false;
  RefreshHighlight();
  const bool interactable = Selected();
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->interactable = interactable;
  if (Integrations::RewardAdButton* ad = _rewardAdButton.Get()) {
    if (interactable)
      ad->RemoveAdditionalLockState(LockReason);
    else
      ad->AddAdditionalLockState(LockReason);
  }
}

void RollingOfferRewardsContainer::RefreshHighlight() {
  const Integrations::RewardAdButton* ad = _rewardAdButton.Get();
  // An ad offer is highlighted only while its ad reward can be had; a free one is highlighted as
  // soon as it is selected.
  const bool on = Selected() && (!_isAdvertisingOffer || (ad && ad->RewardAccess()));
  highlighted_ = on;
  if (Engine::SceneObject* gloss = _highlightGloss.Get()) gloss->SetActive(on);
  Tweening::TweenRunnerBase* runner = _highlightTween.Get();
  if (!runner) return;
  if (on) {
    // A highlight still alive is left running, since this method is called again on status and ad
    // access changes and would otherwise restart the tween.
    if (!highlightHandle_ || !highlightHandle_->IsAlive())
      Tweening::TweeningExtentions::ConstructTweenAndPush(*runner, highlightHandle_, false);
  } else if (highlightHandle_) {
    highlightHandle_->StopIfAlive(false);
    highlightHandle_->ResetValuesIfAlive();
  }
}

void RollingOfferRewardsContainer::TryClaimReward() {
  Rewards::ClaimableRewardSlot* slot = slot_.Get();
  if (!slot || !Selected()) return;
  // The slot turns Claimed only when its rewards report, a frame or more
  // later: until then a second tap or a late ad reward must not claim again.
  if (claimPending_ || slot->IsClaimingProcess()) return;
  claimPending_ = true;
  slot->Claim(1.f, nullptr);
  Engine::Ref<RollingOfferRewardsContainer> self = this;
  // The panel hears of the claim one frame later, and the container is looked up again then, so
  // one destroyed in between raises nothing.
  Tarnwick::Common::Runtime::DelayedCall::WaitForFrame([self] {
    if (RollingOfferRewardsContainer* c = self.Get()) sOnAnyClaimed.Raise(*c);
  });
  if (Tweening::TweenRunnerBase* runner = _claimTween.Get()) {
    Tweening::TweeningExtentions::ConstructTween(*runner, claimHandle_, true);
    // The callback is attached between building the tween and pushing it, so it is in place before
    // the tween can finish. Without a claim tween the container is hidden straight away.
    claimHandle_->AddOnCompleteIfAlive([self](Tweening::ITween&) {
      if (RollingOfferRewardsContainer* c = self.Get()) c->gameObject()->SetActive(false);
    });
    claimHandle_->Push(Tweening::UpdateType::Update);
  } else {
    gameObject()->SetActive(false);
  }
}

// ---- RollingOfferSequencePoint ----

bool RollingOfferSequencePoint::ValidAutoOpenSubMenu() {
  // With the defaults of 11 and 10 the offer opens at levels 11, 21, 31 and so on; level 16 leaves
  // a remainder of 5 and is skipped. The stored show number stops a second opening at the same
  // level.
  const int level = Read(_level);
  if (Read(_lastShowNumber) >= level) return false;
  if (level < _forceShowFromLevel) return false;
  // A repeat of 0 (or less) never matches.
  if (_forceShowRepeat <= 0) return false;
  return (level - _forceShowFromLevel) % _forceShowRepeat == 0;
}

void RollingOfferSequencePoint::OnOpenedMenu() { Write(_lastShowNumber, Read(_level)); }

void RollingOfferSequencePoint::ShowSubMenu(Continuation onComplete) {
  if (_showMenuRequest.HasReference()) _showMenuRequest.Invoke();
  const Tarnwick::Components::Runtime::Menu* menu = Menu();
  // The menu is checked right after the request, so one that opens later counts as not opened. An
  // open menu holds the continuation; otherwise older ones are dropped before the new one is
  // scheduled, so the queue is not continued twice.
  if (menu && menu->_opened()) {
    Hold(std::move(onComplete));
    return;
  }
  DropHeldContinuation();
  Tarnwick::Common::Runtime::DelayedCall::StopOnVirtualEngine(nextFrame_);
  nextFrame_ = {};
  nextFrame_ = Tarnwick::Common::Runtime::DelayedCall::WaitForFrame(std::move(onComplete));
}

void RollingOfferSequencePoint::ForceCloseSubMenu() {
  // A continuation waiting for the next frame is cancelled first, or it would still run after the
  // forced close.
  Tarnwick::Common::Runtime::DelayedCall::StopOnVirtualEngine(nextFrame_);
  nextFrame_ = {};
  MenuSequencePoint::ForceCloseSubMenu();
}

// ---- RollingOfferPanel ----

void RollingOfferPanel::Awake() {
  menu_ = GetComponent<Tarnwick::Components::Runtime::Menu>();
  containers_.clear();
  // The order found here is the claim order: index 0 belongs to claim number 1.
  if (Engine::SceneObject* parent = _parentRewards.Get())
    for (RollingOfferRewardsContainer* c : parent->GetComponentsInChildren<RollingOfferRewardsContainer>(true))
      containers_.emplace_back(c);
  Engine::Ref<RollingOfferPanel> self = this;
  if (Tarnwick::Components::Runtime::Menu* menu = menu_.Get()) {
    openedToken_ = menu->_onOpen.AddListener([self] {
      if (RollingOfferPanel* p = self.Get()) p->OnOpened();
    });
    closedToken_ = menu->_onClose.AddListener([self] {
      if (RollingOfferPanel* p = self.Get()) p->OnClosed();
    });
  } else {
    Engine::Debug::LogError("RollingOfferPanel: no menu on its object", this);
  }
  claimedToken_ =
      RollingOfferRewardsContainer::sOnAnyClaimed.Add(this, [this](RollingOfferRewardsContainer& c) { OnAnyClaimed(c); });
  if (Engine::UI::Button* close = _closeButton.Get()) {
    // Remembers the button that issued the token, so OnDestroy removes the listener from that one
    // even if _closeButton has been changed since.
    subscribedClose_ = close;
    closeToken_ = close->onClick.Add(this, [this] {
      if (Tarnwick::Components::Runtime::Menu* menu = menu_.Get()) menu->Close();
    });
  }
  UpdateEmptyState();
}

void RollingOfferPanel::OnDestroy() {
  if (Tarnwick::Components::Runtime::Menu* menu = menu_.Get()) {
    menu->_onOpen.RemoveListener(openedToken_);
    menu->_onClose.RemoveListener(closedToken_);
  }
  RollingOfferRewardsContainer::sOnAnyClaimed.Remove(claimedToken_);
  if (Engine::UI::Button* close = subscribedClose_.Get()) close->onClick.Remove(closeToken_);
  availableSubscription_.Unsubscribe();
}

// The claim number counts from 1. With 3, indexes 0 and 1 are Claimed, index 2 is Selected and the
// rest are NotSelected. When afresh is false the active states are left alone, so a container just
// claimed can finish its tween and hide itself.
void RollingOfferPanel::ShowRewards(bool afresh) {
  const int c = Read(_rollingOfferModel.ClaimNumber());
  const float f = Read(_rollingOfferModel.CorrectionValue()) *
                  static_cast<float>(Read(_rollingOfferModel.CorrectionMultiplierNumber()));
  for (std::size_t index = 0; index < containers_.size(); ++index) {
    RollingOfferRewardsContainer* container = containers_[index].Get();
    if (!container) continue;
    const int i = static_cast<int>(index);
    if (afresh) container->gameObject()->SetActive(i >= c - 1);
    container->SetAccessStatus(i == c - 1 ? Status::Selected : i < c - 1 ? Status::Claimed : Status::NotSelected);
    if (Rewards::ClaimableRewardSlot* slot = container->Slot()) slot->SetCorrectionFactor(f);
  }
}

void RollingOfferPanel::UpdateEmptyState() {
  // With five containers the offer is empty from claim number 6 on. The flag is written before the
  // menu closes, so the resolver knows of the empty offer when it handles the closing.
  const bool empty = Read(_rollingOfferModel.ClaimNumber()) > static_cast<int>(containers_.size());
  Write(_rollingOfferModel.RollingOfferEmpty(), empty);
  if (empty)
    if (Tarnwick::Components::Runtime::Menu* menu = menu_.Get()) menu->Close();
}

void RollingOfferPanel::OnOpened() {
  opened_ = true;
  ShowRewards(true);
  // Minutes left are never negative, so -1 forces Update to write the label on its next run.
  shownMinutes_ = -1;
  UpdateTimeLabels();
  availableSubscription_.Subscribe(_rollingOfferModel.RollingOfferAvailable(), this, [this] { UpdateTimeLabels(); });
  Write(_rollingOfferModel.IsMenuOpened(), true);
}

void RollingOfferPanel::OnClosed() {
  opened_ = false;
  availableSubscription_.Unsubscribe();
  Write(_rollingOfferModel.IsMenuOpened(), false);
}

RollingOfferResolver* RollingOfferPanel::Resolver() const {
  RollingOfferResolver* resolver = nullptr;
  UI::SceneServiceRegistry::TryGet(resolver);
  return resolver;
}

void RollingOfferPanel::UpdateTimeLabels() {
  const bool available = Read(_rollingOfferModel.RollingOfferAvailable());
  if (Engine::UI::Text* label = _timeLabel.Get()) label->gameObject()->SetActive(available);
  if (Engine::SceneObject* up = _timeUpLabel.Get()) up->SetActive(!available);
}

void RollingOfferPanel::Update() {
  if (!opened_) return;
  Engine::UI::Text* label = _timeLabel.Get();
  const RollingOfferResolver* resolver = Resolver();
  if (!label || !resolver) return;
  // Time left is held at 0 after the expiry and cut to whole minutes: 28800 s shows 08:00, 3599 s
  // shows 00:59, and the last 59 s show 00:00. The text is set only when the minute changes.
  const std::int64_t left = std::max<std::int64_t>(resolver->ExpiryDate().Seconds() - LocalDateTime::Now().Seconds(), 0);
  const std::int64_t minutes = left / 60;
  if (minutes == shownMinutes_) return;
  shownMinutes_ = minutes;
  label->SetText(fmt::format("{:02}:{:02}", minutes / 60, minutes % 60));
}

void RollingOfferPanel::OnAnyClaimed(RollingOfferRewardsContainer& container) {
  // The event is shared by every container in the program, so a claim from another panel's
  // container must not advance this offer.
  const bool ours = std::any_of(containers_.begin(), containers_.end(),
                                [&container](const Engine::Ref<RollingOfferRewardsContainer>& c) {
                                  return c.Get() == &container;
                                });
  if (!ours) return;
  // The next reward is not selected yet: it stays NotSelected, and so refuses claims, until
  // ShowRewards runs after the wait.
  Write(_rollingOfferModel.ClaimNumber(), Read(_rollingOfferModel.ClaimNumber()) + 1);
  container.SetAccessStatus(Status::Claimed);
  if (Engine::UI::CanvasGroup* group = _menuCanvasGroup.Get()) group->interactable = false;
  if (Engine::SceneObject* rect = _animatedRect.Get()) rect->SetActive(true);
  CoroutineExt::StopCoroutine(*this, postClaim_);
  // Negative times count as 0; the defaults give 0.3 + 0.3 = 0.6 s. Any earlier wait was stopped
  // above, so only the latest one unlocks the menu. The empty check comes last, which keeps the
  // menu open through the animation of the final claim.
  postClaim_ = CoroutineExt::WaitForSeconds(*this, std::max(_postClaimDelay, 0.f) + std::max(_postClaimDuration, 0.f),
                                            [this] {
                                              postClaim_ = {};
                                              if (Engine::SceneObject* rect = _animatedRect.Get()) rect->SetActive(false);
                                              if (Engine::UI::CanvasGroup* group = _menuCanvasGroup.Get())
                                                group->interactable = true;
                                              ShowRewards(false);
                                              UpdateEmptyState();
                                            });
}

}  // namespace Game::Scripts::Runtime::RollingOffer
