/*
 * Registers the hostage's animation module with its authored fields and fires triggers by name on
 * the referenced animator.
 */
#include "gameplay/enemies/hostage_animation_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(HostageAnimationController, "Game.Scripts.Runtime.Characters.HostageAnimationController",
                "Game.Scripts.Runtime",
                .Field("_controller", &HostageAnimationController::_controller)
                .Field("_helpTrigger", &HostageAnimationController::_helpTrigger)
                .Field("_happyTrigger", &HostageAnimationController::_happyTrigger)
                .Field("_runTrigger", &HostageAnimationController::_runTrigger))

void HostageAnimationController::SetTrigger(const std::string& name) {
  // An animator that is unset or already destroyed makes this a no-op, so the Start methods need
  // no check of their own.
  if (Engine::Animator* animator = _controller.Get()) animator->SetTrigger(name);
}

}  // namespace Game::Scripts::Runtime::Characters
