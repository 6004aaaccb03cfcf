/*
 * Keeps the hero's health, pose and jump state and announces changes through static events.
 * TakeDamage moves the hero from alive to dead and Revive back; both go by dead_. Update pulls the
 * transform toward TargetPosition and TargetRotation. A transition path drives the rest:
 * OnTransitionStarted blocks shooting and subscribes to the path, whose events start, end and
 * complete the jump, and OnTransitionEnded allows shooting again. Init must run before
 * transitions, or their weapon steps are skipped for want of a controller.
 */
#include "gameplay/hero/player.hpp"

#include <algorithm>

#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "gameplay/hero/hand_item_component.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::Hero {

using Characters::Damage;
using Characters::DamageResult;
using Tarnwick::MVVM::Runtime::LocalProperty;

ENGINE_REGISTER(Player, "Game.Scripts.Runtime.Hero.Player", "Game.Scripts.Runtime",
                .Implements<Characters::IDamagable>()
                .Implements<Characters::IDamagableProvider>()
                .Field("_maxReviveCount", &Player::_maxReviveCount)
                .Field("_maxHealth", &Player::_maxHealth)
                .Field("_team", &Player::_team)
                .Field("_shootSpot", &Player::_shootSpot)
                .Field("_positionLerpSpeed", &Player::_positionLerpSpeed)
                .Field("_rotationLerpSpeed", &Player::_rotationLerpSpeed)
                .Field("_footstepsSoundSimulator", &Player::_footstepsSoundSimulator)
                .Field("_jumpSound", &Player::_jumpSound)
                .Field("_landedSound", &Player::_landedSound))

Engine::Event<> Player::sDied;
Engine::Event<> Player::sRevived;
Engine::Event<> Player::sReviveRejected;
Engine::Event<const DamageResult&> Player::sDamaged;

namespace {

// Built on first use, so other static initialisers can call it in whatever order they run.
LocalProperty<Engine::Ref<Player>>& InstanceProperty() {
  static LocalProperty<Engine::Ref<Player>> instance;
  return instance;
}

LocalProperty<bool>& InvincibleProperty() {
  static LocalProperty<bool> invincible;
  return invincible;
}

}  // namespace

// The values are written silently: a subscriber left from before must not hear the reset as a
// change.
ENGINE_STATIC_RESET([] {
  InstanceProperty().SetValueWithoutNotify(nullptr);
  InstanceProperty().ValueChanged().Clear();
  InstanceProperty().VoidValueChanged().Clear();
  InvincibleProperty().SetValueWithoutNotify(false);
  InvincibleProperty().ValueChanged().Clear();
  InvincibleProperty().VoidValueChanged().Clear();
  Player::sDied.Clear();
  Player::sRevived.Clear();
  Player::sReviveRejected.Clear();
  Player::sDamaged.Clear();
})

Tarnwick::MVVM::Runtime::IReadOnlyProperty<Engine::Ref<Player>>& Player::Instance() { return InstanceProperty(); }

LocalProperty<bool>& Player::Invincible() { return InvincibleProperty(); }

void Player::Awake() {
  health_ = _maxHealth;
  if (Player* live = InstanceProperty().Value().Get(); live && live != this)
    throw Engine::InvalidOperationError("There is already a live hero (on " + live->gameObject()->name() +
                                        "); a level holds one Player.");
  // Published only after the check, so a second Player throws and the first stays the instance.
  InstanceProperty().SetValue(this);
}

void Player::Init() {
  weaponController_ = GetComponent<PlayerWeaponController>();
  // The targets start at the present pose, so Update holds the hero still until a target is
  // changed.
  TargetPosition = transform()->position();
  TargetRotation = transform()->rotation();
}

void Player::Update() { UpdateTranslation(Engine::Time::deltaTime()); }

void Player::OnDisable() { StopFootsteps(); }

Engine::Vector3 Player::GetDamagablePosition() const { return transform()->position(); }

// Damage

