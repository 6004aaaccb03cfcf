/*
 * Turns calls from other modules into parameter writes on the animation rig's animator, and swaps
 * clips through an override controller. Init finds the animator through the ragdoll, hashes the
 * parameter names and records which clips may be overridden; LateInit then subscribes to the
 * character's damage, and OnDestroy takes that subscription back. Without an animator the setters
 * do nothing and the bool getters return false.
 */
#include "gameplay/characters/animations_controller.hpp"

#include "engine/errors.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(ImplicitClipOverride, "Game.Scripts.Runtime.Characters.ImplicitClipOverride", "Game.Scripts.Runtime",
                .Field("_overrideClip", &ImplicitClipOverride::_overrideClip)
                .Field("_overrideSpeed", &ImplicitClipOverride::_overrideSpeed)
                .Field("_speed", &ImplicitClipOverride::_speed))
ENGINE_REGISTER(ExplicitClipOverride, "Game.Scripts.Runtime.Characters.ExplicitClipOverride", "Game.Scripts.Runtime",
                .Field("_overrideClip", &ExplicitClipOverride::_overrideClip)
                .Field("_overrideSpeed", &ExplicitClipOverride::_overrideSpeed)
                .Field("_speed", &ExplicitClipOverride::_speed)
                .Field("_originalClip", &ExplicitClipOverride::_originalClip)
                .Field("_speedParamName", &ExplicitClipOverride::_speedParamName))
ENGINE_REGISTER(AnimationEventsReceiver, "Game.Scripts.Runtime.Characters.AnimationEventsReceiver",
                "Game.Scripts.Runtime")
ENGINE_REGISTER(AnimationsController, "Game.Scripts.Runtime.Characters.AnimationsController", "Game.Scripts.Runtime",
                .Field("_controller", &AnimationsController::_controller)
                .Field("_isMovingBool", &AnimationsController::_isMovingBool)
                .Field("_speedFloat", &AnimationsController::_speedFloat)
                .Field("_deathBool", &AnimationsController::_deathBool)
                .Field("_attackTrigger", &AnimationsController::_attackTrigger)
                .Field("_leftArmBool", &AnimationsController::_leftArmBool)
                .Field("_hitTrigger", &AnimationsController::_hitTrigger)
                .Field("_hitOnDamage", &AnimationsController::_hitOnDamage))

void ExplicitClipOverride::Init() { _speedHash = Engine::Animator::StringToHash(_speedParamName); }

// The ragdoll must already have its animation rig here, since the animator is looked up once and
// kept. The authored parameter names are hashed at the same point, so a name changed later has no
// effect until Init runs again.
void AnimationsController::Init() {
  const ActiveRagdoll* ragdoll = Ragdoll();
  const RigController* rig = ragdoll ? ragdoll->AnimationRig() : nullptr;
  _animator = rig ? rig->Animator() : nullptr;
  _isMovingHash = Engine::Animator::StringToHash(_isMovingBool);
  _speedFloatHash = Engine::Animator::StringToHash(_speedFloat);
  _deathHash = Engine::Animator::StringToHash(_deathBool);
  _attackHash = Engine::Animator::StringToHash(_attackTrigger);
  _leftArmHash = Engine::Animator::StringToHash(_leftArmBool);
  _hitHash = Engine::Animator::StringToHash(_hitTrigger);
  // Emptied first, so a repeated Init keeps no ids of an earlier controller. When no controller is
  // set the list stays empty, and every clip override is then refused by CheckClip.
  _clips.clear();
  Engine::RuntimeAnimatorController* controller = _controller.Get();
  if (!controller) return;
  for (const Engine::Ref<Engine::AnimationClip>& clip : controller->animationClips())
    if (clip) _clips.insert(clip->GetInstanceID());
  // A new instance wraps the authored controller, so a swap changes this character's clips and not
  // the controller asset that others may share.
  auto* overrides = Engine::Asset::CreateInstance<Engine::AnimatorOverrideController>();
  overrides->SetName(gameObject()->name() + " animations");
  overrides->SetRuntimeAnimatorController(controller);
  _overrideController = overrides;
  if (Engine::Animator* animator = _animator.Get()) animator->SetRuntimeAnimatorController(overrides);
}

