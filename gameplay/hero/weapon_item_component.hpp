#pragma once
// The model of a weapon item: the rope gun's object for the hero, an enemy's
// weapon for enemies. Knows whose weapon it is, so that hits it deals name
// their dealer and its colliders leave its holder's body alone.

#include "engine/animation/avatar.hpp"
#include "gameplay/characters/colliders_ignore_group.hpp"
#include "gameplay/characters/damage.hpp"
#include "meta/items/item.hpp"
#include "meta/items/weapon_item.hpp"

namespace Game::Scripts::Runtime::Hero {

class WeaponItemComponent final : public Items::ItemComponentBase {
  ENGINE_OBJECT(WeaponItemComponent, Items::ItemComponentBase)
 public:
  // A part of a weapon and the humanoid bone of the hand it hangs at.
  struct WeaponPart {
    Engine::Ref<Engine::Transform> Part;
    Engine::HumanBodyBones Bone = Engine::HumanBodyBones::RightHand;
  };

  WeaponItemComponent() = default;

  // The item the model was spawned from; none before that is known.
  Items::WeaponItem* WeaponSource() const;
  Characters::IDamagable* Damagable() const { return damagable_.Get(); }
  void SetDamagable(Characters::IDamagable* owner) { damagable_ = owner; }
  Characters::CollidersIgnoreGroup* IgnoreGroup() const { return ignoreGroup_.Get(); }

  // The owner becomes the damagable. An owner that is a damagable character
  // has the weapon's colliders ignore those of its physics rig (the hero is
  // not one: his weapon ignores nothing).
  void Init(Characters::IDamagable* owner);

  void Awake() override;

 private:
  Characters::DamagableRef damagable_;
  Engine::Ref<Characters::CollidersIgnoreGroup> ignoreGroup_;
};

}  // namespace Game::Scripts::Runtime::Hero
