#pragma once
// Plants a foot on the ground with inverse kinematics: each frame after the
// animation, a ray cast down below the animated foot; when the foot comes
// lower than the ground plus an offset, the IK target takes the hit point
// and turns with the ground's normal.

#include "engine/animation/rigs/rig.hpp"
#include "engine/physics/physics_types.hpp"

namespace Game::Scripts::Runtime::Characters {

class AnimationRiggingFootPlanter final : public Engine::Component {
  ENGINE_OBJECT(AnimationRiggingFootPlanter, Engine::Component)
 public:
  AnimationRiggingFootPlanter() = default;

  // Authored.
  Engine::Ref<Engine::Animations::Rigging::MultiParentConstraint> _footRefConstraint;  // follows the animated foot
  Engine::Ref<Engine::Animations::Rigging::TwoBoneIKConstraint> _footIK;
  float _rayYOffset = 1.f;        // metres above the ray point the ray starts
  float _rayDistance = 1.5f;      // metres
  float _plantedYOffset = 0.11f;  // metres above the ground the foot is held
  Engine::LayerMask _mask = Engine::LayerMask(-1);
  Engine::Ref<Engine::Transform> _raycastPoint;

  Engine::Vector3 LastRayOrigin() const { return _lastRayOrigin; }
  Engine::Vector3 LastHitPoint() const { return _lastHitPoint; }

  void LateUpdate() override;

 private:
  Engine::Vector3 _lastRayOrigin{0.f};
  Engine::Vector3 _lastHitPoint{0.f};
};

}  // namespace Game::Scripts::Runtime::Characters
