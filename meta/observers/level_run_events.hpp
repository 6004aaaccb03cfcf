#pragma once
// Notifications of the level run that the meta-game hears but whose sources
// are not part of this build yet, each named as its source names it. The
// source raises it here (or forwards its own event here) once it exists;
// tests raise them directly.

#include "engine/event.hpp"

namespace Game::Scripts::Runtime::GameObservers {

struct LevelRunEvents {
  // SectionsManager.LevelFailed: the hero's revive was refused, just before
  // the game events' level failure.
  static Engine::Event<>& SectionsManagerLevelFailed();
};

}  // namespace Game::Scripts::Runtime::GameObservers
