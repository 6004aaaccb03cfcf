/*
 * Ties a weapon model to its holder. Awake looks up the ignore group once and Init uses it, so an
 * Init that runs before Awake stores the owner but sets no collider ignores.
 */
#include "gameplay/hero/weapon_item_component.hpp"

#include <vector>

#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(WeaponItemComponent, "Game.Scripts.Runtime.Hero.WeaponItemComponent", "Game.Scripts.Runtime")

void WeaponItemComponent::Awake() { ignoreGroup_ = GetComponentInChildren<Characters::CollidersIgnoreGroup>(true); }

Items::WeaponItem* WeaponItemComponent::WeaponSource() const {
  return ItemSourceSet() ? dynamic_cast<Items::WeaponItem*>(ItemSource()) : nullptr;
}

void WeaponItemComponent::Init(Characters::IDamagable* owner) {
  damagable_ = owner;
  Characters::CollidersIgnoreGroup* group = ignoreGroup_.Get();
  auto* character = dynamic_cast<Characters::DamagableCharacter*>(owner);
  // The owner is already stored here, so Damagable() answers even for an owner with no ragdoll or
  // rig.
  if (!group || !character) return;
  Characters::ActiveRagdoll* ragdoll = character->Ragdoll();
  Characters::RigController* rig = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  if (!rig) return;
  std::vector<Engine::Collider*> colliders;
  rig->ForEachCollider([&](Engine::Collider* c) { colliders.push_back(c); });
  group->SetCollidersIgnoreMatrix(colliders, true);
}

}  // namespace Game::Scripts::Runtime::Hero
