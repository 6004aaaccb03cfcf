#pragma once
// What the level run tells the game's integrations: every rope-gun shot. The
// gun raises it after its own static event; the analytics manager counts the
// shots (and the characters' deaths, from DamagableCharacter::sDied) for the
// level's design event.

#include "engine/event.hpp"

namespace Game::Scripts::Integrations {

class LevelRunEvents {
 public:
  // After every rope-gun shot.
  static Engine::Event<>& sShooted();

  static void Reset();
};

}  // namespace Game::Scripts::Integrations
