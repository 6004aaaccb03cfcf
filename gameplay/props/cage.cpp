#include "gameplay/props/cage.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(Cage, "Game.Scripts.Runtime.Props.Cage", "Game.Scripts.Runtime")

}  // namespace Game::Scripts::Runtime::Props
