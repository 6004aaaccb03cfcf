#include "app/game/level_driver.hpp"

#include <cstdio>
#include <string>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/hero/gun_component.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/sections_manager_events.hpp"
#include "gameplay/ropes/rope.hpp"
#include "integrations/game/menus/post_level_flow.hpp"
#include "meta/startup/world_graph_with_transition.hpp"

namespace Game::Headless {

namespace {

using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using namespace Game::Scripts::Runtime;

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
  WorldGraphManager::Level().AfterLoad.Add([this](WorldGraphManager*, SceneHandle* handle, Engine::Scene) {
    run_ = Run{NameOf(handle), {}, 0, 0, 0, 0, Engine::Time::timeAsDouble(), true};
  });
  WorldGraphManager::AfterLevelCompletion().Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) {
    if (run_.running && run_.outcome.empty()) run_.outcome = "completed";
  });
  Level::SectionsManagerEvents::LevelFailed.Add([this] {
    if (run_.running && run_.outcome.empty()) run_.outcome = "failed";
  });
  Characters::DamagableCharacter::sDied.Add([this](Characters::DamagableCharacter* character,
                                                   const Characters::DamageResult&) {
    const Characters::Character* owner = character ? character->Owner() : nullptr;
    if (run_.running && owner && const_cast<Characters::Character*>(owner)->Modules().Get<Characters::Enemy>()) ++run_.kills;
  });
  Hero::GunComponent::sShooted.Add([this] { run_.shots += run_.running ? 1 : 0; });
  Ropes::Rope::ConnectionMade.Add([this](Ropes::Rope& rope, const Ropes::RopeConnectionPair&) {
    run_.ropes += run_.running && rope.IsFiniteConnection() ? 1 : 0;
  });
  Level::LevelSection::sSectionActivated.Add([this](Level::LevelSection*) { run_.sections += run_.running ? 1 : 0; });
}

void LevelDriver::End(const char* outcome) {
  std::printf("level %s: %s, kills %d, shots %d, ropes %d, sections %d, %.2f s\n", run_.level.c_str(), outcome,
              run_.kills, run_.shots, run_.ropes, run_.sections, Engine::Time::timeAsDouble() - run_.startedAt);
  std::fflush(stdout);
  run_.running = false;
  waitingSince_ = Engine::Time::timeAsDouble();
  ++played_;
}

void LevelDriver::Frame() {
  if (!playing() || finished()) return;
  if (!run_.running || run_.outcome.empty()) {
    const double since = run_.running ? run_.startedAt : waitingSince_;
    if (Engine::Time::timeAsDouble() - since > timeoutSeconds_) {
      if (!run_.running) run_ = Run{"(not loaded)", {}, 0, 0, 0, 0, since, true};
      End("timed out");
      timedOut_ = true;
    }
    return;
  }
  if (WorldGraphManager::IsLoading()) return;
  const bool won = run_.outcome == "completed";
  End(run_.outcome.c_str());
  if (won) ++completed_;
  if (finished()) return;
  // With the screens between levels in the content, their buttons load the
  // next level (the menu player taps them); without, the driver does.
  if (!Engine::FindObjectsOfType<Game::Scripts::Runtime::Menus::PostLevelFlow>().empty()) return;
  if (won) Game::Scripts::Runtime::WorldGraphWithTransition::LoadNextLevel();
  else Game::Scripts::Runtime::WorldGraphWithTransition::ReloadLevel();
}

}  // namespace Game::Headless
