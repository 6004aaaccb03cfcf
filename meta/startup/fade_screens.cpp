/*
 * Plays the screens around a level change. FadeScreen hooks the level events and jumps a tween
 * straight to its end state. TransitionFadeScreen works in stages: showing runs the transition
 * effect and then the loading indicator, hiding runs the indicator's exit, then a second effect,
 * and switches the object off. Each stage starts the next from its completion callback, with the
 * caller's action last. Both directions share one transition handle and one loading handle, so
 * StopTweens comes before either run.
 */
#include "meta/startup/fade_screens.hpp"

#include <cmath>

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tweening_extentions.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime {

using Tarnwick::Tweening::Runtime::Easing;
using Tarnwick::Tweening::Runtime::ITween;
using Tarnwick::Tweening::Runtime::Tween;
using Tarnwick::Tweening::Runtime::TweeningExtentions;
using Tarnwick::Tweening::Runtime::TweenRunnerBase;
using Tarnwick::Tweening::Runtime::UpdateType;

#define LIB "Game.Scripts.Runtime"
ENGINE_REGISTER(FadeScreen, "Game.Scripts.Runtime.FadeScreen", LIB,
                .Field("_fadeIn", &FadeScreen::_fadeIn)
                .Field("_fadeOut", &FadeScreen::_fadeOut))
ENGINE_REGISTER(TransitionFadeScreen, "Game.Scripts.Runtime.TransitionFadeScreen", LIB,
                .Field("_parentCanvas", &TransitionFadeScreen::_parentCanvas)
                .Field("_transitionAnimator", &TransitionFadeScreen::_transitionAnimator)
                .Field("_showProfile", &TransitionFadeScreen::_showProfile)
                .Field("_hideProfile", &TransitionFadeScreen::_hideProfile)
                .Field("_transitionImage", &TransitionFadeScreen::_transitionImage)
                .Field("_parentLoading", &TransitionFadeScreen::_parentLoading)
                .Field("_enableLoading", &TransitionFadeScreen::_enableLoading)
                .Field("_disableLoading", &TransitionFadeScreen::_disableLoading))
#undef LIB

// --- FadeScreen ----------------------------------------------------------------------------

void FadeScreen::Snap(TweenRunnerBase* runner) {
  if (!runner) {
    Engine::Debug::LogError(gameObject()->name() + ": the fade screen has no tween runner for this state");
    return;
  }
  TweeningExtentions::ConstructTweenAndComplete(*runner, _tweenHandle, true);
}

void FadeScreen::Show() { Snap(_fadeIn.Get()); }
void FadeScreen::Hide() { Snap(_fadeOut.Get()); }

void FadeScreen::Subscribe() {
  Manager::Level().BeforeUnload.Add(this, &FadeScreen::OnLevelEvent);
  Manager::Level().BeforeLoad.Add(this, &FadeScreen::OnLevelEvent);
  Manager::BeforeLevelReload().Add(this, &FadeScreen::OnLevelReload);
  Manager::Level().AfterLoad.Add(this, &FadeScreen::OnLevelLoaded);
}

// Mirrors Subscribe pair by pair; a handler added there needs its removal here.
void FadeScreen::Unsubscribe() {
  Manager::Level().BeforeUnload.Remove(this, &FadeScreen::OnLevelEvent);
  Manager::Level().BeforeLoad.Remove(this, &FadeScreen::OnLevelEvent);
  Manager::BeforeLevelReload().Remove(this, &FadeScreen::OnLevelReload);
  Manager::Level().AfterLoad.Remove(this, &FadeScreen::OnLevelLoaded);
}

// --- TransitionFadeScreen -------------------------------------------------------------------

void TransitionFadeScreen::Awake() {
  // Puts the indicator into the end state of its exit tween before the object goes inactive, so
  // the first Show does not begin with the authored look.
  if (TweenRunnerBase* out = _disableLoading.Get())
    TweeningExtentions::ConstructTweenAndComplete(*out, _loadingHandle, true);
  SetActiveScreen(false);
}

void TransitionFadeScreen::SetActiveScreen(bool active) {
  if (Engine::UI::Canvas* canvas = _parentCanvas.Get()) canvas->SetEnabled(active);
  gameObject()->SetActive(active);
}

void TransitionFadeScreen::StopTweens() {
  _transitionHandle.StopIfAlive(false);
  // The values are reset before the stop, because a stopped tween is no longer alive for the reset
  // to act on.
  if (_loadingHandle) {
    _loadingHandle->ResetValuesIfAlive();
    _loadingHandle->StopIfAlive();
  }
}

bool TransitionFadeScreen::IsPlaying() const {
  // A tween that is missing, stopped or completed counts as not playing.
  const auto running = [](const std::shared_ptr<ITween>& t) { return t && !t->Stopped() && !t->IsCompleted(); };
  return running(_transitionHandle.GetValue()) || (_loadingHandle && running(_loadingHandle->Value()));
}

void TransitionFadeScreen::StartEffect(Platform::ScreenTransitions::TransitionProfile* profile) {
  if (auto* animator = _transitionAnimator.Get()) {
    // The previous effect left the progress at 1, so it goes back to 0 before the new profile is
    // used.
    animator->SetProgress(0.f);
    animator->SetProfile(profile);
  }
  if (Engine::SceneObject* image = _transitionImage.Get()) image->SetActive(true);
}

void TransitionFadeScreen::Show(Action onComplete) {
  StopTweens();
  StartEffect(_showProfile.Get());
  SetActiveScreen(true);
  // The indicator stays hidden while the effect plays; OnCompleteShowTransition brings it back.
  if (Engine::SceneObject* loading = _parentLoading.Get()) loading->SetActive(false);
  // The callback holds a reference that can turn null, not a bare pointer, because the tween may
  // finish after the screen is destroyed. In that case onComplete is not called.
  const Engine::Ref<TransitionFadeScreen> self(this);
  RunTransitionTween([self, onComplete = std::move(onComplete)] {
    if (TransitionFadeScreen* screen = self.Get()) screen->OnCompleteShowTransition(onComplete);
  });
}

void TransitionFadeScreen::RunTransitionTween(Action action) {
  auto* animator = _transitionAnimator.Get();
  const auto* profile = animator ? animator->Profile() : nullptr;
  const float duration = profile ? profile->Duration() : 0.f;
  // The negated test also catches NaN, along with zero, negative values and the 0 used when the
  // animator or profile is missing. On this path the action runs before the method returns.
  if (!(duration > 0.f)) {
    // A tween of no length would never end; the effect simply jumps to its end.
    if (animator) animator->SetProgress(1.f);
    if (action) action();
    return;
  }
  const Engine::Ref<TransitionFadeScreen> self(this);
  // Progress follows real time, so the effect still finishes while the game's time scale is 0. The
  // tween takes its callbacks before Push hands it over to run.
  _transitionHandle = Tween::Create(duration)
                          .SetEase(&Easing::Linear)
                          .SetIgnoreTimescale(true)
                          .AddOnUpdate([self](float progress) {
                            if (TransitionFadeScreen* screen = self.Get())
                              if (auto* a = screen->_transitionAnimator.Get()) a->SetProgress(progress);
                          })
                          .AddOnComplete([action = std::move(action)] {
                            if (action) action();
                          });
  _transitionHandle.Push(UpdateType::Update);
}

void TransitionFadeScreen::OnCompleteShowTransition(Action action) {
  if (Engine::SceneObject* loading = _parentLoading.Get()) loading->SetActive(true);
  // The effect image gives way to the indicator; StartEffect turns it on again for the next
  // transition.
  if (Engine::SceneObject* image = _transitionImage.Get()) image->SetActive(false);
  RunLoading(_enableLoading.Get(), std::move(action));
}

void TransitionFadeScreen::Hide(Action onComplete) {
  // A Show may still be under way on the same two handles, so both are stopped before the exit
  // reuses them.
  StopTweens();
  const Engine::Ref<TransitionFadeScreen> self(this);
  RunLoading(_disableLoading.Get(), [self, onComplete = std::move(onComplete)] {
    if (TransitionFadeScreen* screen = self.Get()) screen->ContinueHideWithTransition(onComplete);
  });
}

void TransitionFadeScreen::ContinueHideWithTransition(Action action) {
  if (Engine::SceneObject* loading = _parentLoading.Get()) loading->SetActive(false);
  StartEffect(_hideProfile.Get());
  const Engine::Ref<TransitionFadeScreen> self(this);
  RunTransitionTween([self, action = std::move(action)] {
    // The screen is switched off before the action runs, so the caller finds it inactive. Here
    // only the switch depends on the screen still existing: the action runs even if it was
    // destroyed.
    if (TransitionFadeScreen* screen = self.Get()) screen->SetActiveScreen(false);
    if (action) action();
  });
}

void TransitionFadeScreen::RunLoading(TweenRunnerBase* runner, Action then) {
  // A stage without a runner is skipped and the chain goes on at once, so the caller's action is
  // not lost.
  if (!runner) {
    if (then) then();
    return;
  }
  TweeningExtentions::ConstructTween(*runner, _loadingHandle, true);
  // Duration is read from the concrete Tween. Another kind of ITween gives null here and takes the
  // normal path below.
  const auto tween = std::dynamic_pointer_cast<Tween>(_loadingHandle->Value());
  if (tween && !(tween->Duration > 0.f)) {
    // A tween of no length never completes: take its end state and go on.
    Engine::Debug::LogWarning(runner->gameObject()->name() +
                              ": the loading indicator's tween has no duration; it ends at once");
    _loadingHandle->Push(UpdateType::Update);
    _loadingHandle->CompleteIfAlive();
    // Called by hand because this path returns before any completion callback is added. Adding one
    // as well could run the next stage twice.
    if (then) then();
    return;
  }
  // Added before Push, so the tween cannot complete without it. `then` is moved into the callback
  // and must not be used afterwards.
  _loadingHandle->AddOnCompleteIfAlive([then = std::move(then)](ITween&) {
    if (then) then();
  });
  _loadingHandle->Push(UpdateType::Update);
}

}  // namespace Game::Scripts::Runtime
