#include "meta/observers/level_run_events.hpp"

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::GameObservers {

namespace {
Engine::Event<>& LevelFailed() {
  static Engine::Event<> event;
  return event;
}
ENGINE_STATIC_RESET([] { LevelFailed().Clear(); })
}  // namespace

Engine::Event<>& LevelRunEvents::SectionsManagerLevelFailed() { return LevelFailed(); }

}  // namespace Game::Scripts::Runtime::GameObservers
