#pragma once
// Pulls the live particles of the particle system on its own object towards
// a target as they age (coins or sparks flying into a counter). The target
// position comes from a world object, from game code, or from an object seen
// by one camera and shown through another. A linked system can mirror the
// pulled particles. Runs after every frame (LateUpdate).
//
// The target and the cameras are component references: authored as direct
// links, or found through data-model properties that other content publishes
// them into (ComponentReferenceLink), e.g. an interface camera.

#include <cstdint>
#include <functional>
#include <vector>

#include "binding/ui/component_reference.hpp"
#include "engine/animation_curve.hpp"
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/particles/particle_system.hpp"

namespace Tarnwick::Components::Runtime {

class ParticlesTargetFollow final : public Engine::Component {
  ENGINE_OBJECT(ParticlesTargetFollow, Engine::Component)
 public:
  enum class OverrideType : std::int32_t { None = 0, Scripted = 1, CameraToCamera = 2, CameraProjection = 3 };

  // Receives the target's transform and returns a world position.
  using TargetPositionOverride = std::function<Engine::Vector3(Engine::Transform* target)>;

  static constexpr std::int32_t MAX_PARTICLES_COUNT = 512;

  ParticlesTargetFollow();

  // Resolved on every read; writing makes the reference a direct link.
  Engine::Transform* Target() const { return _target.Reference(); }
  void SetTarget(Engine::Transform* target) { _target.SetDirectReference(target); }
  Engine::Camera* CameraA() const { return _cameraA.Reference(); }
  void SetCameraA(Engine::Camera* camera) { _cameraA.SetDirectReference(camera); }
  Engine::Camera* CameraB() const { return _cameraB.Reference(); }
  void SetCameraB(Engine::Camera* camera) { _cameraB.SetDirectReference(camera); }

  const TargetPositionOverride& PositionOverride() const { return _positionOverride; }
  // A callback switches the type to Scripted, none switches it to None.
  void SetPositionOverride(TargetPositionOverride callback);
  OverrideType PositionOverrideType() const { return _positionOverrideType; }
  void SetPositionOverrideType(OverrideType type) { _positionOverrideType = type; }
  const Engine::AnimationCurve& PositionOverLifetime() const { return _positionOverLifetime; }
  void SetPositionOverLifetime(Engine::AnimationCurve curve) { _positionOverLifetime = std::move(curve); }
  Engine::ParticleSystem* TargetedParticleSystem() const { return _targetedParticleSystem.Get(); }
  void SetTargetedParticleSystem(Engine::ParticleSystem* system) { _targetedParticleSystem = system; }

  std::int32_t MaxParticlesCount() const { return _maxParticlesCount; }
  // Clamped to [0, MAX_PARTICLES_COUNT]; the buffers are reallocated only
  // when the value changes.
  void SetMaxParticlesCount(std::int32_t count);

  // Whether the type has what it needs: both cameras for CameraToCamera,
  // camera B for CameraProjection, a callback and a target for Scripted, a
  // target otherwise.
  bool HasValidPositionSource() const;
  // The world position to pull to. Reads the target first: NullReferenceError without one.
  Engine::Vector3 FinalTargetPosition() const;

  // From camera A's view to the point at the same viewport position and depth in camera B's.
  static Engine::Vector3 ConvertWorldPositionBetweenCameras(const Engine::Camera& cameraA,
                                                            const Engine::Camera& cameraB,
                                                            const Engine::Vector3& position);
  // Where camera B's view ray through the point's place in camera A's view
  // meets the plane through depthSource parallel to B's image plane.
  static Engine::Vector3 ConvertWorldPositionBetweenCameras(const Engine::Camera& cameraA,
                                                            const Engine::Camera& cameraB,
                                                            const Engine::Vector3& position,
                                                            const Engine::Vector3& depthSource);

  void Play();
  // Emits count particles at once.
  void Play(int count);

  void OnEnable() override;
  void LateUpdate() override;

  // Authored.
  MVVM::Runtime::ComponentReference<Engine::Transform> _target;
  OverrideType _positionOverrideType = OverrideType::None;
  MVVM::Runtime::ComponentReference<Engine::Camera> _cameraA;
  MVVM::Runtime::ComponentReference<Engine::Camera> _cameraB;
  bool _keepProjectionDistance = false;
  std::int32_t _maxParticlesCount = 50;
  Engine::AnimationCurve _positionOverLifetime = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
  Engine::Ref<Engine::ParticleSystem> _linkedParticleSystem;

 private:
  void AllocateBuffers();

  Engine::Ref<Engine::ParticleSystem> _targetedParticleSystem;
  std::vector<Engine::Particle> _particles;
  std::vector<Engine::Particle> _linkedParticles;
  TargetPositionOverride _positionOverride;
};

ENGINE_ENUM_TYPE(ParticlesTargetFollow::OverrideType)

}  // namespace Tarnwick::Components::Runtime
