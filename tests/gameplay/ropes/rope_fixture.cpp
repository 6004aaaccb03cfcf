/*
 * Registers RecordingAgent with the engine under its full name, with the agent interfaces it
 * implements.
 */
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Ropes::Test {

ENGINE_REGISTER(RecordingAgent, "Game.Scripts.Runtime.Ropes.Test.RecordingAgent", "Tests",
                .Implements<IRopeAgent>()
                .Implements<IRopeAgentProvider>())

}  // namespace Game::Scripts::Runtime::Ropes::Test
