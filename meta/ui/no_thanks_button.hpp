#pragma once
// Small menu controls: a decline button that fades in after a delay, and a
// canvas-group visibility switch.

#include "binding/models/value_provider.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/animation_curve.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"

namespace Game::Scripts::Runtime::UI {

// Each time it is enabled the button starts invisible and locked, fades its
// canvas group in over _noThanksAppearTime seconds of real time (so it
// appears while the game is paused too), and unlocks when the fade ends.
// Disabling stops the fade, so the next enable starts again from nothing.
// No time (0 or less) shows it unlocked at once.
class NoThanksButton : public Engine::Component {
  ENGINE_OBJECT(NoThanksButton, Engine::Component)
 public:
  NoThanksButton() = default;

  // The button on this object, where decline actions attach; none without one.
  Engine::UI::Button* Button();

  // Without a canvas group on its object the button is logged and left as it is.
  void OnEnable() override;
  void OnDisable() override { tween_.StopIfAlive(false); }

  // Authored.
  Tarnwick::MVVM::Runtime::ValueProvider<float> _noThanksAppearTime{3.f};  // seconds
  // Alpha over the fade's progress; the empty default reads 0, so the button
  // appears at once when the fade ends.
  Engine::AnimationCurve _alphaCurve;

 private:
  Engine::Ref<Engine::UI::Button> button_;
  Tarnwick::Tweening::Runtime::TweenHandle tween_;
};

// Shows (alpha 1) or hides (alpha 0) the canvas group on its object; whether
// it takes input is left alone.
class CanvasGroupSwitch : public Engine::Component {
  ENGINE_OBJECT(CanvasGroupSwitch, Engine::Component)
 public:
  CanvasGroupSwitch() = default;
  void SetActive(bool active);
};

}  // namespace Game::Scripts::Runtime::UI