// The damage module is optional: without an owner or a DamagableCharacter nothing is subscribed,
// and OnDestroy finds nothing to remove.
void AnimationsController::LateInit() {
  Character* owner = Owner();
  _damagable = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  if (DamagableCharacter* damagable = _damagable.Get())
    damagable->Damaged().Add(this, &AnimationsController::OnDamaged);
}

void AnimationsController::OnDestroy() {
  if (DamagableCharacter* damagable = _damagable.Get())
    damagable->Damaged().Remove(this, &AnimationsController::OnDamaged);
}

// _hitOnDamage is read at each hit, so it can be switched during play. A hit that dealt 0 damage
// plays nothing.
void AnimationsController::OnDamaged(const DamageResult& result) {
  if (_hitOnDamage && result.DealtDamageAmount > 0.f) PlayHitAnimation();
}

// The arm is chosen before the trigger is set, so the parameter already holds the right side when
// the attack transition is evaluated.
void AnimationsController::Attack(bool isLeftHand) {
  Engine::Animator* animator = _animator.Get();
  if (!animator) return;
  animator->SetBool(_leftArmHash, isLeftHand);
  animator->SetTrigger(_attackHash);
}

void AnimationsController::PlayHitAnimation() {
  if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(_hitHash);
}

void AnimationsController::SetCustomTrigger(const std::string& name) {
  if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(name);
}

bool AnimationsController::IsMoving() const {
  const Engine::Animator* animator = _animator.Get();
  return animator && animator->GetBool(_isMovingHash);
}

void AnimationsController::SetIsMoving(bool moving) {
  if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_isMovingHash, moving);
}

bool AnimationsController::IsDead() const {
  const Engine::Animator* animator = _animator.Get();
  return animator && animator->GetBool(_deathHash);
}

void AnimationsController::SetIsDead(bool dead) {
  if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_deathHash, dead);
}

void AnimationsController::SetCustomBool(const std::string& name, bool state) {
  if (Engine::Animator* animator = _animator.Get()) animator->SetBool(name, state);
}

bool AnimationsController::GetCustomBool(const std::string& name) const {
  const Engine::Animator* animator = _animator.Get();
  return animator && animator->GetBool(name);
}

// Overrides are keyed by the original clip, so it must be one that Init recorded from _controller.
// A null original is refused as well, and the message copes with a missing clip or controller.
void AnimationsController::CheckClip(const IClipOverride& clipOverride) const {
  const Engine::AnimationClip* original = clipOverride.OriginalClip();
  if (!original || !_clips.contains(original->GetInstanceID()))
    throw Engine::ArgumentError("The clip override of " + std::string(original ? original->name() : "no clip") +
                                " names no clip of the controller " +
                                std::string(_controller ? _controller->name() : "(none)") + ".");
}

// The check comes first, so a refused override throws before either the clip or the speed has
// changed. An ExplicitClipOverride needs its own Init before this call, because its speed hash is
// 0 until then.
void AnimationsController::SetClipOverride(const IClipOverride& clipOverride) {
  CheckClip(clipOverride);
  if (Engine::AnimatorOverrideController* overrides = _overrideController.Get())
    overrides->Set(clipOverride.OriginalClip(), clipOverride.OverrideClip());
  // With _overrideSpeed set and _speed 1.5 the parameter becomes 1.5; with it unset the parameter
  // keeps its current value.
  if (clipOverride.OverrideSpeed())
    if (Engine::Animator* animator = _animator.Get()) animator->SetFloat(clipOverride.SpeedHash(), clipOverride.Speed());
}

// Mapping the original clip to itself undoes the swap. The same check applies as when setting, so
// an unknown clip throws here too. Only the clip mapping is changed.
void AnimationsController::ResetClipOverride(const IClipOverride& clipOverride) {
  CheckClip(clipOverride);
  if (Engine::AnimatorOverrideController* overrides = _overrideController.Get())
    overrides->Set(clipOverride.OriginalClip(), clipOverride.OriginalClip());
}

}  // namespace Game::Scripts::Runtime::Characters
