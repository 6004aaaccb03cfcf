/*
 * Moves live particles towards one target point each LateUpdate and writes them back to their
 * system. OnEnable finds that system and sizes the two particle buffers that LateUpdate uses as
 * scratch space. HasValidPositionSource guards FinalTargetPosition, which picks the point by
 * override type and throws when a reference it needs is missing. The two camera conversions are
 * plain geometry and keep no state. When a linked system is set, the positions and remaining
 * lifetimes just computed are also copied into its particles, paired by index.
 */
#include "binding/components/particles_target_follow.hpp"

#include <algorithm>
#include <cmath>

#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "framework/core/single_ext.hpp"

namespace Tarnwick::Components::Runtime {

using Engine::Vector3;
using Type = ParticlesTargetFollow::OverrideType;

ENGINE_REGISTER_ENUM(ParticlesTargetFollow::OverrideType,
                     "Tarnwick.Components.Runtime.ParticlesTargetFollow+OverrideType", "Tarnwick.Components.Runtime",
                     {"None", 0}, {"Scripted", 1}, {"CameraToCamera", 2}, {"CameraProjection", 3})
ENGINE_REGISTER(ParticlesTargetFollow, "Tarnwick.Components.Runtime.ParticlesTargetFollow",
                "Tarnwick.Components.Runtime",
                .Field("_target", &ParticlesTargetFollow::_target)
                .Field("_positionOverrideType", &ParticlesTargetFollow::_positionOverrideType)
                .Field("_cameraA", &ParticlesTargetFollow::_cameraA)
                .Field("_cameraB", &ParticlesTargetFollow::_cameraB)
                .Field("_keepProjectionDistance", &ParticlesTargetFollow::_keepProjectionDistance)
                .Field("_maxParticlesCount", &ParticlesTargetFollow::_maxParticlesCount)
                .Field("_positionOverLifetime", &ParticlesTargetFollow::_positionOverLifetime)
                .Field("_linkedParticleSystem", &ParticlesTargetFollow::_linkedParticleSystem))

ParticlesTargetFollow::ParticlesTargetFollow() { AllocateBuffers(); }

// Keeps both buffers at the same length, which lets LateUpdate use one index for both. The
// constructor sizes them from the default of 50, and OnEnable calls this again because the public
// field may have been written without the setter.
void ParticlesTargetFollow::AllocateBuffers() {
  // A negative count gives empty buffers; cast directly to size_t it would become a huge size.
  const auto size = static_cast<std::size_t>(std::max(_maxParticlesCount, 0));
  if (_particles.size() != size) _particles = std::vector<Engine::Particle>(size);
  if (_linkedParticles.size() != size) _linkedParticles = std::vector<Engine::Particle>(size);
}

void ParticlesTargetFollow::SetMaxParticlesCount(std::int32_t count) {
  // A count of 600 becomes 512 and -5 becomes 0. Clamping comes before the comparison, so asking
  // for 600 twice reallocates at most once.
  const std::int32_t clamped = std::clamp(count, 0, MAX_PARTICLES_COUNT);
  if (clamped == _maxParticlesCount) return;
  _maxParticlesCount = clamped;
  AllocateBuffers();
}

void ParticlesTargetFollow::SetPositionOverride(TargetPositionOverride callback) {
  _positionOverride = std::move(callback);
  // Tests the member because the parameter has been moved from and its content is no longer
  // specified.
  _positionOverrideType = _positionOverride ? Type::Scripted : Type::None;
}

// Lets LateUpdate skip a frame quietly where FinalTargetPosition would throw. The scripted case is
// stricter here: SetPositionOverrideType can select Scripted with no callback, which this rejects,
// while FinalTargetPosition then falls back to the target's own position.
bool ParticlesTargetFollow::HasValidPositionSource() const {
  if (_positionOverrideType == Type::CameraToCamera && (!CameraA() || !CameraB())) return false;
  if (_positionOverrideType == Type::CameraProjection && !CameraB()) return false;
  // The callback is handed the target, so a scripted follower needs one too.
  if (_positionOverrideType == Type::Scripted && !_positionOverride) return false;
  return Engine::IsAlive(Target());
}

Vector3 ParticlesTargetFollow::FinalTargetPosition() const {
  Engine::Transform* target = Target();
  if (!target) throw Engine::NullReferenceError("The follower has no target.");
  const Vector3 t = target->position();
  switch (_positionOverrideType) {
    case Type::None:
      return t;
    case Type::Scripted:
      return _positionOverride ? _positionOverride(target) : t;
    case Type::CameraToCamera: {
      Engine::Camera* a = CameraA();
      Engine::Camera* b = CameraB();
      if (!a || !b) throw Engine::NullReferenceError("The follower lacks a camera.");
      // With the flag set, the depth comes from the plane through this follower; otherwise the
      // target's depth in camera A's view is carried over to camera B.
      return _keepProjectionDistance ? ConvertWorldPositionBetweenCameras(*a, *b, t, transform()->position())
                                     : ConvertWorldPositionBetweenCameras(*a, *b, t);
    }
    case Type::CameraProjection: {
      Engine::Camera* b = CameraB();
      if (!b) throw Engine::NullReferenceError("The follower lacks camera B.");
      // Passing camera B twice slides the target along B's own view ray to the follower's depth,
      // so it keeps its place on screen. With a perspective B at the origin facing (0, 0, 1), a
      // target at (2, 0, 10) and the follower at z = 5, the result is (1, 0, 5).
      return ConvertWorldPositionBetweenCameras(*b, *b, t, transform()->position());
    }
  }
  return t;
}

Vector3 ParticlesTargetFollow::ConvertWorldPositionBetweenCameras(const Engine::Camera& cameraA,
                                                                  const Engine::Camera& cameraB,
                                                                  const Vector3& position) {
  return cameraB.ViewportToWorldPoint(cameraA.WorldToViewportPoint(position));
}

Vector3 ParticlesTargetFollow::ConvertWorldPositionBetweenCameras(const Engine::Camera& cameraA,
                                                                  const Engine::Camera& cameraB,
                                                                  const Vector3& position,
                                                                  const Vector3& depthSource) {
  const Vector3 viewport = cameraA.WorldToViewportPoint(position);
  const Engine::Ray ray = cameraB.ViewportPointToRay(Vector3(viewport.x, viewport.y, 0.f));
  // The plane's normal points back at the camera. Its sign does not affect the result, since it
  // appears in both the numerator and the divisor below.
  const Vector3 normal = Engine::Math::Normalize(-cameraB.transform()->forward());
  const float d = Engine::Math::Dot(normal, ray.direction);
  // A ray parallel to the plane never meets it, so the distance becomes 0 and the ray's origin is
  // returned instead of dividing by zero.
  const float distance = Core::Runtime::SingleExt::Approximately(d, 0.f)
                             ? 0.f
                             : (Engine::Math::Dot(normal, depthSource) - Engine::Math::Dot(normal, ray.origin)) / d;
  return ray.origin + ray.direction * distance;
}

void ParticlesTargetFollow::Play() {
  if (Engine::ParticleSystem* system = _targetedParticleSystem.Get()) system->Play();
}

void ParticlesTargetFollow::Play(int count) {
  if (Engine::ParticleSystem* system = _targetedParticleSystem.Get()) system->Emit(count);
}

void ParticlesTargetFollow::OnEnable() {
  // Each enable looks the system up again and replaces one given through
  // SetTargetedParticleSystem.
  _targetedParticleSystem = GetComponent<Engine::ParticleSystem>();
  AllocateBuffers();
}

void ParticlesTargetFollow::LateUpdate() {
  Engine::ParticleSystem* system = _targetedParticleSystem.Get();
  // Leaving early on an empty system also means that a scripted callback is not run on frames with
  // nothing to move.
  if (!HasValidPositionSource() || !system || system->particleCount() == 0) return;

  // Computed once, then turned into the simulation space.
  Vector3 p = FinalTargetPosition();
  // Particle positions are blended in the system's simulation space, so the world target must be
  // converted first. A custom mode with no space set keeps the world position.
  switch (system->simulationSpace) {
    case Engine::ParticleSystemSimulationSpace::Local:
      p = transform()->InverseTransformPoint(p);
      break;
    case Engine::ParticleSystemSimulationSpace::Custom:
      if (const Engine::Transform* space = system->customSimulationSpace.Get()) p = space->InverseTransformPoint(p);
      break;
    case Engine::ParticleSystemSimulationSpace::World:
      break;
  }

  Engine::ParticleSystem* linked = _linkedParticleSystem.Get();
  const int n = system->GetParticles(_particles);
  const int m = linked ? linked->GetParticles(_linkedParticles) : 0;
  for (int i = 0; i < n; ++i) {
    Engine::Particle& particle = _particles[static_cast<std::size_t>(i)];
    // A particle born with no life counts as at its end.
    const float age = particle.startLifetime > 0.f
                          ? (particle.startLifetime - particle.remainingLifetime) / particle.startLifetime
                          : 1.f;
    // A curve may overshoot its end values. Clamping keeps a particle from passing the target and
    // keeps pow from getting a negative base, which gives NaN for fractional exponents.
    const float strength = Engine::Math::Clamp01(_positionOverLifetime.Evaluate(age));
    // A longer life weakens the pull at the same strength: 0.5 gives 0.5^3 = 0.125 for a life of 1
    // and 0.5^6, about 0.016, for a life of 2. Strength 1 puts the particle on the target, and so
    // does a start lifetime of 0, because the exponent is then 0.
    const float weight = std::pow(strength, particle.startLifetime * 3.f);
    particle.position = particle.position + (p - particle.position) * weight;
    // Entries at or beyond m hold no particle read from the linked system this frame. They may be
    // written here but are not sent back: with n = 40 and m = 25, only 25 go to the linked system.
    if (linked) {
      Engine::Particle& mirror = _linkedParticles[static_cast<std::size_t>(i)];
      mirror.position = particle.position;
      mirror.remainingLifetime = particle.remainingLifetime;
    }
  }
  system->SetParticles(std::span<const Engine::Particle>(_particles.data(), static_cast<std::size_t>(n)));
  if (linked)
    linked->SetParticles(std::span<const Engine::Particle>(_linkedParticles.data(), static_cast<std::size_t>(std::min(n, m))));
}

}  // namespace Tarnwick::Components::Runtime
