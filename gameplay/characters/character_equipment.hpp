#pragma once
// Gear worn by an enemy that takes the dead look when its character dies.

#include <vector>

#include "engine/rendering/material.hpp"
#include "engine/rendering/renderer.hpp"
#include "gameplay/characters/character.hpp"

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter;
struct DamageResult;

class CharacterEquipment final : public CharacterModule {
  ENGINE_OBJECT(CharacterEquipment, CharacterModule)
 public:
  CharacterEquipment() = default;

  // Authored. An empty list takes every renderer below the component's object.
  std::vector<Engine::Ref<Engine::Renderer>> _renderers;
  bool _setDeadMaterial = true;

  // Every material slot of every renderer gets `material`; nothing when the
  // dead look is switched off or no material is given.
  void SetMaterial(Engine::Material* material);

  void Init() override;
  void OnDestroy() override;

 private:
  void OnDied(const DamageResult& result);

  Engine::Ref<DamagableCharacter> _damagableCharacter;
};

}  // namespace Game::Scripts::Runtime::Characters
