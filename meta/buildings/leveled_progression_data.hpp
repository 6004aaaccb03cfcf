#pragma once
// A value per stage index, read from a curve (the curve's value at the index)
// or from an array (clamped to its ends). Several tables of the building
// screen share it: currency rewards, piggy bank capacities and their rewards.

#include <cstdint>
#include <vector>

#include "engine/animation_curve.hpp"
#include "engine/asset.hpp"

namespace Game::Scripts::Runtime::Buildings {

class LeveledProgressionData final : public Engine::Asset {
  ENGINE_OBJECT(LeveledProgressionData, Engine::Asset)
 public:
  enum class ProgressionType : std::int32_t { Curve = 0, Array = 1 };

  // An empty array, or a curve without keys, gives 0 for every index.
  // Another type value raises ArgumentOutOfRangeError.
  float Get(int index) const;
  // The curve's last key time rounded (ties to even), or the array's length;
  // 0 for a curve without keys.
  int Length() const;
  float GetFirst() const { return Get(0); }
  float GetLast() const { return Get(Length() - 1); }

  bool IsArray() const { return _progression == ProgressionType::Array; }
  bool IsCurve() const { return _progression == ProgressionType::Curve; }

  // Authored.
  ProgressionType _progression = ProgressionType::Curve;
  Engine::AnimationCurve _levelCurve;
  std::vector<float> _levelTargets;
};

}  // namespace Game::Scripts::Runtime::Buildings

ENGINE_ENUM_TYPE(Game::Scripts::Runtime::Buildings::LeveledProgressionData::ProgressionType)
