#pragma once
// What the level run tells the game's integrations: every rope-gun shot and
// every character death. The gun and the characters raise these after their
// own static events; the analytics manager counts them for the level's
// design event.

#include "engine/event.hpp"

namespace Game::Scripts::Integrations {

class LevelRunEvents {
 public:
  // After every rope-gun shot.
  static Engine::Event<>& sShooted();
  // After every character death.
  static Engine::Event<>& sDied();

  static void Reset();
};

}  // namespace Game::Scripts::Integrations
