#pragma once
// The hero: one per level scene, reachable through Instance. His own simple
// health (no invulnerability time, no bone damage) with death, revives and a
// static event for each; and the walk of a section transition, easing toward
// the target the transition writes every frame, with its jump, landing and
// footstep sounds.

#include "binding/models/local_property.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/audio/audio_simulator.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/team.hpp"
#include "gameplay/hero/transition_events.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Hero {

class PlayerWeaponController;

class Player final : public Characters::CharacterModule,
                     public Characters::IDamagable,
                     public Characters::IDamagableProvider,
                     public Level::ISectionActor {
  ENGINE_OBJECT(Player, Characters::CharacterModule)
 public:
  Player() = default;

  // Authored, in this order.
  std::int32_t _maxReviveCount = 1;
  float _maxHealth = 100.f;
  Engine::Ref<Characters::Team> _team;
  // What enemy grenade throwers aim at.
  Engine::Ref<Engine::Transform> _shootSpot;
  float _positionLerpSpeed = 5.f;  // per second
  float _rotationLerpSpeed = 5.f;  // per second
  Tarnwick::Core::Runtime::Optional<Audio::AudioSimulator> _footstepsSoundSimulator;
  Characters::OptionalAudioEvent _jumpSound;
  Characters::OptionalAudioEvent _landedSound;

  // Written every frame of a transition; the hero eases toward them.
  Engine::Vector3 TargetPosition{0.f};
  Engine::Quaternion TargetRotation{1.f, 0.f, 0.f, 0.f};

  // The live hero; a hero whose object is gone reads as none.
  static Tarnwick::MVVM::Runtime::IReadOnlyProperty<Engine::Ref<Player>>& Instance();
  // While true every hit is refused (the debug panel's switch).
  static Tarnwick::MVVM::Runtime::LocalProperty<bool>& Invincible();
  static Engine::Event<> sDied;
  static Engine::Event<> sRevived;
  static Engine::Event<> sReviveRejected;
  static Engine::Event<const Characters::DamageResult&> sDamaged;

  bool Dead() const override { return dead_; }
  bool CanBeRevived() const { return reviveCount_ < _maxReviveCount; }
  int ReviveCount() const { return reviveCount_; }
  float Health() const { return health_; }
  // The result of the last successful hit.
  const Characters::DamageResult& DeathDamageResult() const { return deathDamageResult_; }
  Engine::Transform* ShootSpot() const { return _shootSpot.Get(); }
  PlayerWeaponController* WeaponController() const { return weaponController_.Get(); }

  Characters::Team* GetTeam() const override { return _team.Get(); }
  Engine::Vector3 GetDamagablePosition() const override;
  // Refused (a failed result, no event) while invincible or dead, and when
  // the dealer's team or the hero's is none or the hero's team lists the
  // dealer's as an ally. Otherwise the whole amount comes off the health;
  // at 0 or less the hero dies (sDied), then sDamaged tells of the hit.
  Characters::DamageResult TakeDamage(const Characters::Damage& damage) override;
  Characters::IDamagable* GetDamagable() override { return this; }

  // Only while dead: alive again with full health (counted), sRevived.
  void Revive();
  // Only while dead: sReviveRejected.
  void RejectRevive();

  // The hero hears his sections and does nothing with them.
  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override {}
  void OnActorDeactivated() override {}

  // The section transition's calls. A path without a JumpStarted or a
  // JumpEnding event throws InvalidOperationError.
  void OnTransitionStarted(ITransitionPath& path);
  void OnTransitionUpdate(float /*t*/) {}
  void OnTransitionEnded();
  void StartJump();
  void EndJump();
  void CompleteJump();
  // Onto the target at once.
  void UpdateTranslation();
  // Toward the target by delta times each lerp speed: x and z eased, y taken at once.
  void UpdateTranslation(float delta);

  // Throws InvalidOperationError while another hero is live.
  void Awake() override;
  void Init() override;
  void Update() override;
  void OnDisable() override;

 private:
  void UpdateTranslation(float positionFactor, float rotationFactor);
  void OnPathEvent(const TimeEventDefinition& event);
  void StopFootsteps();

  Engine::Ref<PlayerWeaponController> weaponController_;
  bool dead_ = false;
  Characters::DamageResult deathDamageResult_;
  int reviveCount_ = 0;
  float health_ = 0.f;
  Engine::RoutineHandle footsteps_;
};

}  // namespace Game::Scripts::Runtime::Hero
