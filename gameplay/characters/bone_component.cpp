/*
 * Ties the scene object of one bone to its rig and character, passing on joint breaks, collisions
 * and rope connections. AttachToBone adds the component and fills it in. Once the bone breaks,
 * GetDamagableCharacter returns null, which cuts it off from damage and rope calls alike.
 */
#include "gameplay/characters/bone_component.hpp"

#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(BoneComponent, "Game.Scripts.Runtime.Characters.BoneComponent", "Game.Scripts.Runtime",
                .Implements<IDamagableProvider>()
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

BoneComponent* BoneComponent::AttachToBone(RigController* rigController, const struct Bone& toBone) {
  Engine::Transform* node = toBone.Transform.Get();
  if (!node) return nullptr;
  auto* component = node->gameObject()->AddComponent<BoneComponent>();
  component->_bone = toBone;
  component->_rigController = rigController;
  // Without a rig controller the bone has no character: GetDamagable returns null and ropes are
  // only counted.
  if (rigController) component->_damagableCharacter = rigController->GetComponentInParent<DamagableCharacter>(true);
  return component;
}

RigController* BoneComponent::GetRigController() const { return _rigController.Get(); }

DamagableCharacter* BoneComponent::GetDamagableCharacter() const {
  return _breaked ? nullptr : _damagableCharacter.Get();
}

IDamagable* BoneComponent::GetDamagable() { return GetDamagableCharacter(); }

// Calls Break itself instead of waiting for a joint callback. The _breaked guard here and in
// OnJointBreak keeps the event to one raise per bone.
void BoneComponent::ForceBreak(float breakForce) {
  if (_breaked) return;
  if (Engine::ConfigurableJoint* joint = _bone.Joint.Get()) Engine::Destroy(joint);
  Break(breakForce);
}

void BoneComponent::OnJointBreak(float breakForce) {
  if (_breaked) return;
  Break(breakForce);
}

// The flags are set before the event, so listeners already see the bone as detached.
void BoneComponent::Break(float breakForce) {
  _breaked = true;
  _isChanBroken = true;
  _boneBreaked.Raise(this, breakForce);
}

void BoneComponent::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint& point,
                                 bool isNewConnection) {
  // Counted ahead of the character check, so ropes on a broken bone count too.
  ++_connectedRopes;
  if (DamagableCharacter* character = GetDamagableCharacter())
    character->RegisterRope(rope, this, point, isNewConnection);
}

void BoneComponent::UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&,
                                   const Ropes::ConnectedPoint& point) {
  --_connectedRopes;
  if (DamagableCharacter* character = GetDamagableCharacter()) character->UnregisterRope(rope, this, point);
}

// Reads the field directly, so a broken bone still names its character.
Engine::Component* BoneComponent::GetRopeCharacter() const {
  DamagableCharacter* character = _damagableCharacter.Get();
  if (!character) return nullptr;
  if (Character* owner = character->Owner()) return owner;
  return character->GetComponentInParent<Character>(true);
}

// Passes itself along, so one listener can serve many bones and tell them apart.
void BoneComponent::OnCollisionStay(const Engine::Collision& collision) { _collisionStay.Raise(this, collision); }

void BoneComponent::OnCollisionExit(const Engine::Collision& collision) { _collisionExit.Raise(this, collision); }

}  // namespace Game::Scripts::Runtime::Characters
