/*
 * Looks up the ragdoll and animation controller beside a character's root component and lets its
 * modules reach them through their owner. Both references are taken once, in Awake, so a component
 * added to the object later is not picked up. A module with no owner gets null for either.
 */
#include "gameplay/characters/character.hpp"

#include <cmath>

#include "engine/log.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/animations_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(Character, "Game.Scripts.Runtime.Characters.Character", "Game.Scripts.Runtime")
ENGINE_REGISTER(CharacterModule, "Game.Scripts.Runtime.Characters.CharacterModule", "Game.Scripts.Runtime")

void Character::Awake() {
  ModulesOwnerBehaviour<Character>::Awake();
  ragdoll_ = GetComponent<ActiveRagdoll>();
  animations_ = GetComponent<AnimationsController>();
}

ActiveRagdoll* Character::Ragdoll() const { return ragdoll_.Get(); }
AnimationsController* Character::Animations() const { return animations_.Get(); }

ActiveRagdoll* CharacterModule::Ragdoll() const {
  const Character* owner = Owner();
  return owner ? owner->Ragdoll() : nullptr;
}

AnimationsController* CharacterModule::Animations() const {
  const Character* owner = Owner();
  return owner ? owner->Animations() : nullptr;
}

float CharacterScale(const Engine::Component& component) {
  const float x = std::abs(component.transform()->lossyScale().x);
  // Zero and NaN fail the comparison and infinity fails the second test, so these reach the error
  // and count as 1; a mirrored scale of -2 gives 2.
  if (x > 0.f && std::isfinite(x)) return x;
  Engine::Debug::LogError(component.gameObject()->name() + ": a character scale of " + std::to_string(x) +
                              " counts as 1.",
                          &component);
  return 1.f;
}

}  // namespace Game::Scripts::Runtime::Characters
