#pragma once
// Screens that cover the game's view.
//
// FadeScreen: a full-screen cover that jumps between its covered and its
// uncovered state, each the end state of an authored tween runner. The base
// kind covers while a level unloads, loads or reloads and uncovers once the
// level has loaded; subclasses follow other sources.
//
// TransitionFadeScreen: the animated level transition. Show plays the
// screen-transition effect to cover the view, then brings the loading
// indicator in and calls back; Hide takes the indicator out, plays the
// reverse effect and deactivates the screen. The effect runs in real time,
// so it also plays while the game's time scale is 0. A Show or Hide at any
// point stops what runs (without its completion) and starts over.

#include <functional>
#include <memory>

#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "platform/screentransitions/transition_animator.hpp"

namespace Game::Scripts::Runtime {

class FadeScreen : public Engine::Component {
  ENGINE_OBJECT(FadeScreen, Engine::Component)
 public:
  FadeScreen() = default;

  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }
  // Builds the covering tween (completing one still held), runs it and
  // completes it at once: the screen is covered in this frame.
  void Show();
  // The same with the uncovering tween.
  void Hide();

  virtual void Subscribe();
  virtual void Unsubscribe();

  // Authored: the covering and the uncovering tween.
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _fadeIn;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _fadeOut;

 protected:
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  using SceneHandle = Tarnwick::SceneManagement::Runtime::SceneHandle;

 private:
  void Snap(Tarnwick::Tweening::Runtime::TweenRunnerBase* runner);
  void OnLevelEvent(Manager*, SceneHandle*) { Show(); }
  void OnLevelReload(Manager*, SceneHandle*, Engine::Scene) { Show(); }
  void OnLevelLoaded(Manager*, SceneHandle*, Engine::Scene) { Hide(); }

  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _tweenHandle;
};

class TransitionFadeScreen final : public Engine::Component {
  ENGINE_OBJECT(TransitionFadeScreen, Engine::Component)
 public:
  using Action = std::function<void()>;

  TransitionFadeScreen() = default;

  // Takes the loading indicator out at once and hides the screen.
  void Awake() override;
  void OnDestroy() override { StopTweens(); }

  // `onComplete` runs once the view is covered and the indicator is in.
  void Show(Action onComplete);
  // `onComplete` (may be empty) runs once the view is uncovered.
  void Hide(Action onComplete = nullptr);
  // The canvas's enabled flag and this object's activity.
  void SetActiveScreen(bool active);
  void StopTweens();
  // A real-time linear tween over the current profile's duration drives the
  // effect's progress; then `action`. A profile without a duration (or no
  // profile) ends at once with the effect at its end.
  void RunTransitionTween(Action action);
  void OnCompleteShowTransition(Action action);
  void ContinueHideWithTransition(Action action);

  // Whether a covering or uncovering step is under way.
  bool IsPlaying() const;

  // Authored.
  Engine::Ref<Engine::UI::Canvas> _parentCanvas;
  Engine::Ref<Platform::ScreenTransitions::TransitionAnimator> _transitionAnimator;
  Engine::Ref<Platform::ScreenTransitions::TransitionProfile> _showProfile;
  Engine::Ref<Platform::ScreenTransitions::TransitionProfile> _hideProfile;
  Engine::Ref<Engine::SceneObject> _transitionImage;
  Engine::Ref<Engine::SceneObject> _parentLoading;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _enableLoading;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _disableLoading;

 private:
  // Builds the runner's tween into the loading handle (completing the one it
  // held) and runs it; `then` runs when it completes. Without a runner, or
  // with a tween that could never end, `then` runs at once.
  void RunLoading(Tarnwick::Tweening::Runtime::TweenRunnerBase* runner, Action then);
  void StartEffect(Platform::ScreenTransitions::TransitionProfile* profile);

  Tarnwick::Tweening::Runtime::TweenHandle _transitionHandle;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _loadingHandle;
};

}  // namespace Game::Scripts::Runtime
