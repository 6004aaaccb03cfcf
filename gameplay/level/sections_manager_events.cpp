/*
 * Defines the manager's static events and clears their handlers on a static reset, so that
 * subscribers from one run are not called in the next.
 */
#include "gameplay/level/sections_manager_events.hpp"

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Level {

Engine::Event<> SectionsManagerEvents::LevelFailed;
Engine::Event<> SectionsManagerEvents::OnlyHostagesLeft;
Engine::Event<> SectionsManagerEvents::TransitionEnded;

ENGINE_STATIC_RESET([] {
  SectionsManagerEvents::LevelFailed.Clear();
  SectionsManagerEvents::OnlyHostagesLeft.Clear();
  SectionsManagerEvents::TransitionEnded.Clear();
})

}  // namespace Game::Scripts::Runtime::Level
