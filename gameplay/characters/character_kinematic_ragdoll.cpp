/*
 * Switches a character between walking as a single body and a full physics ragdoll. Init gathers
 * the parts and subscribes to damage and ropes, then LateInit enters kinematic mode. While that
 * mode lasts, FixedUpdate turns and pushes the root body whenever the animations are marked as
 * moving. A hit or a rope goes through ReactToDamage to SetKinematicEnabled, which changes clip,
 * rig, body and collider together before telling listeners.
 */
#include "gameplay/characters/character_kinematic_ragdoll.hpp"

#include <cmath>
#include <limits>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/time.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/character_combat.hpp"
#include "gameplay/characters/damagable_character.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterKinematicRagdoll, "Game.Scripts.Runtime.Characters.CharacterKinematicRagdoll",
                "Game.Scripts.Runtime",
                .Field("_kinematicSpeed", &CharacterKinematicRagdoll::_kinematicSpeed)
                .Field("_kinematicForceMode", &CharacterKinematicRagdoll::_kinematicForceMode)
                .Field("_maxKinematicMagnitude", &CharacterKinematicRagdoll::_maxKinematicMagnitude)
                .Field("_originalWalkingClip", &CharacterKinematicRagdoll::_originalWalkingClip)
                .Field("_kinematicWalking", &CharacterKinematicRagdoll::_kinematicWalking)
                .Field("_physicsWalkingClip", &CharacterKinematicRagdoll::_physicsWalkingClip)
                .Field("_kinematicCollider", &CharacterKinematicRagdoll::_kinematicCollider)
                .Method("EnableRegularRagdoll_Button", &CharacterKinematicRagdoll::EnableRegularRagdoll_Button))

Engine::Vector3 CharacterKinematicRagdoll::LimitSpeed(const Engine::Vector3& velocity, float max) {
  const float speed = Engine::Math::Magnitude(velocity);
  // The negated test also returns a NaN speed unchanged, and the second test prevents a division
  // by zero when max is negative.
  if (!(speed > max) || speed <= 0.f) return velocity;
  // The vertical part counts toward the length but is not scaled: (3, 12, 4) has length 13, so a
  // max of 6.5 gives k = 0.5 and the result (1.5, 12, 2).
  const float k = max / speed;
  return {velocity.x * k, velocity.y, velocity.z * k};
}

void CharacterKinematicRagdoll::Init() {
  AnimationsController* animations = Animations();
  const int speedHash = animations ? animations->SpeedFloatHash() : 0;
  // Both overrides are set up from the same original clip and speed hash; ApplyWalkClip later
  // picks one of them by mode.
  _kinematicWalking.Init(_originalWalkingClip.Get(), speedHash);
  _physicsWalkingClip.Init(_originalWalkingClip.Get(), speedHash);
  _rigidbody = GetComponent<Engine::Rigidbody>();
  Character* owner = Owner();
  _damagableCharacter = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Damaged().Add(this, &CharacterKinematicRagdoll::OnDamaged);
    // The lambda drops the rope arguments that ReactToDamage has no use for. OnDestroy can't name
    // a lambda again to remove it, so the token is kept.
    _ropeConnectedToken = damagable->RopeConnected().Add(
        this, [this](Ropes::Rope&, BoneComponent*, const Ropes::ConnectedPoint&) { ReactToDamage(); });
  }
  IgnoreOwnBones();
}

void CharacterKinematicRagdoll::IgnoreOwnBones() {
  // The walking collider stands where the kinematic bones are: it must not
  // be pushed by its own body.
  Engine::Collider* walker = _kinematicCollider.Get();
  const ActiveRagdoll* ragdoll = Ragdoll();
  const RigController* physics = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  if (!walker || !physics) return;
  physics->ForEachCollider([walker](Engine::Collider* c) { Engine::Physics::IgnoreCollision(walker, c, true); });
}

void CharacterKinematicRagdoll::LateInit() {
  // The flag starts false, so this call gets past the early return in SetKinematicEnabled and
  // carries out the full switch.
  SetKinematicEnabled(true);
  AnimationsController* animations = Animations();
  if (!animations) return;
  // The character stands still until its section activates it or the receiver reports movement.
  animations->SetIsMoving(false);
  _reciever = animations->CreateOrGetEventsReceiver<CharacterCombat::Reciever>();
  if (CharacterCombat::Reciever* reciever = _reciever.Get())
    reciever->MovingStateChanged().Add(this, &CharacterKinematicRagdoll::OnMovingStateChanged);
}

void CharacterKinematicRagdoll::OnMovingStateChanged(bool moving) {
  if (AnimationsController* animations = Animations()) animations->SetIsMoving(moving);
}

