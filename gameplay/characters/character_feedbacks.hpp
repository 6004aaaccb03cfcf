#pragma once
// Particle effects of a character: a small one where each hit lands, a
// powerful one over the body when it dies.

#include <limits>

#include "framework/core/optional.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/rig_bounds_reader.hpp"

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter;
struct DamageResult;

using OptionalPooledParticle =
    Tarnwick::Core::Runtime::Optional<Tarnwick::Pooling::Runtime::PoolObjectReference<Tarnwick::Pooling::Runtime::PoolableParticle>>;

class CharacterFeedbacks final : public CharacterModule {
  ENGINE_OBJECT(CharacterFeedbacks, CharacterModule)
 public:
  CharacterFeedbacks() = default;

  // Authored.
  OptionalPooledParticle _damageFx;
  OptionalPooledParticle _powerfulDamageFX;
  float _powerfulDamageMinInterval = 0.5f;  // seconds of game time
  Engine::Vector3 _powerfulFXOffset{0.f, 1.f, 0.f};

  bool powerfulDamageEnabled() const { return _powerfulDamageFX.Enabled; }
  // Over the top of the physics rig, facing the hero; at most once per
  // interval (each character times its own).
  void PlayPowerfulDamageFX();

  void Init() override;
  void OnDestroy() override;

 private:
  RigBoundsReader _rigBoundsReader;  // placed over the physics rig's bounds
  void OnDamaged(const DamageResult& result);
  void OnDied(const DamageResult& result);

  Engine::Ref<DamagableCharacter> _damagableCharacter;
  float _lastPowerfulFxTime = std::numeric_limits<float>::lowest();
};

// A particle from the enabled pool, placed, turned and played; none when the
// effect is off or its pool cannot give one (logged).
Tarnwick::Pooling::Runtime::PoolableParticle* PlayPooledParticle(OptionalPooledParticle& effect,
                                                                 const Engine::Vector3& position,
                                                                 const Engine::Quaternion& rotation,
                                                                 const Engine::Object* context);

}  // namespace Game::Scripts::Runtime::Characters
