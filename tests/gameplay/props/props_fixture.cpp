/*
 * Registers TargetDummy with the engine under its full name, listing both damage interfaces that
 * it implements.
 */
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {

ENGINE_REGISTER(TargetDummy, "Game.Scripts.Runtime.Props.Testing.TargetDummy", "Tests",
                .Implements<Characters::IDamagable>()
                .Implements<Characters::IDamagableProvider>())

}  // namespace Game::Scripts::Runtime::Props::Testing
