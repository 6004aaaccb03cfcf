#pragma once
// The sections manager's static events, apart from the manager so that the
// characters who hear them need not know how a level runs.

#include "engine/event.hpp"

namespace Game::Scripts::Runtime::Level {

struct SectionsManagerEvents {
  SectionsManagerEvents() = delete;
  // The hero died and refused to revive.
  static Engine::Event<> LevelFailed;
  // Every enemy of the active section is dead; only its hostages remain.
  static Engine::Event<> OnlyHostagesLeft;
  // The hero arrived at the next section.
  static Engine::Event<> TransitionEnded;
};

}  // namespace Game::Scripts::Runtime::Level
