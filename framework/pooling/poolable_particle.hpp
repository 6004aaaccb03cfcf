#pragma once
// A pooled particle effect that returns itself once its particles are gone,
// unless its user released it first.

#include "engine/particles/particle_system.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"

namespace Tarnwick::Pooling::Runtime {

class PoolableParticle final : public PoolElementBehaviour {
  ENGINE_OBJECT(PoolableParticle, PoolElementBehaviour)
 public:
  Engine::ParticleSystem* ParticleSystem() const { return _particleSystem.Get(); }

  // Finds the particle system on this object and has it call back when it stops.
  void Awake() override;
  void OnGetInPool() override { _released = false; }
  void OnReleaseInPool() override { _released = true; }
  void OnParticleSystemStopped() override;

  bool released() const { return _released; }

 private:
  bool _released = false;
  Engine::Ref<Engine::ParticleSystem> _particleSystem;
};

}  // namespace Tarnwick::Pooling::Runtime
