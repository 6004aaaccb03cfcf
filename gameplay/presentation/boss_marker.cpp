/*
 * Registers BossMarker under its content type name; it adds no members.
 */
#include "gameplay/presentation/boss_marker.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(BossMarker, "Game.Scripts.Runtime.Level.BossMarker", "Game.Scripts.Runtime")

}  // namespace Game::Scripts::Runtime::Level
