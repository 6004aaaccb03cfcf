/*
 * Arms the two hands of a character and turns its attack animation into damage. Update asks the
 * animator to attack while the followed target is in reach; the clip's event then comes back
 * through the receiver to OnAttack, which deals the damage. The request and the hit are thus
 * separate moments, and the conditions are tested at both. Init has to run first, since it finds
 * the hand holders, the follower and the damagable character the other methods use.
 */
#include "gameplay/characters/character_combat.hpp"

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/character_follower.hpp"
#include "gameplay/characters/character_rig_marker.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/hero/weapon_item_component.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterCombat::HandConfig, "Game.Scripts.Runtime.Characters.CharacterCombat+HandConfig",
                "Game.Scripts.Runtime",
                .Field("spawnWeapon", &CharacterCombat::HandConfig::spawnWeapon)
                .Field("defaultWeapon", &CharacterCombat::HandConfig::defaultWeapon)
                .Field("attackWithoutWeapon", &CharacterCombat::HandConfig::attackWithoutWeapon))
ENGINE_REGISTER(CharacterCombat::Reciever, "Game.Scripts.Runtime.Characters.CharacterCombat+Reciever",
                "Game.Scripts.Runtime",
                .Method("OnAttack", &CharacterCombat::Reciever::OnAttack)
                .Method("StartMoving", &CharacterCombat::Reciever::StartMoving)
                .Method("StopMoving", &CharacterCombat::Reciever::StopMoving))
ENGINE_REGISTER(CharacterCombat, "Game.Scripts.Runtime.Characters.CharacterCombat", "Game.Scripts.Runtime",
                .Field("_leftHandConfig", &CharacterCombat::_leftHandConfig)
                .Field("_rightHandConfig", &CharacterCombat::_rightHandConfig)
                .Field("_attackCloseToTarget", &CharacterCombat::_attackCloseToTarget)
                .Field("_attackRadius", &CharacterCombat::_attackRadius))

CharacterCombat::Hand& CharacterCombat::TypeToHand(HandType type) {
  switch (type) {
    case HandType::Left: return _hands[0];
    case HandType::Right: return _hands[1];
  }
  // Reached only by a value cast from some other integer; throwing keeps the caller from getting a
  // reference to the wrong hand.
  throw Engine::ArgumentOutOfRangeError("handType: " + std::to_string(static_cast<std::int32_t>(type)) +
                                        " names no hand.");
}

// Walks from the ragdoll through the physics rig and its animator to the bone, giving null at the
// first missing link. A marker found at or below the bone takes precedence over the bone itself,
// so content can place the grip.
Engine::Transform* CharacterCombat::HolderOf(Engine::HumanBodyBones bone) const {
  const ActiveRagdoll* ragdoll = Ragdoll();
  const RigController* physics = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  Engine::Animator* animator = physics ? physics->Animator() : nullptr;
  Engine::Transform* node = animator ? animator->GetBoneTransform(bone) : nullptr;
  if (!node) return nullptr;
  const CharacterRigMarker* marker = node->gameObject()->GetComponentInChildren<CharacterRigMarker>(true);
  return marker ? marker->transform() : node;
}

void CharacterCombat::Init() {
  const ActiveRagdoll* ragdoll = Ragdoll();
  const RigController* animationRig = ragdoll ? ragdoll->AnimationRig() : nullptr;
  // Attack events come from the animation rig's animator, whereas the weapons hang from the
  // physics rig's hands.
  _reciever = AnimationEventsReceiver::CreateOrGet<Reciever>(animationRig ? animationRig->Animator() : nullptr);
  if (Reciever* reciever = _reciever.Get()) reciever->Attack().Add(this, &CharacterCombat::OnAttack);
  Character* owner = Owner();
  _follower = owner ? owner->Modules().Get<CharacterFollower>() : nullptr;
  // Must be set before the spawn loop below, because SpawnWeapon passes it to the new weapon.
  _damagable = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  // The configs are copied into the hands here, so a later change to _leftHandConfig or
  // _rightHandConfig has no effect on them until Init runs again.
  _hands[0] = Hand{HandType::Left, HolderOf(Engine::HumanBodyBones::LeftHand), _leftHandConfig, nullptr};
  _hands[1] = Hand{HandType::Right, HolderOf(Engine::HumanBodyBones::RightHand), _rightHandConfig, nullptr};
  for (Hand& hand : _hands)
    if (hand.Config.spawnWeapon && hand.Config.defaultWeapon) SpawnWeapon(hand.Config.defaultWeapon.Get(), hand);
}

