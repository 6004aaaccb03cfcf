#pragma once
// Lets a character walk as one upright body until it is hit, then hands it
// over to the full ragdoll.
//
// Kinematic mode: the character root's body walks with gravity and its
// collider, turned only about the vertical, while the physics rig is
// kinematic and copies the animation. Ragdoll mode: the physics rig is
// dynamic and anchored to the root, whose body has neither gravity nor
// collider.

#include "engine/animation/animation_clip.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/character_combat.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Ropes {
class Rope;
struct ConnectedPoint;
}  // namespace Game::Scripts::Runtime::Ropes

namespace Game::Scripts::Runtime::Characters {

class BoneComponent;
class DamagableCharacter;

class CharacterKinematicRagdoll final : public CharacterModule, public Level::ISectionActor {
  ENGINE_OBJECT(CharacterKinematicRagdoll, CharacterModule)
 public:
  CharacterKinematicRagdoll() = default;

  // Authored.
  float _kinematicSpeed = 20.f;  // pushed forward by this x the fixed step per step
  Engine::ForceMode _kinematicForceMode = Engine::ForceMode::VelocityChange;
  float _maxKinematicMagnitude = 5.f;  // metres per second
  Engine::Ref<Engine::AnimationClip> _originalWalkingClip;
  ImplicitClipOverride _kinematicWalking;
  ImplicitClipOverride _physicsWalkingClip;
  Engine::Ref<Engine::Collider> _kinematicCollider;

  bool KinematicEnabled() const { return _kinematicEnabled; }
  void SetKinematicEnabled(bool enabled);
  bool MoveInKinematicMode() const { return _moveInKinematicMode; }
  void SetMoveInKinematicMode(bool move) { _moveInKinematicMode = move; }
  bool ActivateOnDamage() const { return _activateOnDamage; }
  void SetActivateOnDamage(bool activate) { _activateOnDamage = activate; }
  Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }

  Engine::Event<bool>& KinematicModeChanged() { return _kinematicModeChanged; }
  Engine::Event<>& RagdollActivatedFromDamage() { return _ragdollActivatedFromDamage; }

  // The speed limit: a velocity longer than `max` keeps its vertical part
  // and has its horizontal parts scaled by max / length.
  static Engine::Vector3 LimitSpeed(const Engine::Vector3& velocity, float max);

  void Init() override;
  void LateInit() override;

  // Section-actor calls: the character walks while its section is active.
  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override;
  void OnActorDeactivated() override;

  // A debug action: the full ragdoll.
  void EnableRegularRagdoll_Button() { SetKinematicEnabled(false); }

  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnDamaged(const DamageResult& result);
  void OnMovingStateChanged(bool moving);
  void ReactToDamage();
  void ApplyWalkClip(bool kinematic);
  void IgnoreOwnBones();

  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<DamagableCharacter> _damagableCharacter;
  bool _kinematicEnabled = false;
  bool _moveInKinematicMode = true;
  bool _activateOnDamage = true;
  Engine::EventToken _ropeConnectedToken;
  Engine::Ref<CharacterCombat::Reciever> _reciever;
  Engine::Event<bool> _kinematicModeChanged;
  Engine::Event<> _ragdollActivatedFromDamage;
};

}  // namespace Game::Scripts::Runtime::Characters
