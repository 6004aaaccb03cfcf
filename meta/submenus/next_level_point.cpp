#include "meta/submenus/next_level_point.hpp"

#include "engine/log.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/startup/world_graph_with_transition.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(NextLevelSequencePoint, "Game.Scripts.Runtime.UI.NextLevelSequencePoint", "Game.Scripts.Runtime", )

using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

bool NextLevelSequencePoint::ValidAutoOpenSubMenu() {
  if (WorldGraphManager::CurrentManager() && !WorldGraphManager::IsLoading()) return true;
  Engine::Debug::LogWarning("NextLevelSequencePoint: no level manager to load the next level", this);
  return false;
}

void NextLevelSequencePoint::ShowSubMenu(Continuation onComplete) {
  WorldGraphWithTransition::LoadNextLevel();
  if (onComplete) onComplete();
}

}  // namespace Game::Scripts::Runtime::UI
