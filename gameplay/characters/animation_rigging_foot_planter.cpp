/*
 * Each LateUpdate starts with the foot following the animation and hands it to the IK target only
 * if a downward ray finds ground that the foot has sunk too close to. The ray origin is stored
 * each time it is computed, the hit point only on a hit, so LastHitPoint can be from an earlier
 * frame.
 */
#include "gameplay/characters/animation_rigging_foot_planter.hpp"

#include "engine/math.hpp"
#include "engine/physics/physics.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(AnimationRiggingFootPlanter, "Game.Scripts.Runtime.Characters.AnimationRiggingFootPlanter",
                "Game.Scripts.Runtime",
                .Field("_footRefConstraint", &AnimationRiggingFootPlanter::_footRefConstraint)
                .Field("_footIK", &AnimationRiggingFootPlanter::_footIK)
                .Field("_rayYOffset", &AnimationRiggingFootPlanter::_rayYOffset)
                .Field("_rayDistance", &AnimationRiggingFootPlanter::_rayDistance)
                .Field("_plantedYOffset", &AnimationRiggingFootPlanter::_plantedYOffset)
                .Field("_mask", &AnimationRiggingFootPlanter::_mask)
                .Field("_raycastPoint", &AnimationRiggingFootPlanter::_raycastPoint))

void AnimationRiggingFootPlanter::LateUpdate() {
  auto* reference = _footRefConstraint.Get();
  auto* ik = _footIK.Get();
  const Engine::Transform* rayPoint = _raycastPoint.Get();
  if (!reference || !ik || !rayPoint) return;
  // Reset before the ray, so both early returns below leave the foot to the animation.
  ik->SetWeight(0.f);
  reference->SetWeight(1.f);
  // The node the constraint moves (the constraint's own when it names none).
  const Engine::Transform* foot = reference->data.constrainedObject.Get();
  if (!foot) foot = reference->transform();
  transform()->SetPosition(foot->position());

  const Engine::Vector3 up(0.f, 1.f, 0.f);
  const Engine::Vector3 origin = rayPoint->position() + up * _rayYOffset;
  _lastRayOrigin = origin;
  const float height = foot->position().y;
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(origin, -up, hit, _rayDistance, _mask)) return;
  _lastHitPoint = hit.point();
  // With ground at 0.2 and the offset 0.11 the limit is 0.31: a foot at 0.35 stays animated, one
  // at 0.25 is planted at 0.31.
  if (height >= hit.point().y + _plantedYOffset) return;
  ik->SetWeight(1.f);
  if (Engine::Transform* target = ik->data.target.Get())
    target->SetPositionAndRotation(hit.point() + up * _plantedYOffset,
                                   Engine::Math::FromToRotation(up, hit.normal()) * foot->rotation());
}

}  // namespace Game::Scripts::Runtime::Characters