void CharacterKinematicRagdoll::OnDestroy() {
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Damaged().Remove(this, &CharacterKinematicRagdoll::OnDamaged);
    damagable->RopeConnected().Remove(_ropeConnectedToken);
  }
  if (CharacterCombat::Reciever* reciever = _reciever.Get())
    reciever->MovingStateChanged().Remove(this, &CharacterKinematicRagdoll::OnMovingStateChanged);
}

void CharacterKinematicRagdoll::OnDamaged(const DamageResult&) { ReactToDamage(); }

void CharacterKinematicRagdoll::ReactToDamage() {
  // With the switch off, hits and ropes neither change the mode nor raise the event. With it on,
  // the event is raised for each hit, even when the ragdoll is already active.
  if (!_activateOnDamage) return;
  SetKinematicEnabled(false);
  _ragdollActivatedFromDamage.Raise();
}

void CharacterKinematicRagdoll::ApplyWalkClip(bool kinematic) {
  AnimationsController* animations = Animations();
  if (!animations || !_originalWalkingClip) return;
  try {
    animations->SetClipOverride(kinematic ? _kinematicWalking : _physicsWalkingClip);
  } catch (const std::exception& e) {
    // A walk clip the controller does not play: the mode still switches.
    Engine::Debug::LogException(e, this);
  }
}

void CharacterKinematicRagdoll::SetKinematicEnabled(bool enabled) {
  // Repeated requests do nothing, so listeners hear only real changes of mode.
  if (enabled == _kinematicEnabled) return;
  // Set before the steps below, so KinematicEnabled already gives the new mode to whatever they
  // call.
  _kinematicEnabled = enabled;
  ApplyWalkClip(enabled);
  // The rig's physics is the opposite of the kinematic flag: the rig is simulated only when the
  // root body has stopped walking.
  if (ActiveRagdoll* ragdoll = Ragdoll()) ragdoll->SetPhysicsEnabled(!enabled);
  if (Engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetUseGravity(enabled);
    // Freezing X and Z keeps the walking body from tipping over under physics while it can still
    // turn about the vertical.
    body->SetConstraints(enabled ? Engine::RigidbodyConstraints::FreezeRotationX |
                                       Engine::RigidbodyConstraints::FreezeRotationZ
                                 : Engine::RigidbodyConstraints::None);
  }
  if (Engine::Collider* collider = _kinematicCollider.Get()) collider->SetEnabled(enabled);
  // Raised last, so listeners find the clip, rig, body and collider already switched.
  _kinematicModeChanged.Raise(enabled);
}

void CharacterKinematicRagdoll::OnActorActivated() {
  if (AnimationsController* animations = Animations()) animations->SetIsMoving(true);
}

void CharacterKinematicRagdoll::OnActorDeactivated() {
  if (AnimationsController* animations = Animations()) animations->SetIsMoving(false);
}

void CharacterKinematicRagdoll::FixedUpdate() {
  const ActiveRagdoll* ragdoll = Ragdoll();
  const AnimationsController* animations = Animations();
  Engine::Rigidbody* body = _rigidbody.Get();
  // The body is driven only while the rig's own physics is off; otherwise the pushes here would
  // compete with the ragdoll.
  if (!ragdoll || !body || ragdoll->PhysicsEnabled() || !animations || !animations->IsMoving() ||
      !_moveInKinematicMode)
    return;
  // Read before the turn below, so this step's push follows the present facing and not the
  // requested one.
  const Engine::Vector3 forward = body->transform()->forward();
  Engine::Quaternion q = ragdoll->TargetRotation();
  const float length = std::sqrt(Engine::Math::Dot(q, q));
  // Only a length of exactly zero is below the smallest positive float. Such a rotation can't be
  // normalized, so identity replaces it.
  q = length < std::numeric_limits<float>::denorm_min() ? Engine::Math::Identity() : Engine::Math::Normalize(q);
  body->MoveRotation(q);
  // With speed 20 and a fixed step of 0.02 the factor is 0.4, which in VelocityChange mode adds
  // 0.4 metres per second per step whatever the mass.
  body->AddForce(forward * (_kinematicSpeed * Engine::Time::fixedDeltaTime()), _kinematicForceMode);
  const Engine::Vector3 v = body->velocity();
  const Engine::Vector3 limited = LimitSpeed(v, _maxKinematicMagnitude);
  // Written back only when the limit changed something, leaving the body's velocity alone
  // otherwise.
  if (limited != v) body->SetVelocity(limited);
}

}  // namespace Game::Scripts::Runtime::Characters
