/*
 * Runs the shield enemy's two phases. While the shield is held, the body's colliders are off,
 * damage starts no ragdoll and override clips play; the shield's death and detach events both lead
 * to DisableShieldSetup, which ends that phase. Init subscribes to the events, LateInit puts the
 * clips and colliders in place, and OnDestroy unsubscribes.
 */
#include "gameplay/enemies/shield.hpp"

#include "engine/log.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(ShieldEquipment, "Game.Scripts.Runtime.Characters.ShieldEquipment", "Game.Scripts.Runtime")
ENGINE_REGISTER(ShieldCharacterController, "Game.Scripts.Runtime.Characters.ShieldCharacterController",
                "Game.Scripts.Runtime",
                .Field("_walkOverride", &ShieldCharacterController::_walkOverride)
                .Field("_attackOverride", &ShieldCharacterController::_attackOverride)
                .Field("_idleOverride", &ShieldCharacterController::_idleOverride)
                .Field("_hitOverride", &ShieldCharacterController::_hitOverride)
                .Field("_shield", &ShieldCharacterController::_shield))

void ShieldEquipment::Awake() {
  _equipment = GetComponent<DetachableEquipment>();
  // Gathered once here, so a collider added under the shield later is not switched by
  // SetCollidersActive.
  for (Engine::Collider* c : GetComponentsInChildren<Engine::Collider>(false)) _colliders.emplace_back(c);
  if (Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(true);
}

void ShieldEquipment::SetCollidersActive(bool active) {
  for (auto& c : _colliders)
    if (Engine::Collider* collider = c.Get()) collider->SetEnabled(active);
}

void ShieldCharacterController::Init() {
  Character* owner = Owner();
  _kinematic = owner->Modules().Get<CharacterKinematicRagdoll>();
  _damagable = owner->Modules().Get<DamagableCharacter>();
  if (DamagableCharacter* d = _damagable.Get()) d->Died().Add(this, &ShieldCharacterController::OnDied);
  ShieldEquipment* shield = _shield.Get();
  // Equipment() is filled by the shield's own Awake, so that must have run before this Init;
  // otherwise the tear-off is never heard and the error below is logged.
  if (DetachableEquipment* gear = shield ? shield->Equipment() : nullptr)
    gear->Detached().Add(this, &ShieldCharacterController::OnDetached);
  else
    Engine::Debug::LogError(gameObject()->name() + ": the shield enemy has no detachable shield.", this);
  if (CharacterKinematicRagdoll* k = _kinematic.Get()) k->SetActivateOnDamage(false);
}

void ShieldCharacterController::LateInit() {
  AnimationsController* animations = Animations();
  ForEachOverride([&](ExplicitClipOverride& o) {
    // Init comes before the OriginalClip check; an override that still has no original clip is
    // skipped here and again when the overrides are reset.
    o.Init();
    if (animations && o.OriginalClip()) animations->SetClipOverride(o);
  });
  SetPhysicsRigCollidersActive(false);
}

void ShieldCharacterController::OnDestroy() {
  if (DamagableCharacter* d = _damagable.Get()) d->Died().Remove(this, &ShieldCharacterController::OnDied);
  ShieldEquipment* shield = _shield.Get();
  if (DetachableEquipment* gear = shield ? shield->Equipment() : nullptr)
    gear->Detached().Remove(this, &ShieldCharacterController::OnDetached);
}

void ShieldCharacterController::OnDied(const DamageResult& /*result*/) { DisableShieldSetup(true); }

void ShieldCharacterController::OnDetached(DetachableEquipment* /*equipment*/, const Ropes::ConnectedPoint& /*point*/) {
  DisableShieldSetup(false);
}

void ShieldCharacterController::SetPhysicsRigCollidersActive(bool active) {
  const ActiveRagdoll* ragdoll = Ragdoll();
  if (const RigController* rig = ragdoll ? ragdoll->PhysicsRig() : nullptr)
    rig->ForEachCollider([active](Engine::Collider* c) { c->SetEnabled(active); });
  // Passes true whatever `active` is: switching the body off must leave the shield there to be
  // hit.
  if (ShieldEquipment* shield = _shield.Get()) shield->SetCollidersActive(true);
}

void ShieldCharacterController::DisableShieldSetup(bool isCharacterDead) {
  // The first of death and tear-off decides the outcome. After a tear-off, a later death returns
  // here, and damage may already start the ragdoll by then. The flag drops before any other call,
  // so a nested call does nothing.
  if (!_shieldSetup) return;
  _shieldSetup = false;
  CharacterKinematicRagdoll* kinematic = _kinematic.Get();
  if (kinematic) kinematic->SetActivateOnDamage(true);
  if (isCharacterDead) {
    if (kinematic) kinematic->SetKinematicEnabled(false);
  } else if (AnimationsController* animations = Animations()) {
    // The hit clip is among these overrides, so they are reset before the hit animation is asked
    // for; the other way round it would start with the shield's clip still in place.
    ForEachOverride([&](ExplicitClipOverride& o) {
      if (o.OriginalClip()) animations->ResetClipOverride(o);
    });
    animations->PlayHitAnimation();
  }
  SetPhysicsRigCollidersActive(true);
}

}  // namespace Game::Scripts::Runtime::Characters
