/*
 * Drives the wall with a tween: each progress value goes to SetProgress and the end calls
 * CompleteActivation.
 */
#include "gameplay/props/moving_wall.hpp"

#include <algorithm>

#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Props {

using Tarnwick::Tweening::Runtime::Tween;
using Tarnwick::Tweening::Runtime::UpdateType;

ENGINE_REGISTER(MovingWall, "Game.Scripts.Runtime.Props.MovingWall", "Game.Scripts.Runtime",
                .Base<ButtonActivatable>()
                .Field("_tweenData", &MovingWall::_tweenData)
                .Field("_movingPart", &MovingWall::_movingPart)
                .Field("_scalableRod", &MovingWall::_scalableRod)
                .Field("_targetPosition", &MovingWall::_targetPosition)
                .Field("_referenceScale", &MovingWall::_referenceScale)
                .Field("_scaleMult", &MovingWall::_scaleMult)
                .Field("_debugProgress", &MovingWall::_debugProgress))

void MovingWall::OnLeverActivate() {
  // Stops the earlier run, so two tweens never place the part at once.
  _tween.StopIfAlive();
  // The callbacks hold a Ref, so a tween that outlives the wall does nothing.
  Engine::Ref<MovingWall> self = this;
  _tween = Tween::Create(_tweenData);
  _tween
      .AddOnUpdate([self](float progress) {
        if (MovingWall* wall = self.Get()) wall->SetProgress(progress);
      })
      .AddOnComplete([self] {
        if (MovingWall* wall = self.Get()) wall->CompleteActivation();
      });
  _tween.Push(UpdateType::FixedUpdate);
}

void MovingWall::SetProgress(float t) {
  Engine::Transform* part = _movingPart.Get();
  Engine::Transform* target = _targetPosition.Get();
  if (!part || !target) return;
  // The target is brought into the parent's space; without a parent, world and local positions are
  // the same.
  Engine::Vector3 local = target->position();
  if (Engine::Transform* parent = part->parent()) local = parent->InverseTransformPoint(local);
  // With the target at local (0, 4, 0) and t at 0.25, the part sits at (0, 1, 0); a reference x of
  // 1 and a multiplier of 2 make the rod's x 1 + 4 * 0.25 * 2 = 3.
  part->SetLocalPosition(local * std::clamp(t, 0.f, 1.f));
  if (Engine::Transform* rod = _scalableRod.Get())
    rod->SetLocalScale(Engine::Vector3(_referenceScale.x + Engine::Math::Magnitude(local) * t * _scaleMult, _referenceScale.y,
                                       _referenceScale.z));
}

void MovingWall::OnDisable() { _tween.StopIfAlive(); }

}  // namespace Game::Scripts::Runtime::Props
