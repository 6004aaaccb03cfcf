/*
 * Runs a set number of levels one after another and prints a result line for each, then an economy
 * line. Attach subscribes to the game's events, which fill in run_: a finished load starts a fresh
 * Run, deaths, shots, ropes and sections raise its counters, and completion or failure sets its
 * outcome. Frame polls that outcome, has End print and close the run, and loads the next level
 * unless a post-level screen will. Attach has to come before the first load, or that level's start
 * goes unheard.
 */
#include "app/game/level_driver.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/content.hpp"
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
#include "meta/buildings/building_currency.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/items/items_save.hpp"
#include "meta/models/building_model_interface.hpp"
#include "meta/models/player_persistent_data_interface.hpp"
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
  // The load-finished and completion events pass a scene as well, hence a second maker. The
  // returned lambdas keep the bare pointer, so `what` has to outlive them, as a string literal
  // does.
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

template <typename T>
T* TryAsset(const std::string& path) {
  return dynamic_cast<T*>(Engine::Content::TryLoad(path));
}

// Each currency the content defines (content/currencies/, by file name) with
// its balance, then the keys, the items opened and the building stage.
std::string Economy() {
  std::string line = "  after:";
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(Engine::Content::folder() / "currencies", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (auto* currency = TryAsset<Economy::CurrencyDefinition>("currencies/" + name))
      line += fmt::format(" {0} {1},", name, Buildings::BalanceValue(currency));
  // A model that throws loses only its own part of the line: the text is formatted in full before
  // it is appended.
  try {
    if (auto* model = TryAsset<Tarnwick::MVVM::Runtime::DataModel>("models/player"))
      line += fmt::format(" keys {0},", Tarnwick::MVVM::Runtime::PlayerPersistentDataInterface(model).AllKeys().Value());
  } catch (const std::exception&) {
  }
  if (auto* items = TryAsset<Items::ItemsSave>("saves/items")) {
    const std::vector<Items::Item*> all = items->RegisteredItems();
    const auto opened = std::count_if(all.begin(), all.end(), [](const Items::Item* item) {
      return item && item->GetPersistentState().Opened;
    });
    line += fmt::format(" items {0} of {1},", opened, all.size());
  }
  try {
    if (auto* model = TryAsset<Tarnwick::MVVM::Runtime::DataModel>("models/building")) {
      Tarnwick::MVVM::Runtime::BuildingModelInterface building(model);
      line += fmt::format(" building stage {0} ({1} of {2} invested)", building.OpenedBuildsCount().Value(),
                          building.InvestedHouseResources().Value(), building.RequestedHouseResources().Value());
    }
  } catch (const std::exception&) {
  }
  if (!line.empty() && line.back() == ',') line.pop_back();
  return line;
}

}  // namespace

void LevelDriver::PrintEconomy() {
  // The flag makes this print once per ended level, whether the next load or an outside caller
  // gets here first.
  if (!economyPending_) return;
  economyPending_ = false;
  std::printf("%s\n", Economy().c_str());
  std::fflush(stdout);
}

void LevelDriver::Attach() {
  if (!playing()) return;
  PrintLevelEvents();
  WorldGraphManager::Level().AfterLoad.Add([this](WorldGraphManager*, SceneHandle* handle, Engine::Scene) {
    // Printed on the next load, not in End, so that what is spent or earned between the levels is
    // in the balances.
    PrintEconomy();
    run_ = Run{NameOf(handle), {}, 0, 0, 0, 0, Engine::Time::timeAsDouble(), true};
  });
  WorldGraphManager::AfterLevelCompletion().Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) {
    // The first outcome stands: a failure reported after a completion changes nothing, nor does an
    // event outside a run.
    if (run_.running && run_.outcome.empty()) run_.outcome = "completed";
  });
  Level::SectionsManagerEvents::LevelFailed.Add([this] {
    if (run_.running && run_.outcome.empty()) run_.outcome = "failed";
  });
  Characters::DamagableCharacter::sDied.Add([this](Characters::DamagableCharacter* character,
                                                   const Characters::DamageResult&) {
    const Characters::Character* owner = character ? character->Owner() : nullptr;
    // Only an owner with an Enemy module counts as a kill; other deaths are passed over.
    if (run_.running && owner && const_cast<Characters::Character*>(owner)->Modules().Get<Characters::Enemy>()) ++run_.kills;
  });
  Hero::GunComponent::sShooted.Add([this] { run_.shots += run_.running ? 1 : 0; });
  Ropes::Rope::ConnectionMade.Add([this](Ropes::Rope& rope, const Ropes::RopeConnectionPair&) {
    run_.ropes += run_.running && rope.IsFiniteConnection() ? 1 : 0;
  });
  Level::LevelSection::sSectionActivated.Add([this](Level::LevelSection*) { run_.sections += run_.running ? 1 : 0; });
}

// Closing the run stops the counters, and waitingSince_ restarts the clock for the next load.
// Failed and timed-out levels raise played_ too, so this call can make finished() true.
void LevelDriver::End(const char* outcome) {
  std::printf("level %s: %s, kills %d, shots %d, ropes %d, sections %d, %.2f s\n", run_.level.c_str(), outcome,
              run_.kills, run_.shots, run_.ropes, run_.sections, Engine::Time::timeAsDouble() - run_.startedAt);
  std::fflush(stdout);
  run_.running = false;
  economyPending_ = true;
  waitingSince_ = Engine::Time::timeAsDouble();
  ++played_;
}

void LevelDriver::Frame() {
  if (!playing() || finished()) return;
  if (!run_.running || run_.outcome.empty()) {
    // A loaded level is timed from its load, one still to load from the end of the last. With a
    // time-out of 60, a level loaded at 5 s is given up after 65 s.
    const double since = run_.running ? run_.startedAt : waitingSince_;
    if (Engine::Time::timeAsDouble() - since > timeoutSeconds_) {
      // A level that never loaded has no Run of its own; this one gives End a name and a start
      // time to print.
      if (!run_.running) run_ = Run{"(not loaded)", {}, 0, 0, 0, 0, since, true};
      End("timed out");
      timedOut_ = true;
    }
    return;
  }
  // An outcome can come while the manager is still loading; it is kept until that is over, so no
  // load starts inside another.
  if (WorldGraphManager::IsLoading()) return;
  const bool won = run_.outcome == "completed";
  End(run_.outcome.c_str());
  if (won) ++completed_;
  if (finished()) return;
  // With the screens between levels in the content, their buttons load the
  // next level (the menu player taps them); without, the driver does.
  if (!Engine::FindObjectsOfType<Game::Scripts::Runtime::Menus::PostLevelFlow>().empty()) return;
  // The retry uses up a level as well: of 3 asked for, one failure and two wins make completed_ 2.
  if (won) Game::Scripts::Runtime::WorldGraphWithTransition::LoadNextLevel();
  else Game::Scripts::Runtime::WorldGraphWithTransition::ReloadLevel();
}

}  // namespace Game::Headless
