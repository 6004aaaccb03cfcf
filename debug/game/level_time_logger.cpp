/*
 * Times one level at a time on the engine's real-time clock and logs how long it took and how it
 * ended. The start event fills _stopwatch; the first completion or failure after it reads the
 * value, empties it and writes the line. An end that finds no start time, such as a second end for
 * the same level, is logged as an error instead. The subscriptions last from OnEnable to
 * OnDisable.
 */
#include "debug/game/level_time_logger.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "framework/core/string_ext.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/level/sections_manager_events.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(LevelTimeLogger, "Game.Scripts.Runtime.LevelTimeLogger", "Game.Scripts.Runtime",
                .Field("_levelStart", &LevelTimeLogger::_levelStart)
                .Field("_levelNumber", &LevelTimeLogger::_levelNumber))

using Tarnwick::Core::Runtime::StringExt;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

void LevelTimeLogger::BeginLevel() { _stopwatch = Engine::Time::realtimeAsDouble(); }

void LevelTimeLogger::EndLevel(bool won) {
  if (!_stopwatch) {
    Engine::Debug::LogError(std::string(NotStartedLine));
    return;
  }
  const double seconds = Engine::Time::realtimeAsDouble() - *_stopwatch;
  // Emptied here so that one start gives at most one result line.
  _stopwatch.reset();
  // Without an assigned level number the line says level 0.
  const int level = _levelNumber.HasReference() ? _levelNumber.Value() : 0;
  Engine::Debug::Log(FormatLine(level, seconds, won));
}

std::string LevelTimeLogger::FormatLine(int levelNumber, double seconds, bool won) {
  const Engine::Color yellow{1.f, 0.92156863f, 0.015686275f, 1.f};
  const Engine::Color green{0.f, 1.f, 0.f, 1.f};
  const Engine::Color red{1.f, 0.f, 0.f, 1.f};
  const Engine::Color cyan{0.f, 1.f, 1.f, 1.f};
  const std::string result = won ? StringExt::Color("won", green) : StringExt::Color("failed", red);
  // The number and the result carry their own colours inside the cyan line: level 3 won after 12.5
  // seconds reads "Level 3 took 12.50 s: won", with a yellow 3 and a green "won".
  return StringExt::Color("Level " + StringExt::Color(std::to_string(levelNumber), yellow) + " took " +
                              fmt::format("{:.2f} s", seconds) + ": " + result,
                          cyan);
}

void LevelTimeLogger::OnEnable() {
  if (_levelStart.HasReference()) _levelStartToken = _levelStart.Invoked().Add(this, [this] { BeginLevel(); });
  _completedToken = WorldGraphManager::AfterLevelCompletion().Add(
      this, [this](WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) {
        EndLevel(true);
      });
  _failedToken = Level::SectionsManagerEvents::LevelFailed.Add(this, [this] { EndLevel(false); });
}

void LevelTimeLogger::OnDisable() {
  if (_levelStart.HasReference()) _levelStart.Invoked().Remove(_levelStartToken);
  WorldGraphManager::AfterLevelCompletion().Remove(_completedToken);
  Level::SectionsManagerEvents::LevelFailed.Remove(_failedToken);
  _levelStartToken = _completedToken = _failedToken = {};
}

}  // namespace Game::Scripts::Runtime
