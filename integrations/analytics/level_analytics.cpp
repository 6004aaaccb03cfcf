/*
 * Turns world graph events into level start and level completed notices. The load handler records
 * the level's number and id, and the completion and reload handlers report that record, so loading
 * must come first.
 */
#include "integrations/analytics/level_analytics.hpp"

#include <string>

#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/analytics/analytics.hpp"

namespace VelmoraSDK::Module::Analytics {

namespace {

using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

struct State {
  bool attached = false;
  int level = 0;
  std::string levelId;
  Engine::EventToken load, complete, reload;
};

State& S() {
  static State s;
  return s;
}

int LevelNumber(WorldGraphManager* manager) {
  if (!manager) return 1;
  // The level being played is one past those completed: 4 completed gives 5. No manager or no
  // counter gives 1.
  const auto completed = manager->Data().CompletedLevelsCount;
  return (completed ? completed->Value() : 0) + 1;
}

}  // namespace

void LevelAnalytics::Attach() {
  State& s = S();
  if (s.attached) return;
  s.attached = true;
  s.load = WorldGraphManager::Level().AfterLoad.Add([](WorldGraphManager* manager, SceneHandle* handle, Engine::Scene) {
    State& state = S();
    state.level = LevelNumber(manager);
    state.levelId = handle ? handle->name() : std::string();
    CommonEvents::NotifyLevelStart(state.level, state.levelId);
  });
  s.complete = WorldGraphManager::BeforeLevelCompletion().Add([](WorldGraphManager*, SceneHandle*, Engine::Scene) {
    CommonEvents::NotifyLevelCompleted(S().level, S().levelId, true);
  });
  s.reload = WorldGraphManager::BeforeLevelReload().Add([](WorldGraphManager*, SceneHandle*, Engine::Scene) {
    // A reload is reported as a completion with false as its last argument.
    CommonEvents::NotifyLevelCompleted(S().level, S().levelId, false);
  });
}

void LevelAnalytics::Reset() {
  State& s = S();
  // The handlers must be removed before the state is cleared, since it holds their tokens. Attach
  // can then subscribe afresh.
  if (s.attached) {
    WorldGraphManager::Level().AfterLoad.Remove(s.load);
    WorldGraphManager::BeforeLevelCompletion().Remove(s.complete);
    WorldGraphManager::BeforeLevelReload().Remove(s.reload);
  }
  s = State();
}

ENGINE_STATIC_RESET(&LevelAnalytics::Reset)

}  // namespace VelmoraSDK::Module::Analytics
