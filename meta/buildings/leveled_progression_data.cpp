/*
 * Turns a stage index into a value by sampling a curve or reading an array; _progression alone
 * picks the source for both Get and Length, and the other field is then ignored.
 */
#include "meta/buildings/leveled_progression_data.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "meta/buildings/building_math.hpp"

namespace Game::Scripts::Runtime::Buildings {

ENGINE_REGISTER_ENUM(LeveledProgressionData::ProgressionType,
                     "Game.Scripts.Runtime.Buildings.LeveledProgressionData+ProgressionType", "Game.Scripts.Runtime",
                     {"Curve", 0}, {"Array", 1})
ENGINE_REGISTER(LeveledProgressionData, "Game.Scripts.Runtime.Buildings.LeveledProgressionData",
                "Game.Scripts.Runtime",
                .Field("_progression", &LeveledProgressionData::_progression)
                .Field("_levelCurve", &LeveledProgressionData::_levelCurve)
                .Field("_levelTargets", &LeveledProgressionData::_levelTargets))

float LeveledProgressionData::Get(int index) const {
  switch (_progression) {
    case ProgressionType::Curve: return _levelCurve.Evaluate(static_cast<float>(index));
    case ProgressionType::Array: {
      // Tested before last is computed: with no entries last would be -1, and std::clamp requires
      // a lower bound that is not above the upper one.
      if (_levelTargets.empty()) return 0.f;
      const int last = static_cast<int>(_levelTargets.size()) - 1;
      // With three targets, index -1 reads the first and index 7 the third.
      return _levelTargets[static_cast<std::size_t>(std::clamp(index, 0, last))];
    }
  }
  throw Engine::ArgumentOutOfRangeError(
      fmt::format("LeveledProgressionData {0}: unknown progression type {1}", name(), static_cast<int>(_progression)));
}

int LeveledProgressionData::Length() const {
  switch (_progression) {
    case ProgressionType::Curve:
      // Relies on the keys being in time order, so that back() is the latest. Last times of 4.5
      // and 5.5 give 4 and 6.
      return _levelCurve.keys().empty() ? 0 : RoundToEvenSaturated(_levelCurve.keys().back().time);
    case ProgressionType::Array: return static_cast<int>(_levelTargets.size());
  }
  throw Engine::ArgumentOutOfRangeError(
      fmt::format("LeveledProgressionData {0}: unknown progression type {1}", name(), static_cast<int>(_progression)));
}

}  // namespace Game::Scripts::Runtime::Buildings
