/*
 * Runs an enemy that throws grenades from a glider until it is knocked off. LateInit mounts it,
 * puts the riding clips in place and aims its thrower at the hero; activation then starts a chain
 * of attack routines, each arranging the next. An attack pauses the glider, and the attack event
 * resumes it and makes the throw. `_gliderSetup` ties this together: a rope on the glider or a
 * ragdoll caused by damage clears it in TryDisableGliderSetup, which ends the attacks, lets the
 * rider fall and, unless it dies, gives it back its own movement after `_fallTime`.
 */
#include "gameplay/enemies/glider_rider.hpp"

#include "engine/errors.hpp"
#include "engine/random.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/character_combat.hpp"
#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/hero/weapon_item_component.hpp"
#include "gameplay/props/explosive.hpp"

namespace Game::Scripts::Runtime::Characters {

using Tarnwick::Core::Runtime::CoroutineExt;

ENGINE_REGISTER(GliderCharacterController, "Game.Scripts.Runtime.Characters.GliderCharacterController",
                "Game.Scripts.Runtime",
                .Field("_attackOverride", &GliderCharacterController::_attackOverride)
                .Field("_idleOverride", &GliderCharacterController::_idleOverride)
                .Field("_walkOverride", &GliderCharacterController::_walkOverride)
                .Field("_fallOverride", &GliderCharacterController::_fallOverride)
                .Field("_glider", &GliderCharacterController::_glider)
                .Field("_fallTime", &GliderCharacterController::_fallTime)
                .Field("_gliderDetachSound", &GliderCharacterController::_gliderDetachSound)
                .Field("_activationAttackTime", &GliderCharacterController::_activationAttackTime)
                .Field("_attackTime", &GliderCharacterController::_attackTime))

namespace {
float Draw(const Engine::Vector2& range) { return Engine::Random::Shared().Range(range.x, range.y); }
}  // namespace

void GliderCharacterController::Init() {
  Character* owner = Owner();
  _kinematic = owner->Modules().Get<CharacterKinematicRagdoll>();
  _combat = owner->Modules().Get<CharacterCombat>();
  _damagable = owner->Modules().Get<DamagableCharacter>();
  // Only a starting capacity: more than 32 colliders still fit, and clearing the list between
  // throws keeps its storage.
  _ignore.reserve(32);
}

void GliderCharacterController::LateInit() {
  CharacterCombat* combat = _combat.Get();
  // Off while riding; TryDisableGliderSetup turns it on again.
  if (combat) combat->SetAttackCloseToTarget(false);
  AnimationsController* animations = Animations();
  if (Engine::Animator* animator = animations ? animations->Animator() : nullptr) {
    // Looked for on the animator's own object and added only when absent, so a receiver that is
    // already there is shared, not doubled.
    auto* reciever = animator->gameObject()->GetComponent<CharacterCombat::Reciever>();
    if (!reciever) reciever = animator->gameObject()->AddComponent<CharacterCombat::Reciever>();
    reciever->Attack().Add(this, &GliderCharacterController::OnAttackEvent);
    _reciever = reciever;
  }
  if (CharacterKinematicRagdoll* k = _kinematic.Get()) {
    // While mounted, the rider neither walks by itself nor is pushed by forces. The drop undoes
    // the kinematic body at once, the end of the fall the movement.
    k->SetMoveInKinematicMode(false);
    if (Engine::Rigidbody* body = k->Rigidbody()) body->SetIsKinematic(true);
    k->RagdollActivatedFromDamage().Add(this, &GliderCharacterController::TryDisableGliderSetup);
  }
  if (Props::Glider* glider = _glider.Get()) {
    glider->MountCharacter(*Owner());
    glider->RopeConntected().Add(this, &GliderCharacterController::OnRopeConnected);
  }
  // Prepared here but applied only at the drop, unlike the riding clips, which take effect now.
  _fallOverride.Init();
  ForEachRidingOverride([&](ExplicitClipOverride& o) {
    o.Init();
    if (animations && o.OriginalClip()) animations->SetClipOverride(o);
  });

  Props::IGrenadeThrower* thrower = nullptr;
  if (combat)
    combat->EnumerateWeapons([&](Hero::WeaponItemComponent* weapon) {
      // The first weapon with a thrower wins; the enumeration still visits the rest, which return
      // here.
      if (thrower) return;
      if (auto* t = weapon->gameObject()->GetComponent<Props::IGrenadeThrower>()) {
        thrower = t;
        // Kept as a component handle, which gives null once the weapon is gone; OnAttackEvent
        // casts it back to the interface.
        _thrower = dynamic_cast<Engine::Component*>(t);
      }
    });
  if (!thrower) throw Engine::InvalidOperationError(gameObject()->name() + ": a glider enemy needs a grenade thrower.");
  // The hero and its shoot spot must exist by the time this runs; without them the setup throws,
  // as it does without a grenade thrower.
  Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  Engine::Transform* spot = hero ? hero->ShootSpot() : nullptr;
  if (!spot) throw Engine::InvalidOperationError(gameObject()->name() + ": a glider enemy needs the hero's shoot spot.");
  thrower->SetTarget(spot);
}

void GliderCharacterController::OnDestroy() {
  if (auto* r = dynamic_cast<CharacterCombat::Reciever*>(_reciever.Get()))
    r->Attack().Remove(this, &GliderCharacterController::OnAttackEvent);
  if (CharacterKinematicRagdoll* k = _kinematic.Get())
    k->RagdollActivatedFromDamage().Remove(this, &GliderCharacterController::TryDisableGliderSetup);
  if (Props::Glider* glider = _glider.Get())
    glider->RopeConntected().Remove(this, &GliderCharacterController::OnRopeConnected);
}

void GliderCharacterController::OnActorActivated() { AttackAfterDelay(Draw(_activationAttackTime)); }

void GliderCharacterController::StopAttacking() { CoroutineExt::StopCoroutine(*this, _attackRoutine); }

void GliderCharacterController::AttackAfterDelay(float delay) {
  // One chain at a time: a routine still waiting is stopped before another takes over the handle.
  StopAttacking();
  _attackRoutine = StartCoroutine(AttackRoutine(delay));
}

Engine::Routine GliderCharacterController::AttackRoutine(float delay) {
  co_await Engine::Seconds(delay);
  // A rider already dropped attacks no more.
  if (!_gliderSetup) co_return;
  CharacterCombat* combat = _combat.Get();
  // The glider pauses only when an attack really starts, as OnAttackEvent is what resumes it. A
  // refused attack is simply tried again after the next delay.
  if (combat && combat->TryAttack())
    if (Props::Glider* glider = _glider.Get()) glider->Paused = true;
  const float next = Draw(_attackTime);
  // The deferred start goes through a handle, as the rider may be destroyed before it runs.
  // StopAttacking does not reach this gap, but a routine started after a drop ends at the
  // `_gliderSetup` check without attacking.
  Engine::Ref<GliderCharacterController> self = this;
  // Started after this routine ends, so that its handle is the live one.
  CoroutineExt::WaitForFrames(*this, 0, [self, next] {
    if (GliderCharacterController* c = self.Get()) c->_attackRoutine = c->StartCoroutine(c->AttackRoutine(next));
  });
}

void GliderCharacterController::OnAttackEvent() {
  // An attack animation may still be playing when the rider drops; its event then throws nothing.
  if (!_gliderSetup) return;
  if (Props::Glider* glider = _glider.Get()) glider->Paused = false;
  auto* thrower = dynamic_cast<Props::IGrenadeThrower*>(_thrower.Get());
  if (!thrower) return;
  // Rebuilt for each throw from the rider's own physics rig colliders; without a rig the list is
  // empty.
  _ignore.clear();
  const ActiveRagdoll* ragdoll = Ragdoll();
  if (const RigController* rig = ragdoll ? ragdoll->PhysicsRig() : nullptr)
    rig->ForEachCollider([&](Engine::Collider* c) { _ignore.push_back(c); });
  thrower->OnAttack(_ignore);
}

void GliderCharacterController::FixedUpdate() {
  if (!_gliderSetup) return;
  const ActiveRagdoll* ragdoll = Ragdoll();
  Props::Glider* glider = _glider.Get();
  // Only the yaw is passed on: a target rotation of (10, 90, 0) degrees turns the glider to 90 and
  // does not tilt it.
  if (ragdoll && glider) glider->TargetYRotation = Engine::Math::EulerAngles(ragdoll->TargetRotation()).y;
}

void GliderCharacterController::OnRopeConnected(const Ropes::RopeConnectionPair& /*pair*/) { TryDisableGliderSetup(); }

void GliderCharacterController::TryDisableGliderSetup() {
  // Damage and a rope can both bring the rider down; whichever comes second stops here.
  if (!_gliderSetup) return;
  CharacterKinematicRagdoll* kinematic = _kinematic.Get();
  if (Engine::Rigidbody* body = kinematic ? kinematic->Rigidbody() : nullptr) body->SetIsKinematic(false);
  // Cleared before the glider and ragdoll are touched, so an event that their calls raise and that
  // leads back here returns at the check above.
  _gliderSetup = false;
  if (CharacterCombat* combat = _combat.Get()) combat->SetAttackCloseToTarget(true);
  if (Props::Glider* glider = _glider.Get()) glider->BecameNonKinematic();
  Owner()->transform()->SetParent(nullptr, true);
  AnimationsController* animations = Animations();
  if (animations)
    ForEachRidingOverride([&](ExplicitClipOverride& o) {
      // The riding clips are reset before the fall clip is set below; in the other order, a riding
      // override of the same original clip would wipe out the fall clip.
      if (o.OriginalClip()) animations->ResetClipOverride(o);
    });
  if (kinematic) {
    kinematic->SetKinematicEnabled(true);
    kinematic->SetKinematicEnabled(false);
  }
  if (ActiveRagdoll* ragdoll = Ragdoll()) ragdoll->SetBalanceEnabled(false);
  if (animations && _fallOverride.OriginalClip()) animations->SetClipOverride(_fallOverride);
  Engine::Ref<GliderCharacterController> self = this;
  // Recovery after the fall. The handle covers a rider destroyed meanwhile, and one that died in
  // the fall returns early, so its balance stays off and it remains down.
  CoroutineExt::WaitForSeconds(*this, _fallTime, [self] {
    GliderCharacterController* c = self.Get();
    if (!c) return;
    DamagableCharacter* d = c->_damagable.Get();
    if (d && d->Dead()) return;
    CharacterKinematicRagdoll* k = c->_kinematic.Get();
    if (k) k->SetMoveInKinematicMode(true);
    if (ActiveRagdoll* ragdoll = c->Ragdoll()) ragdoll->SetBalanceEnabled(true);
    if (k) {
      k->SetKinematicEnabled(true);
      k->SetKinematicEnabled(false);
    }
  });
  RaiseSound(_gliderDetachSound, this);
  StopAttacking();
}

}  // namespace Game::Scripts::Runtime::Characters
