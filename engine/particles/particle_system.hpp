#pragma once
// The engine's particle system, simulated as simply as the game needs: a
// list of live particles that move at their velocity and age each frame,
// emission at a rate while playing, and a stop action run when a played
// system has stopped emitting and its last particle has died.
//
// Particle positions and velocities are in the simulation space: relative to
// this object's transform (Local), world (World), or relative to
// customSimulationSpace (Custom).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/component.hpp"

namespace Engine {

class MeshRenderer;

struct Particle {
  Vector3 position{0.f};
  Vector3 velocity{0.f};         // units per second
  float remainingLifetime = 0.f; // seconds; the particle dies at 0
  float startLifetime = 0.f;     // seconds
  Vector3 rotation3D{0.f};       // Euler angles in degrees
};

// Where a particle met a collider, in world space.
struct ParticleCollisionEvent {
  Vector3 intersection{0.f};
  Vector3 normal{0.f};    // the surface's, pointing away from it
  Vector3 velocity{0.f};  // the particle's when it hit
  Ref<Component> colliderComponent;
};

enum class ParticleSystemStopAction : std::int32_t { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
ENGINE_ENUM_TYPE(ParticleSystemStopAction)

enum class ParticleSystemSimulationSpace : std::int32_t { Local = 0, World = 1, Custom = 2 };
ENGINE_ENUM_TYPE(ParticleSystemSimulationSpace)

enum class ParticleSystemStopBehavior : std::int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem final : public Component {
  ENGINE_OBJECT(ParticleSystem, Component)
 public:
  // Authored settings.
  float duration = 5.f;  // seconds of emission per play when not looping
  bool looping = true;
  bool playOnAwake = true;  // plays each time the component is enabled
  float startLifetime = 5.f;
  float startSpeed = 5.f;     // along the transform's forward
  float rateOverTime = 10.f;  // particles per second while emitting
  std::int32_t maxParticles = 1000;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  Ref<Transform> customSimulationSpace;
  // Callback: OnParticleSystemStopped on every component of this object;
  // Disable: deactivates the object; Destroy: destroys it.
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  // Emission shape: particles start at the vertices of this renderer's mesh
  // (its object's mesh filter) in turn, else at the renderer's position.
  Ref<MeshRenderer> shapeMeshRenderer;
  // Collision: a particle whose step crosses a collider of these layers dies
  // there; with sendCollisionMessages each object hit is told, after the
  // step, through OnParticleCollision on this object's components.
  bool collisionEnabled = false;
  std::int32_t collidesWith = -1;
  bool sendCollisionMessages = true;

  float emissionRate() const { return rateOverTime; }
  void SetEmissionRate(float rate) { rateOverTime = rate; }

  void Play();
  // StopEmitting lets the live particles finish; StopEmittingAndClear removes
  // them and stops at once. Either way the stop action runs when it stops.
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes the live particles.
  void Clear();
  // Adds count particles at the emitter at once (up to maxParticles).
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Seconds since the current play began.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Copies the first live particles into the buffer; returns how many.
  int GetParticles(std::span<Particle> buffer) const;
  // Writes these over the first live particles (adding some when there are
  // fewer, up to maxParticles); later particles stay as they are. Particles
  // whose remaining lifetime is not positive die on the next step.
  void SetParticles(std::span<const Particle> particles);

  // One step of dt seconds; Update calls it with the frame's scaled delta.
  void Simulate(float dt);

  // The collisions of the last step with one object (its own colliders),
  // into `out` (cleared first); returns how many.
  int GetCollisionEvents(const SceneObject* other, std::vector<ParticleCollisionEvent>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void RunStopAction();
  Vector3 EmitOrigin(Vector3 fallback);
  void Collide(float dt);
  void SendCollisionMessages();

  struct Hit {
    Ref<SceneObject> object;
    ParticleCollisionEvent event;
  };
  std::vector<Particle> particles_;
  std::vector<Hit> hits_;                   // of the last step; storage reused
  std::vector<Ref<SceneObject>> hitObjects_;  // each once, in hit order
  std::size_t shapeVertex_ = 0;
  float time_ = 0.f;
  float emitAccumulator_ = 0.f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace Engine
