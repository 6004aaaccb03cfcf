/*
 * Registers a component without data or behaviour, whose presence alone is the mark.
 */
#include "gameplay/characters/character_rig_marker.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterRigMarker, "Game.Scripts.Runtime.Characters.CharacterRigMarker", "Game.Scripts.Runtime")

}  // namespace Game::Scripts::Runtime::Characters
