#pragma once
// Measures each level from its start event to its completion or failure and
// writes one coloured line to the log.

#include <optional>
#include <string>
#include <string_view>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Runtime {

class LevelTimeLogger final : public Engine::Component {
  ENGINE_OBJECT(LevelTimeLogger, Engine::Component)
 public:
  static constexpr std::string_view NotStartedLine = "Level time: the level ended without a start";

  // Authored.
  Tarnwick::MVVM::Runtime::Event<> _levelStart;
  Tarnwick::MVVM::Runtime::Property<int> _levelNumber;

  // Starts a new measurement, replacing a running one.
  void BeginLevel();
  void EndLevel(bool won);

  // The whole line for a level's end (rich-text colours).
  static std::string FormatLine(int levelNumber, double seconds, bool won);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Start time in real seconds; none while no level is measured.
  std::optional<double> _stopwatch;
  Engine::EventToken _levelStartToken;
  Engine::EventToken _completedToken;
  Engine::EventToken _failedToken;
};

}  // namespace Game::Scripts::Runtime
