/*
 * Drives two small physics props. A fan pushes its body with the authored torque on each physics
 * step, while the collider set-up does its work once, on waking, by turning off collisions between
 * pairs taken from its two lists.
 */
#include "gameplay/props/simple_props.hpp"

#include "engine/physics/physics.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(Fan, "Game.Scripts.Runtime.Props.Fan", "Game.Scripts.Runtime",
                .Field("_rigidbody", &Fan::_rigidbody)
                .Field("_forceMode", &Fan::_forceMode)
                .Field("_relativeTorgue", &Fan::_relativeTorgue)
                .Field("_maxAngularVelocity", &Fan::_maxAngularVelocity)
                .Field("_connectionConfig", &Fan::_connectionConfig)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

ENGINE_REGISTER(IgnoreCollidersSetup, "Game.Scripts.Runtime.Props.IgnoreCollidersSetup", "Game.Scripts.Runtime",
                .Field("_collidersA", &IgnoreCollidersSetup::_collidersA)
                .Field("_collidersB", &IgnoreCollidersSetup::_collidersB))

void Fan::FixedUpdate() {
  Engine::Rigidbody* body = _rigidbody.Get();
  if (!body) return;
  // The torque keeps adding spin, so this limit is what bounds the speed. Setting it on each step
  // lets a changed field take effect at the next one.
  body->SetMaxAngularVelocity(_maxAngularVelocity);
  body->AddRelativeTorque(_relativeTorgue, _forceMode);
}

void IgnoreCollidersSetup::Awake() {
  for (const auto& a : _collidersA) {
    // Pairs run across the lists only: 2 and 3 valid entries give 6 ignored pairs, and colliders
    // within one list are not paired with each other.
    for (const auto& b : _collidersB) {
      // Missing entries in authored lists are skipped.
      if (a.Get() && b.Get()) Engine::Physics::IgnoreCollision(a.Get(), b.Get());
    }
  }
}

}  // namespace Game::Scripts::Runtime::Props
