/*
 * Stores the rope in a handle before running the derived class's Init(), so that code can already
 * reach it through Rope().
 */
#include "gameplay/ropes/rope_custom_behaviour.hpp"

#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(RopeCustomBehaviour, "Game.Scripts.Runtime.Ropes.RopeCustomBehaviour", "Game.Scripts.Runtime")

Ropes::Rope* RopeCustomBehaviour::Rope() const { return rope_.Get(); }

void RopeCustomBehaviour::Init(Ropes::Rope& rope) {
  rope_ = &rope;
  Init();
}

}  // namespace Game::Scripts::Runtime::Ropes
