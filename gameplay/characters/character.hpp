#pragma once
// The root component of every character and the base of its modules.
//
// A character is one scene object with a Character and its modules on it or
// below it. On the character's first active frame every module gets Init,
// then LateInit, and one frame later DelayedInit, each pass in component
// order; so a module may look up its siblings in Init and subscribe to what
// they set up in their Init from LateInit on.

#include "engine/component.hpp"
#include "framework/core/modules.hpp"

namespace Game::Scripts::Runtime::Characters {

class ActiveRagdoll;
class AnimationsController;

class Character final : public Tarnwick::Common::Runtime::ModulesOwnerBehaviour<Character> {
  ENGINE_OBJECT(Character, Engine::Component)
 public:
  Character() = default;

  // The ragdoll and the animation controller on the same object, taken when
  // the character is created; none when absent.
  ActiveRagdoll* Ragdoll() const;
  AnimationsController* Animations() const;

  void Awake() override;

 private:
  Engine::Ref<ActiveRagdoll> ragdoll_;
  Engine::Ref<AnimationsController> animations_;
};

class CharacterModule : public Tarnwick::Common::Runtime::ModuleBehaviour<Character> {
  ENGINE_OBJECT(CharacterModule, Engine::Component)
 public:
  using ModuleBehaviour<Character>::Init;
  void Init() override = 0;

  // The owner's; none before Init.
  ActiveRagdoll* Ragdoll() const;
  AnimationsController* Animations() const;

 protected:
  CharacterModule() = default;
};

// The factor a character's size scales its health, masses, drives and break
// limits by: the x component of the object's world scale, taken positive. A
// zero or non-finite scale counts as 1 (logged), so that content cannot make
// bodies of zero mass or health that cannot be lost.
float CharacterScale(const Engine::Component& component);

}  // namespace Game::Scripts::Runtime::Characters
