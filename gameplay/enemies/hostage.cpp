/*
 * Registers the hostage component and defines its static freed event, whose listeners a static
 * reset drops.
 */
#include "gameplay/enemies/hostage.hpp"

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Enemies {

ENGINE_REGISTER(Hostage, "Game.Scripts.Runtime.Enemies.Hostage", "Game.Scripts.Runtime")

Hostage::SaveCallback Hostage::sSaved;
ENGINE_STATIC_RESET([] { Hostage::sSaved.Clear(); })

}  // namespace Game::Scripts::Runtime::Enemies
