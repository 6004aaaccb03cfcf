/*
 * Turns a button press into a reward, either free from a counter or through a rewarded video, and
 * keeps the button's look in step with that. Changes in ad availability or in the free-click
 * counter lead to UpdateState, which derives access, icons and highlight; a click goes through
 * ButtonCallback to Success, directly or after ShowAd. A second component requests an interstitial
 * once it has been enabled long enough, and a third finishes tweens shortly after such an ad.
 * Awake has to fetch the ads manager and the button first, since the later steps work on those
 * references and skip what is null.
 */
#include "integrations/game/reward_ad_button.hpp"

#include <fmt/format.h>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "meta/menus/skip_rv_panel.hpp"

namespace Game::Scripts::Integrations {

using Tarnwick::Tweening::Runtime::TweeningExtentions;
using Tarnwick::Tweening::Runtime::TweenRunnerBase;

ENGINE_REGISTER(RewardAdButton, "Game.Scripts.Integrations.RewardAdButton", "Game.Scripts.Integrations",
                .Field("_loadingCircle", &RewardAdButton::_loadingCircle)
                .Field("_videoIcon", &RewardAdButton::_videoIcon)
                .Field("_freeClicksContent", &RewardAdButton::_freeClicksContent)
                .Field("_linkedNoThanksButton", &RewardAdButton::_linkedNoThanksButton)
                .Field("_isAutoHighlightControll", &RewardAdButton::_isAutoHighlightControll)
                .Field("_gloss", &RewardAdButton::_gloss)
                .Field("_highlightTween", &RewardAdButton::_highlightTween)
                .Field("_useFreeClicks", &RewardAdButton::_useFreeClicks)
                .Field("_maxFreeClicksCount", &RewardAdButton::_maxFreeClicksCount)
                .Field("_freeClicksProp", &RewardAdButton::_freeClicksProp)
                .Field("_disableNoThanksButtonInFreeMode", &RewardAdButton::_disableNoThanksButtonInFreeMode))
ENGINE_REGISTER(InterPoint::TypeData, "Game.Scripts.Integrations.InterPoint+TypeData", "Game.Scripts.Integrations",
                .Field("_type", &InterPoint::TypeData::_type)
                .Field("_requireType", &InterPoint::TypeData::_requireType))
ENGINE_REGISTER(InterPoint, "Game.Scripts.Integrations.InterPoint", "Game.Scripts.Integrations",
                .Field("_typeFilterEnabled", &InterPoint::_typeFilterEnabled)
                .Field("_typeFilter", &InterPoint::_typeFilter)
                .Field("_minDelayAfterActivation", &InterPoint::_minDelayAfterActivation)
                .Field("_placement", &InterPoint::_placement)
                .Field("_activateButtonCallback", &InterPoint::_activateButtonCallback))
ENGINE_REGISTER(AfterInterForceTween, "Game.Scripts.Integrations.AfterInterForceTween", "Game.Scripts.Integrations",
                .Field("_tweens", &AfterInterForceTween::_tweens)
                .Field("_forceCompleteDuration", &AfterInterForceTween::_forceCompleteDuration))

namespace {
// Yields null both without a registry and without a registered manager, so callers test the result
// instead of catching an error.
AdsManager* FetchAdsManager() {
  ComponentRegistry* registry = IntegrationManager::ServiceLocator();
  AdsManager* manager = nullptr;
  if (registry) registry->TryGet(manager);
  return manager;
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// RewardAdButton

void RewardAdButton::DefaultOnAdSuccess() { throw Engine::InvalidOperationError(std::string(Texts::NoSuccessAction)); }

// A missing manager is logged but doesn't stop the setup: the click handler is still added,
// because free clicks work without ads. The highlight starts switched off, and the UpdateState
// call in OnEnable decides whether it comes on.
void RewardAdButton::Awake() {
  adsManager = FetchAdsManager();
  if (!adsManager) Engine::Debug::LogError(std::string(Texts::NoAdsManager), this);
  button = GetComponent<Engine::UI::Button>();
  if (Engine::UI::Button* b = button.Get()) _clickToken = b->onClick.Add(this, [this] { ButtonCallback(); });
  SetHighlight(false);
}

void RewardAdButton::OnDestroy() {
  if (Engine::UI::Button* b = button.Get()) b->onClick.Remove(_clickToken);
}

void RewardAdButton::OnEnable() {
  isEnabled = true;
  // The default name means that no placement has been assigned yet, so there is nothing to track.
  // A placement the manager already tracks is followed at once; otherwise the request waits one
  // frame.
  if (!IsFreeClickModeActive() && placement != DEFAULT_PLACEMENT_NAME) {
    if (adsManager && adsManager->IsTrackedAdContains(placement, AdType::RewardedVideo)) StartTracking();
    else StartCoroutine(TrackNextFrame());
  }
  if (_useFreeClicks && _freeClicksProp.HasReference()) {
    _freeClicksProp.ValueChanged().Add(this, &RewardAdButton::OnFreeClicksChanged);
    // Remembers that the handler was really added, so OnDisable removes it even if _useFreeClicks
    // is switched off in between.
    _freeClicksSubscribed = true;
  }
  UpdateState();
}

void RewardAdButton::OnDisable() {
  // Coroutines stop first: a TrackNextFrame still waiting would otherwise start tracking after
  // StopTracking has run, for a button that is disabled.
  StopAllCoroutines();
  isEnabled = false;
  if (placement != DEFAULT_PLACEMENT_NAME) StopTracking();
  if (_freeClicksSubscribed && _freeClicksProp.HasReference())
    _freeClicksProp.ValueChanged().Remove(this, &RewardAdButton::OnFreeClicksChanged);
  _freeClicksSubscribed = false;
  SetActive(_linkedNoThanksButton, false);
}

void RewardAdButton::StartTracking() {
  if (AdsManager* m = adsManager.Get())
    m->TrackAdAvailabilityChange(placement, AdType::RewardedVideo, this, [this] { UpdateState(); });
}

// The entry is identified by placement, ad type and this object, so the call has to run while
// placement still holds the name that was tracked.
void RewardAdButton::StopTracking() {
  if (AdsManager* m = adsManager.Get()) m->StopTrackAdAvailabilityChange(placement, AdType::RewardedVideo, this);
}

Engine::Routine RewardAdButton::TrackNextFrame() {
  co_await Engine::NextFrame{};
  StartTracking();
}

void RewardAdButton::OnFreeClicksChanged(const int&, const int&) { UpdateState(); }

int RewardAdButton::FreeClicksUsed() const { return _freeClicksProp.HasReference() ? _freeClicksProp.Value() : 0; }

// With a maximum of 2, a counter of 0 or 1 gives a free click and 2 ends the mode. Without a bound
// counter the used number reads as 0, so any positive maximum keeps the mode on.
bool RewardAdButton::IsFreeClickModeActive() const {
  return _useFreeClicks && _maxFreeClicksCount > 0 && FreeClicksUsed() < _maxFreeClicksCount;
}

void RewardAdButton::SetMaxFreeClicksCount(int count) {
  _maxFreeClicksCount = count;
  UpdateState();
}

// Recomputes the whole visible state and can be called at any time. Free mode grants access
// without asking the manager; outside it, a missing manager means no access, which disables the
// button and shows the loading circle.
void RewardAdButton::UpdateState() {
  isFreeClickMode = IsFreeClickModeActive();
  AdsManager* m = adsManager.Get();
  const bool access = isFreeClickMode || (m && m->IsTrackedAdAvailable(placement, AdType::RewardedVideo));
  if (Engine::UI::Button* b = button.Get()) b->interactable = access;
  SetActive(_loadingCircle, !access);
  SetActive(_videoIcon, access);
  if (Engine::Component* content = _freeClicksContent.Get()) content->gameObject()->SetActive(isFreeClickMode);
  if (_isAutoHighlightControll) {
    // The highlight follows the access being computed now.
    const bool previous = _rewardAccess;
    _rewardAccess = access;
    RefreshHighlight();
    // The old value is put back so that the comparison below still detects the change. Left at the
    // new value, access and _rewardAccess would be equal and onRewardAccessChanged would not be
    // raised under automatic highlighting.
    _rewardAccess = previous;
  }
  SetActive(_linkedNoThanksButton, !(_disableNoThanksButtonInFreeMode && isFreeClickMode));
  if (access != _rewardAccess) {
    // Stored before the event is raised, so a listener that calls RewardAccess reads the new
    // value.
    _rewardAccess = access;
    onRewardAccessChanged.Raise();
  }
}

void RewardAdButton::RefreshHighlight() { SetHighlight(_rewardAccess && additionalLockReasons.empty()); }

// The gloss follows the flag in any case; the tween is optional, and one that is disabled or null
// is left out.
void RewardAdButton::SetHighlight(bool on) {
  _highlighted = on;
  SetActive(_gloss, on);
  TweenRunnerBase* tween = _highlightTween.Enabled ? _highlightTween.Value.Get() : nullptr;
  if (!tween) return;
  if (on) tween->Run();
  else tween->StopAndReset();
}

// Reasons form a set, not a count: adding the same one twice has no further effect, and a single
// removal lifts it. A reason turns off the highlight only; the button stays clickable.
void RewardAdButton::AddAdditionalLockState(std::string_view reason) {
  if (additionalLockReasons.emplace(reason).second && _isAutoHighlightControll) RefreshHighlight();
}

void RewardAdButton::RemoveAdditionalLockState(std::string_view reason) {
  auto it = additionalLockReasons.find(reason);
  if (it == additionalLockReasons.end()) return;
  additionalLockReasons.erase(it);
  if (_isAutoHighlightControll) RefreshHighlight();
}

void RewardAdButton::SetRewardAdCallback(std::string_view newPlacement, std::function<void()> onSuccess) {
  UpdatePlacement(newPlacement);
  // An empty function is replaced by the throwing default, so onRewardSuccess can be called
  // without a test and a forgotten action shows up as a logged error on click.
  onRewardSuccess = onSuccess ? std::move(onSuccess) : std::function<void()>(&RewardAdButton::DefaultOnAdSuccess);
}

void RewardAdButton::UpdatePlacement(std::string_view newPlacement) {
  if (newPlacement == placement) return;
  // Tracking of the old placement ends before the name is overwritten, because StopTracking looks
  // it up by the current name. While disabled, just the name changes and OnEnable starts the
  // tracking later.
  if (isEnabled && placement != DEFAULT_PLACEMENT_NAME) StopTracking();
  placement = std::string(newPlacement);
  if (isEnabled) StartCoroutine(TrackNextFrame());
}

void RewardAdButton::ButtonCallback() {
  // An error of the success action ends this click, not the game.
  try {
    if (!isFreeClickMode) {
      // With an ad-skip ticket the player chooses between the ticket and the ad.
      Runtime::Menus::SkipRVPanel* skipPanel = Runtime::Menus::SkipRVPanel::Instance();
      if (skipPanel && skipPanel->IsCanUse()) {
        // The choice may come after this click has ended, so both callbacks hold a Ref and look
        // the button up again instead of keeping a raw pointer.
        Engine::Ref<RewardAdButton> self(this);
        skipPanel->BeginSelection(
            [self] {
              if (RewardAdButton* b = self.Get()) b->Success();
            },
            [self] {
              if (RewardAdButton* b = self.Get()) b->ShowAd();
            });
        return;
      }
      ShowAd();
      return;
    }
    // The reward runs before the counter goes up, so an action that throws doesn't use up a free
    // click. With a maximum of 2, raising the counter from 1 to 2 ends free mode through
    // OnFreeClicksChanged.
    Success();
    if (isFreeClickMode && _freeClicksProp.HasReference()) _freeClicksProp.SetValue(_freeClicksProp.Value() + 1);
  } catch (const std::exception& error) {
    Engine::Debug::LogException(error, this);
  }
}

void RewardAdButton::ShowAd() {
  if (SkipAdsForDevelopment) {
    Success();
    return;
  }
  AdsManager* m = adsManager.Get();
  if (!m) {
    Engine::Debug::LogError(std::string(Texts::NoAdsManager), this);
    return;
  }
  Engine::Ref<RewardAdButton> self(this);
  m->ShowRewardedVideo(placement, [self] {
    if (RewardAdButton* b = self.Get()) b->Success();
  });
}

void RewardAdButton::Success() {
  // Started ahead of the action, so the sound is already scheduled if the action throws. An
  // inactive button still grants the reward, but without the sound.
  if (isActiveAndEnabled()) StartCoroutine(RaiseSoundAtEndOfFrame());
  onRewardSuccess();
}

Engine::Routine RewardAdButton::RaiseSoundAtEndOfFrame() {
  co_await Engine::EndOfFrame{};
  onRewardSound.Raise();
}

// InterPoint

void InterPoint::Awake() {
  adsManager = FetchAdsManager();
  if (!adsManager) Engine::Debug::LogError(std::string(Texts::NoAdsManager), this);
  button = GetComponent<Engine::UI::Button>();
  if (_activateButtonCallback)
    if (Engine::UI::Button* b = button.Get()) _clickToken = b->onClick.Add(this, [this] { TryShowInter(); });
}

void InterPoint::OnDestroy() {
  if (Engine::UI::Button* b = button.Get()) b->onClick.Remove(_clickToken);
}

// Restarts the delay on each activation. Until the first one, activationTime holds the largest
// float, which makes the elapsed time hugely negative and blocks the ad.
void InterPoint::OnEnable() { activationTime = Engine::Time::time(); }

void InterPoint::TryShowInter() {
  // With the filter on, an unbound type property counts as a mismatch, so no ad is requested.
  if (_typeFilterEnabled && !_typeFilter.IsRequire()) return;
  const float elapsed = Engine::Time::time() - activationTime;
  // Enabled at second 100 with a delay of 15, a call at 110 stops here and one at 115 passes. The
  // negated form also stops a NaN.
  if (!(elapsed >= _minDelayAfterActivation)) return;
  IntegrationManager::Log(fmt::format("{}{}", Texts::InterPointPrefix, elapsed));
  if (AdsManager* m = adsManager.Get()) m->TryToShowInterstitial(_placement);
}

// AfterInterForceTween

void AfterInterForceTween::TryForceStop() {
  ComponentRegistry* registry = IntegrationManager::ServiceLocator();
  if (!registry) throw Engine::KeyNotFoundError("Service of type " + AdsManager::StaticType().fullName + " is not registered");
  AdsManager* manager = registry->Get<AdsManager>();
  const float elapsed = Engine::Time::time() - manager->LastInterTime();
  // With a duration of 1, a call 0.4 seconds after the last interstitial finishes the tweens,
  // while one after 1.5 seconds leaves them alone; exactly 1 still counts.
  if (_forceCompleteDuration < elapsed) return;
  // Handles share the index of their tween, so a null runner leaves its slot unused instead of
  // shifting the others.
  handles.resize(_tweens.size());
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    TweenRunnerBase* runner = _tweens[i].Get();
    if (!runner) continue;
    runner->StopAndReset();
    TweeningExtentions::ConstructTweenAndComplete(*runner, handles[i], true);
  }
}

}  // namespace Game::Scripts::Integrations
