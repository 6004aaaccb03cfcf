/*
 * Plays pooled particles in answer to a character's damage and death events. Init subscribes to
 * both events of the owner's DamagableCharacter and OnDestroy unsubscribes. A hit goes straight to
 * PlayPooledParticle, while a death passes through PlayPowerfulDamageFX, which limits the rate and
 * works out the place and rotation first.
 */
#include "gameplay/characters/character_feedbacks.hpp"

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_top.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterFeedbacks, "Game.Scripts.Runtime.Characters.CharacterFeedbacks", "Game.Scripts.Runtime",
                .Field("_damageFx", &CharacterFeedbacks::_damageFx)
                .Field("_powerfulDamageFX", &CharacterFeedbacks::_powerfulDamageFX)
                .Field("_powerfulDamageMinInterval", &CharacterFeedbacks::_powerfulDamageMinInterval)
                .Field("_powerfulFXOffset", &CharacterFeedbacks::_powerfulFXOffset))

Tarnwick::Pooling::Runtime::PoolableParticle* PlayPooledParticle(OptionalPooledParticle& effect,
                                                                 const Engine::Vector3& position,
                                                                 const Engine::Quaternion& rotation,
                                                                 const Engine::Object* context) {
  if (!effect.Enabled) return nullptr;
  Tarnwick::Pooling::Runtime::PoolableParticle* particle = nullptr;
  // A pool that throws is logged and treated like one with nothing to give, so the exception
  // doesn't escape into the event that asked for the effect.
  try {
    particle = effect.Value.Get();
  } catch (const std::exception& e) {
    Engine::Debug::LogException(e, context);
    return nullptr;
  }
  if (!particle) return nullptr;
  // Placed before Play, so emission starts at the new spot and not where the pooled object last
  // stood.
  particle->transform()->SetPositionAndRotation(position, rotation);
  if (Engine::ParticleSystem* system = particle->ParticleSystem()) system->Play();
  return particle;
}

void CharacterFeedbacks::Init() {
  Character* owner = Owner();
  _damagableCharacter = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Damaged().Add(this, &CharacterFeedbacks::OnDamaged);
    damagable->Died().Add(this, &CharacterFeedbacks::OnDied);
  }
}

void CharacterFeedbacks::OnDestroy() {
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Damaged().Remove(this, &CharacterFeedbacks::OnDamaged);
    damagable->Died().Remove(this, &CharacterFeedbacks::OnDied);
  }
}

void CharacterFeedbacks::OnDamaged(const DamageResult& result) {
  PlayPooledParticle(_damageFx, result.Damage.Position, Engine::Math::Identity(), this);
}

void CharacterFeedbacks::OnDied(const DamageResult& /*result*/) { PlayPowerfulDamageFX(); }

void CharacterFeedbacks::PlayPowerfulDamageFX() {
  // PlayPooledParticle tests this too, but leaving here keeps a disabled effect from using up the
  // interval.
  if (!_powerfulDamageFX.Enabled) return;
  const float now = Engine::Time::time();
  // With an interval of 0.5, a play at 10.0 drops a call at 10.25 and allows one at 10.5. The
  // starting time is the lowest float, so the first call passes.
  if (now - _lastPowerfulFxTime < _powerfulDamageMinInterval) return;
  // Stamped before the pool is asked, so a failed spawn also counts toward the interval.
  _lastPowerfulFxTime = now;
  const Engine::Vector3 position = PhysicsRigTop(*this) + _powerfulFXOffset;
  Engine::Quaternion rotation = Engine::Math::Identity();
  // Without a hero the effect still plays, with the identity rotation.
  if (const Hero::Player* hero = Hero::Player::Instance().GetValue().Get()) {
    rotation = Engine::Math::LookRotation(hero->transform()->position() - position);
  }
  PlayPooledParticle(_powerfulDamageFX, position, rotation, this);
}

}  // namespace Game::Scripts::Runtime::Characters
