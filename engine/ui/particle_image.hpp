#pragma once
// The user-interface particle effect: particles drawn inside a canvas, born
// at the effect's position and, with an attractor target, pulled to it over
// their lifetime (coins flying into a counter). Nothing is drawn headless;
// the effect keeps its particles' places, which tests read.
//
// A played effect emits for `duration` seconds (for ever when looping) at
// rateOverTime; onStart is raised by every Play that starts it, and
// onLastParticleFinished once, when it has stopped emitting and its last
// particle has died.

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Engine::UI {

enum class ParticlePlayMode : std::int32_t { None = 0, OnEnable = 1 };
ENGINE_ENUM_TYPE(ParticlePlayMode)

enum class ParticleTimeScale : std::int32_t { Normal = 0, Unscaled = 1 };
ENGINE_ENUM_TYPE(ParticleTimeScale)

class ParticleImage final : public Component {
  ENGINE_OBJECT(ParticleImage, Component)
 public:
  ParticleImage() = default;

  // Authored.
  ParticlePlayMode playMode = ParticlePlayMode::OnEnable;
  ParticleTimeScale timeScale = ParticleTimeScale::Normal;
  bool loop = false;
  float duration = 1.f;       // seconds of emission
  float rateOverTime = 10.f;  // particles per second
  float lifetime = 1.f;       // seconds
  std::int32_t maxParticles = 1000;
  Ref<Transform> attractorTarget;

  Event<> onStart;
  Event<> onLastParticleFinished;

  float emissionRate() const { return rateOverTime; }
  void SetEmissionRate(float rate) { rateOverTime = rate; }
  Transform* attractor() const { return attractorTarget.Get(); }
  void SetAttractorTarget(Transform* target) { attractorTarget = target; }

  void Play();
  // Stops emitting; with `clear` the live particles go too and nothing is raised.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // World position of a live particle; ArgumentOutOfRangeError outside [0, particleCount).
  Vector3 GetParticlePosition(int index) const;

  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct State {
    Vector3 start;
    float age;
  };
  std::vector<State> particles_;
  float time_ = 0.f;
  float emitAccumulator_ = 0.f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace Engine::UI
