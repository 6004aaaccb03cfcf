/*
 * Registers the dispatcher and exposes its scene-manager model to authored content as a field.
 */
#include "meta/models/level_events_dispatcher.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(LevelEventsDispatcher, "Game.Scripts.Runtime.LevelEventsDispatcher", "Game.Scripts.Runtime",
                .Field("_sceneManagerModel", &LevelEventsDispatcher::_sceneManagerModel))

}  // namespace Game::Scripts::Runtime
