/*
 * Holds the rope-gun shot event as a function-local static, built on first use and cleared on
 * static reset.
 */
#include "integrations/game/level_run_events.hpp"

#include "engine/player.hpp"

namespace Game::Scripts::Integrations {

Engine::Event<>& LevelRunEvents::sShooted() {
  static Engine::Event<> event;
  return event;
}

void LevelRunEvents::Reset() {
  sShooted().Clear();
}

ENGINE_STATIC_RESET(&LevelRunEvents::Reset)

}  // namespace Game::Scripts::Integrations
