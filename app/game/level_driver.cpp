#include "app/game/level_driver.hpp"

#include <string>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/startup/world_graph_with_transition.hpp"

namespace Game::Headless {

namespace {

using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

std::string NameOf(const SceneHandle* handle) { return handle ? handle->name() : std::string("none"); }

void PrintLevelEvents() {
  auto print = [](const char* what) {
    return [what](WorldGraphManager*, SceneHandle* handle) {
      Engine::Debug::Log(std::string("level event: ") + what + " " + NameOf(handle));
    };
  };
  auto printWithScene = [](const char* what) {
    return [what](WorldGraphManager*, SceneHandle* handle, Engine::Scene) {
      Engine::Debug::Log(std::string("level event: ") + what + " " + NameOf(handle));
    };
  };
  auto& level = WorldGraphManager::Level();
  auto& environment = WorldGraphManager::Environment();
  level.BeforeUnload.Add(print("level before unload"));
  level.BeforeLoad.Add(print("level before load"));
  level.AfterLoad.Add(printWithScene("level after load"));
  environment.BeforeUnload.Add(print("environment before unload"));
  environment.BeforeLoad.Add(print("environment before load"));
  environment.AfterLoad.Add(printWithScene("environment after load"));
  WorldGraphManager::BeforeLevelCompletion().Add(printWithScene("before completion"));
  WorldGraphManager::AfterLevelCompletion().Add(printWithScene("after completion"));
}

}  // namespace

void LevelDriver::Attach() {
  if (!playing()) return;
  PrintLevelEvents();
  WorldGraphManager::Level().AfterLoad.Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) {
    completeAt_ = Engine::Time::timeAsDouble() + levelSeconds_;
  });
}

void LevelDriver::Frame() {
  if (!playing() || completeAt_ < 0.0 || Engine::Time::timeAsDouble() < completeAt_ || WorldGraphManager::IsLoading())
    return;
  completeAt_ = -1.0;
  WorldGraphManager::TryCompleteLevel();
  // The next level loads behind the transition screen, as the menus load it.
  if (++completed_ < levels_) Game::Scripts::Runtime::WorldGraphWithTransition::LoadNextLevel();
}

}  // namespace Game::Headless
