/*
 * Rotates splatter particles by the normals of the surfaces that drips hit. Awake sizes the
 * buffers, and each collision callback reuses them: it fetches the collision events, reads the
 * splatter particles out, rewrites some rotations and writes the particles back. Awake has to run
 * first, since an empty particle buffer leaves no room to read into.
 */
#include "gameplay/presentation/driping_blood_fx.hpp"

#include <algorithm>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Effects {

ENGINE_REGISTER(DripingBloodFX, "Game.Scripts.Runtime.Effects.DripingBloodFX", "Game.Scripts.Runtime",
                .Field("_drips", &DripingBloodFX::_drips)
                .Field("_splatters", &DripingBloodFX::_splatters)
                .Field("_maxParticles", &DripingBloodFX::_maxParticles))

void DripingBloodFX::Awake() {
  const std::int32_t count = std::clamp(_maxParticles, 0, kMaxParticlesLimit);
  if (count != _maxParticles)
    Engine::Debug::LogError("The blood effect's particle count " + std::to_string(_maxParticles) +
                                " is out of range; " + std::to_string(count) + " is used.",
                            this);
  _particles.resize(static_cast<std::size_t>(count));
  // Collisions of one step beyond this still work, at the cost of growing once.
  _collisionEvents.reserve(static_cast<std::size_t>(count));
}

void DripingBloodFX::OnParticleCollision(Engine::SceneObject& other) {
  const Engine::ParticleSystem* drips = _drips.Get();
  Engine::ParticleSystem* splatters = _splatters.Get();
  if (!drips || !splatters) return;
  _collisionEvents.clear();
  drips->GetCollisionEvents(&other, _collisionEvents);
  const int count = splatters->GetParticles(_particles);
  // Brings the normals from world space into the splatter system's own space.
  const Engine::Quaternion toLocal = glm::inverse(splatters->transform()->rotation());
  const int events = static_cast<int>(_collisionEvents.size());
  // Pairs event i with the particle i places from the end and stops at the shorter list: with 5
  // particles and 3 events, indexes 4, 3 and 2 are turned.
  for (int i = 0; i < events && i < count; ++i)
    _particles[static_cast<std::size_t>(count - 1 - i)].rotation3D = toLocal * _collisionEvents[static_cast<std::size_t>(i)].normal;
  splatters->SetParticles(std::span<const Engine::Particle>(_particles.data(), static_cast<std::size_t>(count)));
}

}  // namespace Game::Scripts::Runtime::Effects
