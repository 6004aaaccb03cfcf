#pragma once
// The marker module that makes a character count as an enemy of its
// section: the section collects these, the sections manager counts kills by
// them.

#include "gameplay/characters/character.hpp"

namespace Game::Scripts::Runtime::Enemies {

class Enemy : public Characters::CharacterModule {
  ENGINE_OBJECT(Enemy, Characters::CharacterModule)
 public:
  Enemy() = default;
  void Init() override {}
};

}  // namespace Game::Scripts::Runtime::Enemies
