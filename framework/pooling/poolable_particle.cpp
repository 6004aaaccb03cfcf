/*
 * Returns a particle effect to its pool when its particle system reports a stop.
 */
#include "framework/pooling/poolable_particle.hpp"

namespace Tarnwick::Pooling::Runtime {

ENGINE_REGISTER(PoolableParticle, "Tarnwick.Pooling.Runtime.PoolableParticle", "Tarnwick.Pooling.Runtime")

void PoolableParticle::Awake() {
  _particleSystem = GetComponent<Engine::ParticleSystem>();
  if (Engine::ParticleSystem* system = _particleSystem.Get())
    system->stopAction = Engine::ParticleSystemStopAction::Callback;
}

void PoolableParticle::OnParticleSystemStopped() {
  // The release notification sets _released, so an effect released early is not released again
  // here.
  if (!_released) ReturnToPool();
}

}  // namespace Tarnwick::Pooling::Runtime