DamageResult Player::TakeDamage(const Damage& damage) {
  const Characters::IDamagable* dealer = damage.Dealer.Get();
  const Characters::Team* dealerTeam = dealer ? dealer->GetTeam() : nullptr;
  // The dead_ test lets sDied fire once per life, however many hits land afterwards.
  if (Invincible().Value() || dead_ || Characters::Team::IsNullOrAlly(dealerTeam, _team.Get()))
    return DamageResult::Fail(damage);
  health_ -= damage.Amount;
  // Reaching exactly 0 kills: 30 health minus 30 is dead, and minus 45 leaves -15 until Revive
  // refills it.
  if (health_ <= 0.f) {
    dead_ = true;
    sDied.Raise();
  }
  const DamageResult result = DamageResult::Success(damage, dead_, this);
  // Stored before sDamaged goes out, so it is current while those listeners run; on a killing hit
  // sDied has already been raised by then.
  deathDamageResult_ = result;
  sDamaged.Raise(result);
  return result;
}

void Player::Revive() {
  if (!dead_) return;
  dead_ = false;
  health_ = _maxHealth;
  ++reviveCount_;
  // Raised last, so listeners meet a live hero with full health and the new count.
  sRevived.Raise();
}

void Player::RejectRevive() {
  if (dead_) sReviveRejected.Raise();
}

// Movement

void Player::UpdateTranslation() { UpdateTranslation(1.f, 1.f); }

void Player::UpdateTranslation(float delta) {
  UpdateTranslation(delta * _positionLerpSpeed, delta * _rotationLerpSpeed);
}

void Player::UpdateTranslation(float positionFactor, float rotationFactor) {
  Engine::Transform* t = transform();
  // x and z close the share k of the gap, while y takes its target at once: from x 0 toward 10
  // with k 0.2 the hero lands on 2. The clamp keeps a long frame from overshooting, as a factor of
  // 5 becomes 1.
  const float k = std::clamp(positionFactor, 0.f, 1.f);
  const Engine::Vector3 p = t->position();
  t->SetPosition(Engine::Vector3(p.x + k * (TargetPosition.x - p.x), TargetPosition.y, p.z + k * (TargetPosition.z - p.z)));
  t->SetRotation(Engine::Math::Lerp(t->rotation(), TargetRotation, rotationFactor));
}

// Transitions

void Player::OnTransitionStarted(ITransitionPath& path) {
  if (PlayerWeaponController* weapon = weaponController_.Get()) weapon->SetCanShoot(false);
  TimeEventDefinition found;
  // Only the presence of the two events matters here; found is not read. JumpEnded is not
  // demanded, and a path without it does not reach CompleteJump.
  if (!path.TryGetEvent(TransitionEventType::JumpStarted, found) ||
      !path.TryGetEvent(TransitionEventType::JumpEnding, found))
    throw Engine::InvalidOperationError(
        "The hero's transition path needs a JumpStarted and a JumpEnding event; this one lacks one.");
  if (PlayerWeaponController* weapon = weaponController_.Get()) weapon->DestroyCurrentConnectionIfPresented();
  // The old run is stopped before footsteps_ is handed over for the new one.
  StopFootsteps();
  if (_footstepsSoundSimulator.Enabled) _footstepsSoundSimulator.Value.BeginSimulation(*this, footsteps_);
  path.EventInvoked().Add(this, &Player::OnPathEvent);
}

void Player::OnPathEvent(const TimeEventDefinition& event) {
  switch (event.Type) {
    case TransitionEventType::JumpStarted: StartJump(); break;
    case TransitionEventType::JumpEnding: EndJump(); break;
    case TransitionEventType::JumpEnded: CompleteJump(); break;
    case TransitionEventType::Undefined: break;
  }
}

void Player::OnTransitionEnded() {
  if (PlayerWeaponController* weapon = weaponController_.Get()) weapon->SetCanShoot(true);
}

void Player::StartJump() {
  PlayerWeaponController* weapon = weaponController_.Get();
  if (weapon) {
    weapon->DestoryActiveConnections();
    if (HandItemComponent* hand = weapon->CurrentHand()) hand->SetJumpState(true);
  }
  StopFootsteps();
  Characters::RaiseSound(_jumpSound, this);
}

void Player::EndJump() {
  PlayerWeaponController* weapon = weaponController_.Get();
  if (HandItemComponent* hand = weapon ? weapon->CurrentHand() : nullptr) hand->SetJumpState(false);
}

void Player::CompleteJump() {
  StopFootsteps();
  Characters::RaiseSound(_landedSound, this);
}

void Player::StopFootsteps() {
  if (footsteps_) StopCoroutine(footsteps_);
  // Cleared so that a second call finds nothing to stop; several steps of one transition call this
  // in turn.
  footsteps_.Reset();
}

}  // namespace Game::Scripts::Runtime::Hero
