/*
 * Registers the path event kinds with the engine; names and numbers repeat the enum in the header.
 */
#include "gameplay/hero/transition_events.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER_ENUM(TransitionEventType, "Game.Scripts.Runtime.Level.TransitionEventType", "Game.Scripts.Runtime",
                     {"Undefined", 0}, {"JumpStarted", 1}, {"JumpEnding", 2}, {"JumpEnded", 3})

}  // namespace Game::Scripts::Runtime::Hero
