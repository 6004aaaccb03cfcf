#include "gameplay/level/sections_manager_events.hpp"

namespace Game::Scripts::Runtime::Level {

Engine::Event<> SectionsManagerEvents::LevelFailed;
Engine::Event<> SectionsManagerEvents::OnlyHostagesLeft;
Engine::Event<> SectionsManagerEvents::TransitionEnded;

}  // namespace Game::Scripts::Runtime::Level
