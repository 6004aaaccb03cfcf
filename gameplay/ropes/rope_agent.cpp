/*
 * Registers the three rope interfaces with the engine under their full names, declaring
 * IRopeAgentProvider as the base of IRopeAgent to match the C++ inheritance.
 */
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(IRopeAgentProvider, "Game.Scripts.Runtime.Ropes.IRopeAgentProvider", "Game.Scripts.Runtime")
ENGINE_REGISTER(IRopeAgent, "Game.Scripts.Runtime.Ropes.IRopeAgent", "Game.Scripts.Runtime",
                .Base<IRopeAgentProvider>())
ENGINE_REGISTER(IRopeCharacterPart, "Game.Scripts.Runtime.Ropes.IRopeCharacterPart", "Game.Scripts.Runtime")

}  // namespace Game::Scripts::Runtime::Ropes
