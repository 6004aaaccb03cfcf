/*
 * Registers the lever's target type with the engine under its full name.
 */
#include "gameplay/props/button_activatable.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(ButtonActivatable, "Game.Scripts.Runtime.Props.ButtonActivatable", "Game.Scripts.Runtime")

}  // namespace Game::Scripts::Runtime::Props
