#pragma once
// Components around the user-interface particle effect on their object: its
// attractor pointed at a target, its emission rate scaled at every start,
// stopped when disabled, and made a pooled object that returns when it ends.

#include <optional>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "binding/ui/component_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/particle_image.hpp"
#include "framework/core/optional.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"
#include "meta/common/member_subscription.hpp"

namespace Game::Scripts::Runtime::UI {

class ParticleAttractorSetter : public Engine::Component {
  ENGINE_OBJECT(ParticleAttractorSetter, Engine::Component)
 public:
  ParticleAttractorSetter() = default;

  // Sets the target once, and again on every change of the tracked property
  // when tracking is enabled.
  void OnEnable() override;
  void OnDisable() override { subscription_.Unsubscribe(); }

  // Points the effect's attractor at the transform the reference resolves
  // to (none when it resolves to nothing).
  void UpdateTarget();

  // Authored.
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Transform> _targetPosition;
  Tarnwick::Core::Runtime::Optional<Tarnwick::MVVM::Runtime::Property<>> _trackChangingProperty;

 private:
  MemberSubscription subscription_;
};

class ParticleEffectBurstSetter : public Engine::Component {
  ENGINE_OBJECT(ParticleEffectBurstSetter, Engine::Component)
 public:
  ParticleEffectBurstSetter() = default;

  // Remembers the effect's emission rate and rescales it at every start.
  void Awake() override;
  void OnDestroy() override;

  // Rate = factor x the rate the effect had when this woke; the factor is
  // _percent, raised to _minPercent when that is enabled and larger.
  void UpdateBurst();

  // Authored.
  Tarnwick::MVVM::Runtime::ValueProvider<float> _percent{1.f};
  Tarnwick::Core::Runtime::Optional<float> _minPercent;

 private:
  Engine::Ref<Engine::UI::ParticleImage> effect_;
  float initialRate_ = 0.f;
};

// Stops the effect on its object and clears its particles when disabled.
class ParticleEffectStopper : public Engine::Component {
  ENGINE_OBJECT(ParticleEffectStopper, Engine::Component)
 public:
  ParticleEffectStopper() = default;
  void OnDisable() override;

 private:
  Engine::Ref<Engine::UI::ParticleImage> effect_;
};

// An effect that plays when enabled and goes back to its pool when its last
// particle is gone, or one frame after it was disabled while in use (a menu
// above it closed): then it is first moved to the scene root, out of the
// closed menu.
class PoolableParticleEffect : public Tarnwick::Pooling::Runtime::PoolElementBehaviour {
  ENGINE_OBJECT(PoolableParticleEffect, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  PoolableParticleEffect() = default;

  Engine::UI::ParticleImage* Particle() const { return _particle.Get(); }

  // Without an authored effect, the one on this object; it never plays by itself.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnGetInPool() override { taken_ = true; }
  void OnReleaseInPool() override { taken_ = false; }

  bool taken() const { return taken_; }

  // Authored.
  Engine::Ref<Engine::UI::ParticleImage> _particle;

 private:
  void OnLastParticleFinished() { ReturnToPool(); }
  bool taken_ = false;
};

}  // namespace Game::Scripts::Runtime::UI
