/*
 * Ends the queue by starting the load of the next level, provided a level manager exists and no
 * load is running. The queue asks this through ValidAutoOpenSubMenu, while the static
 * LoadNextLevel checks for itself.
 */
#include "meta/submenus/next_level_point.hpp"

#include "engine/log.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/startup/world_graph_with_transition.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(NextLevelSequencePoint, "Game.Scripts.Runtime.UI.NextLevelSequencePoint", "Game.Scripts.Runtime", )

using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

namespace {
bool CanLoad(const Engine::Object* context) {
  if (WorldGraphManager::CurrentManager() && !WorldGraphManager::IsLoading()) return true;
  Engine::Debug::LogWarning("NextLevelSequencePoint: no level manager to load the next level", context);
  return false;
}
}  // namespace

bool NextLevelSequencePoint::ValidAutoOpenSubMenu() { return CanLoad(this); }

// Does not check again: callers ask ValidAutoOpenSubMenu first, as TryShowSubMenu and the
// sequencer do.
void NextLevelSequencePoint::ShowSubMenu(Continuation onComplete) {
  WorldGraphWithTransition::LoadNextLevel();
  if (onComplete) onComplete();
}

bool NextLevelSequencePoint::LoadNextLevel(const Engine::Object* context) {
  if (!CanLoad(context)) return false;
  WorldGraphWithTransition::LoadNextLevel();
  return true;
}

}  // namespace Game::Scripts::Runtime::UI
