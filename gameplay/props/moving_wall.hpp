#pragma once
// A wall a lever slides open: its moving part travels from its parent's
// origin to the target on a fixed-step tween while a rod stretches along
// the way; arriving completes the activation.

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "gameplay/props/button_activatable.hpp"

namespace Game::Scripts::Runtime::Props {

class MovingWall final : public ButtonActivatable {
  ENGINE_OBJECT(MovingWall, ButtonActivatable)
 public:
  MovingWall() = default;

  // Authored.
  Tarnwick::Tweening::Runtime::BaseTweenData _tweenData = Tarnwick::Tweening::Runtime::BaseTweenData::Default();
  Engine::Ref<Engine::Transform> _movingPart;
  Engine::Ref<Engine::Transform> _scalableRod;
  Engine::Ref<Engine::Transform> _targetPosition;
  Engine::Vector3 _referenceScale{1.f};
  float _scaleMult = 2.f;
  float _debugProgress = 0.f;

  // Restarts the movement from progress 0.
  void OnLeverActivate() override;
  // The part moves along the clamped progress, the rod follows it unclamped.
  void SetProgress(float t);

  void OnDisable() override;

 private:
  Tarnwick::Tweening::Runtime::TweenHandle _tween;
};

}  // namespace Game::Scripts::Runtime::Props
