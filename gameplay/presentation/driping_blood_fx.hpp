#pragma once
// Blood drops that lay their splatter particles flat on what they hit: each
// collision of a drop turns one of the newest splatter particles to the
// surface's normal.

#include <cstdint>
#include <vector>

#include "engine/particles/particle_system.hpp"

namespace Game::Scripts::Runtime::Effects {

class DripingBloodFX final : public Engine::Component {
  ENGINE_OBJECT(DripingBloodFX, Engine::Component)
 public:
  // Splatter particles read at most; more are left as they are.
  static constexpr std::int32_t kMaxParticlesLimit = 10000;

  DripingBloodFX() = default;

  // Authored. On the drips' own object, which is told of their collisions.
  Engine::Ref<Engine::ParticleSystem> _drips;
  Engine::Ref<Engine::ParticleSystem> _splatters;
  std::int32_t _maxParticles = 50;  // 0 to kMaxParticlesLimit

  void Awake() override;
  void OnParticleCollision(Engine::SceneObject& other) override;

 private:
  std::vector<Engine::Particle> _particles;
  std::vector<Engine::ParticleCollisionEvent> _collisionEvents;
};

}  // namespace Game::Scripts::Runtime::Effects