void CharacterCombat::OnDestroy() {
  // The receiver is a component of its own and may outlive this module, so the handler is taken
  // off it.
  if (Reciever* reciever = _reciever.Get()) reciever->Attack().Remove(this, &CharacterCombat::OnAttack);
}

// On failure it logs, returns null and leaves hand.Weapon as it was. A copy that turns out to have
// no weapon component is destroyed, so no stray object stays in the hand.
Hero::WeaponItemComponent* CharacterCombat::SpawnWeapon(const Engine::Prefab* weaponTemplate, Hand& hand) {
  Engine::Transform* holder = hand.Holder.Get();
  if (!weaponTemplate || !holder) {
    Engine::Debug::LogError(gameObject()->name() + ": a weapon needs a template and a hand to hold it.", this);
    return nullptr;
  }
  Engine::SceneObject* copy = Engine::Instantiate(weaponTemplate, holder);
  auto* weapon = copy ? copy->GetComponent<Hero::WeaponItemComponent>() : nullptr;
  if (!weapon) {
    Engine::Debug::LogError(gameObject()->name() + ": the weapon template " + weaponTemplate->name() +
                                " carries no weapon model.",
                            this);
    if (copy) Engine::Destroy(copy);
    return nullptr;
  }
  weapon->Init(_damagable.Get());
  // The hand now refers to the new weapon only, so RemoveWeapon can no longer reach a former one;
  // call it before spawning a replacement.
  hand.Weapon = weapon;
  Engine::Transform* t = copy->transform();
  // Overrides the local pose the template's root came with, so the weapon sits at the holder's
  // origin and takes its scale from the holder.
  t->SetLocalRotation(Engine::Quaternion(1.f, 0.f, 0.f, 0.f));
  t->SetLocalScale(Engine::Vector3(1.f));
  t->SetLocalPosition(Engine::Vector3(0.f));
  return weapon;
}

void CharacterCombat::RemoveWeapon(Hand& hand) {
  if (Hero::WeaponItemComponent* weapon = hand.Weapon.Get()) Engine::Destroy(weapon->gameObject());
}

// A character without a damagable module counts as alive.
bool CharacterCombat::IsDead() const {
  const DamagableCharacter* damagable = _damagable.Get();
  return damagable && damagable->Dead();
}

bool CharacterCombat::TargetInReach() const {
  const CharacterFollower* follower = _follower.Get();
  // The limit is inclusive: with a radius of 0.5, a target at exactly 0.5 is in reach. Without a
  // follower nothing is.
  return follower && follower->DistanceToTarget() <= _attackRadius;
}

void CharacterCombat::Update() {
  if (_attackCloseToTarget && TargetInReach()) TryAttack();
}

bool CharacterCombat::TryAttack() {
  if (IsDead()) return false;
  bool attacked = false;
  for (Hand& hand : _hands) {
    // With a weapon in the left hand and an empty right hand whose attackWithoutWeapon is off,
    // only the left attacks and the result is still true.
    if (!hand.Weapon && !hand.Config.attackWithoutWeapon) continue;
    Attack(hand.Type);
    attacked = true;
  }
  return attacked;
}

void CharacterCombat::Attack(HandType handType) {
  if (AnimationsController* animations = Animations()) animations->Attack(handType == HandType::Left);
}

void CharacterCombat::OnAttack() {
  // Tested again because the target may have moved away, or the character died, since the
  // animation was requested. TargetInReach also proves that _follower is set, which the next line
  // relies on. With _attackCloseToTarget off, an attack requested through TryAttack still animates
  // but deals no damage here.
  if (!_attackCloseToTarget || !TargetInReach() || IsDead()) return;
  const Engine::Transform* target = _follower->Target();
  if (!target) return;
  // Only the target object's own providers: a hit on the hero is a hit on his root.
  std::vector<IDamagableProvider*>& providers = _providers;
  providers.clear();
  target->gameObject()->GetComponents(providers);
  for (IDamagableProvider* provider : providers)
    if (IDamagable* damagable = provider->GetDamagable()) damagable->TakeDamage(Damage::Infinity(_damagable.Get()));
}

}  // namespace Game::Scripts::Runtime::Characters
