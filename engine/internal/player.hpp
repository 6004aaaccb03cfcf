#pragma once
// The player's passes that only the engine's own layers install.

#include <functional>
#include <utility>

#include "engine/player.hpp"

namespace Engine {

struct Player::Internal {
  // The physics step, run once per fixed step between FixedUpdate and the
  // fixed-step routines. Installed by the physics layer.
  static void SetPhysicsStep(Player& player, std::function<void(float)> step) {
    player.physicsStep_ = std::move(step);
  }
  // The animation pass, run once per frame after the update phase and before
  // LateUpdate. Installed by the animation layer.
  static void SetAnimationStep(Player& player, std::function<void()> step) {
    player.animationStep_ = std::move(step);
  }
};

}  // namespace Engine
