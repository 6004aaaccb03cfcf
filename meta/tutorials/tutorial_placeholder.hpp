#pragma once
// Menu tutorials: one shared overlay covers the screen and takes every
// pointer ray; a single control is lifted above it (a canvas of its own with
// a high order in the overlay's layer) so that it is the only one the player
// can press. Pressing it completes the tutorial for good.

#include <optional>
#include <vector>

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/component.hpp"
#include "engine/content.hpp"
#include "engine/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/saving/save_id.hpp"
#include "meta/tutorials/tutorial_rule.hpp"

namespace Game::Scripts::Runtime::Tutorials {

// The overlay. The last one woken is Instance; it starts hidden and clear.
// A fade cancels the one before it, completion callback and all.
class TutorialPlaceholder final : public Engine::Component {
  ENGINE_OBJECT(TutorialPlaceholder, Engine::Component)
 public:
  TutorialPlaceholder() = default;

  static TutorialPlaceholder* Instance();

  // Takes the canvas and group of its own object when none are authored.
  void Awake() override;
  void OnDestroy() override { tween_.StopIfAlive(false); }

  void SetEnable();
  void SetDisable();
  // The overlay takes pointer rays and draws exactly when active.
  void SetActiveElements(bool active);
  // A fade of no length sets the alpha and calls back at once.
  void StartTween(float duration, float alpha, const Tarnwick::Tweening::Runtime::EaseAggregator& ease,
                  std::function<void()> onComplete);

  int CanvasSortingLayerID() const;

  // Authored.
  Engine::Ref<Engine::UI::Canvas> _canvas;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  float _fadeDuration = 0.25f;
  Tarnwick::Tweening::Runtime::EaseAggregator _fadeEase;

 private:
  Tarnwick::Tweening::Runtime::TweenHandle tween_;
};

// Lifts a target above the overlay, with decorations placed under it.
class TutorialPlaceholderElement : public Engine::Component {
  ENGINE_OBJECT(TutorialPlaceholderElement, Engine::Component)
 public:
  struct SpawnableElement {
    ENGINE_TYPE(SpawnableElement)
   public:
    Engine::Ref<Engine::Prefab> _spawnObject;
    Engine::Vector3 _localPosition{0.f};
  };

  static constexpr int kLiftedSortingOrder = 100;

  // From the next frame on, once a release in progress is over: a canvas
  // (override sorting, order 100, the overlay's layer), a raycaster and the
  // decorations on the target. A target still carrying the canvas of an
  // earlier lift is only logged.
  void SetupTutorialElements(Engine::SceneObject* target);
  // Stops a pending lift and takes off what a lift added.
  void RemoveTutorialElements();

  bool Lifted() const { return addedCanvas_.Get() || addedRaycaster_.Get(); }

  // Authored.
  std::vector<SpawnableElement> _spawnableElements;

 private:
  Engine::Routine Setup(Engine::Ref<Engine::SceneObject> target);

  Engine::Ref<Engine::UI::Canvas> addedCanvas_;
  Engine::Ref<Engine::UI::GraphicRaycaster> addedRaycaster_;
  bool removing_ = false;
  Engine::RoutineHandle setupRoutine_;
  std::vector<Engine::Ref<Engine::SceneObject>> spawned_;
};

// A button tutorial: shown while its rules say so, until the button is
// pressed once; the completion is a flag in the static container.
class TutorialPlaceholderButton final : public TutorialPlaceholderElement {
  ENGINE_OBJECT(TutorialPlaceholderButton, TutorialPlaceholderElement)
 public:
  TutorialPlaceholderButton() = default;

  // Takes rules of its own and listens to the button's clicks.
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shown when any rule passes.
  void UpdateTutorialStateFromRules();
  // Nothing once completed.
  void UpdateTutorialState(bool state);
  void EnableTutorial();
  void DisableTutorial();
  void CompleteTutorial();

  bool Completed() const;
  const std::optional<bool>& Shown() const { return shown_; }

  // Authored.
  Tarnwick::Saving::Runtime::SaveID _saveID;
  Engine::Ref<Engine::UI::Button> _button;
  Engine::Ref<Engine::SceneObject> _targetObject;
  std::vector<std::shared_ptr<TutorialRule>> _rules;

 private:
  std::optional<bool> shown_;
  std::vector<Engine::EventToken> ruleTokens_;
  Engine::Ref<Engine::UI::Button> listened_;
  Engine::EventToken clickToken_{};
};

}  // namespace Game::Scripts::Runtime::Tutorials
