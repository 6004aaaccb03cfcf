/*
 * Registers the enemy marker module with the engine; it has no fields.
 */
#include "gameplay/enemies/enemy.hpp"

namespace Game::Scripts::Runtime::Enemies {

ENGINE_REGISTER(Enemy, "Game.Scripts.Runtime.Enemies.Enemy", "Game.Scripts.Runtime")

}  // namespace Game::Scripts::Runtime::Enemies
