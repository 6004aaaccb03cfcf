#pragma once
// Upgradable stats: settings assets, each with a level the player raises in
// the stats panel, and the price of the next level read from an authored
// curve. Not the framework's modifier stat (framework/core/stat.hpp).

#include <cstdint>
#include <string>

#include "engine/animation_curve.hpp"
#include "engine/asset.hpp"
#include "engine/event.hpp"
#include "framework/core/guid_field.hpp"

namespace Game::Scripts::Runtime::Stats {

class Stat : public Engine::Asset {
  ENGINE_OBJECT(Stat, Engine::Asset)
 public:
  using StatChangedCallback = Engine::Event<Stat*>;

  std::int32_t Level() const { return _level; }
  // Stores a different level; a rise raises onStatChanged, a fall raises nothing.
  void SetLevel(std::int32_t value);
  // The curve at the current level, truncated toward zero; values beyond
  // the 32-bit range give its ends and NaN gives 0.
  std::int32_t GetPrice() const;
  const std::string& GetLabel() const { return _label; }
  // The identity text; empty when the field names none.
  std::string GetGUID() const { return _guid.ValueOrNone().value_or(std::string()); }

  // Stores the level without any notification (loading a save).
  static void SetLevelWithoutCalllback(Stat& stat, std::int32_t level) { stat._level = level; }

  // Raised with the stat whenever any stat's level rises.
  static StatChangedCallback& onStatChanged();

  // Fills a missing identity.
  void OnEnable() override { _guid.Validate(); }

  // Authored.
  Tarnwick::Core::Runtime::GUIDField _guid;
  std::string _label = "Stat";
  Engine::AnimationCurve _curvePrice;
  std::int32_t _level = 1;
};

struct StatExtensions {
  StatExtensions() = delete;
  static void SetLevelWithoutCalllback(Stat& stat, std::int32_t level) { Stat::SetLevelWithoutCalllback(stat, level); }
};

}  // namespace Game::Scripts::Runtime::Stats
