/*
 * Small helpers around a particle image: one aims its attractor, one scales its emission rate, one
 * stops it on disable, and one plays it as a pooled object. The first three work on the effect
 * found on their own object, while the pooled one prefers its authored reference. The burst setter
 * and the pooled effect attach to the effect's events in Awake and detach in OnDestroy.
 */
#include "meta/ui/ui_particle_effects.hpp"

#include "engine/log.hpp"
#include "framework/core/delayed_call.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(ParticleAttractorSetter, "Game.Scripts.Runtime.UI.ParticleAttractorSetter", "Game.Scripts.Runtime",
                .Field("_targetPosition", &ParticleAttractorSetter::_targetPosition)
                .Field("_trackChangingProperty", &ParticleAttractorSetter::_trackChangingProperty))
ENGINE_REGISTER(ParticleEffectBurstSetter, "Game.Scripts.Runtime.UI.ParticleEffectBurstSetter", "Game.Scripts.Runtime",
                .Field("_percent", &ParticleEffectBurstSetter::_percent)
                .Field("_minPercent", &ParticleEffectBurstSetter::_minPercent))
ENGINE_REGISTER(ParticleEffectStopper, "Game.Scripts.Runtime.UI.ParticleEffectStopper", "Game.Scripts.Runtime", )
ENGINE_REGISTER(PoolableParticleEffect, "Game.Scripts.Runtime.UI.PoolableParticleEffect", "Game.Scripts.Runtime",
                .Field("_particle", &PoolableParticleEffect::_particle))

void ParticleAttractorSetter::OnEnable() {
  // Runs before the tracking check, so the target is refreshed on each enable even when no
  // property is tracked.
  UpdateTarget();
  if (!_trackChangingProperty.Enabled) return;
  if (!subscription_.Subscribe(_trackChangingProperty.Value, this, [this] { UpdateTarget(); }))
    Engine::Debug::LogError("ParticleAttractorSetter: the tracked property points at no property", this);
}

void ParticleAttractorSetter::UpdateTarget() {
  if (Engine::UI::ParticleImage* effect = GetComponent<Engine::UI::ParticleImage>())
    effect->SetAttractorTarget(_targetPosition.Reference());
}

void ParticleEffectBurstSetter::Awake() {
  Engine::UI::ParticleImage* effect = GetComponent<Engine::UI::ParticleImage>();
  if (!effect) return;
  effect_ = effect;
  // The starting rate is captured once, so that repeated bursts scale the original rate and not
  // the last scaled one.
  initialRate_ = effect->emissionRate();
  effect->onStart.Add(this, &ParticleEffectBurstSetter::UpdateBurst);
}

void ParticleEffectBurstSetter::OnDestroy() {
  if (Engine::UI::ParticleImage* effect = effect_.Get()) effect->onStart.Remove(this, &ParticleEffectBurstSetter::UpdateBurst);
}

void ParticleEffectBurstSetter::UpdateBurst() {
  Engine::UI::ParticleImage* effect = effect_.Get();
  if (!effect) return;
  float factor = _percent.Value();
  // The minimum is a floor on the factor and applies only when enabled. With a starting rate of
  // 40, a percent of 0.1 and a minimum of 0.25, the rate becomes 0.25 * 40 = 10.
  if (_minPercent.Enabled && _minPercent.Value > factor) factor = _minPercent.Value;
  effect->SetEmissionRate(factor * initialRate_);
}

void ParticleEffectStopper::OnDisable() {
  // Looked up at the first disable and kept; an object without a particle image is left alone.
  if (!effect_.Get()) effect_ = GetComponent<Engine::UI::ParticleImage>();
  if (Engine::UI::ParticleImage* effect = effect_.Get()) effect->Stop(true);
}

void PoolableParticleEffect::Awake() {
  if (!_particle.Get()) _particle = GetComponent<Engine::UI::ParticleImage>();
  Engine::UI::ParticleImage* effect = _particle.Get();
  if (!effect) {
    Engine::Debug::LogError("PoolableParticleEffect: no particle effect to play", this);
    return;
  }
  // Turns off the effect's own play mode, leaving the start to OnEnable.
  effect->playMode = Engine::UI::ParticlePlayMode::None;
  effect->onLastParticleFinished.Add(this, &PoolableParticleEffect::OnLastParticleFinished);
}

void PoolableParticleEffect::OnDestroy() {
  // Goes through the handle because the effect can be destroyed before this component.
  if (Engine::UI::ParticleImage* effect = _particle.Get())
    effect->onLastParticleFinished.Remove(this, &PoolableParticleEffect::OnLastParticleFinished);
}

void PoolableParticleEffect::OnEnable() {
  if (Engine::UI::ParticleImage* effect = _particle.Get()) effect->Play();
}

void PoolableParticleEffect::OnDisable() {
  // Only an instance that is out of its pool has to be returned.
  if (!taken_) return;
  // The delayed call can outlive this component, so it captures a handle and not the raw pointer.
  Engine::Ref<PoolableParticleEffect> self = this;
  Tarnwick::Common::Runtime::DelayedCall::WaitForFrame([self] {
    PoolableParticleEffect* effect = self.Get();
    // Gone, or back in its pool already (its last particle finished).
    if (!effect || !effect->taken_) return;
    // Detached first, so the pooled object does not stay under its last parent and share that
    // parent's fate; its world placement is kept.
    effect->transform()->SetParent(nullptr, true);
    effect->ReturnToPool();
  });
}

}  // namespace Game::Scripts::Runtime::UI
