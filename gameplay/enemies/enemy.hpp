#pragma once
// The marker module of an enemy: its section counts kill progress by it.

#include <span>

#include "gameplay/characters/character.hpp"

namespace Game::Scripts::Runtime::Hero {
class Player;
}  // namespace Game::Scripts::Runtime::Hero

namespace Game::Scripts::Runtime::Characters {

class Enemy final : public CharacterModule {
  ENGINE_OBJECT(Enemy, CharacterModule)
 public:
  Enemy() = default;

  void Init() override {}

  // After the hero's revive: each enemy, in order, takes a certain kill from
  // the hero and its hips are blown away from him (the dead ones only get
  // the push).
  static void KillAllOnPlayerRevive(std::span<Enemy* const> enemies, Hero::Player* player);

  static constexpr float kReviveExplosionForce = 300.f;
  static constexpr float kReviveExplosionExtraRadius = 10.f;
  static constexpr float kReviveExplosionUpwardsModifier = 0.5f;
};

}  // namespace Game::Scripts::Runtime::Characters
