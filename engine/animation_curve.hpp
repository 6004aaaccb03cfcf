#pragma once
// The engine's animation curve: keys with tangents, evaluated piecewise as
// cubic Hermite segments. Outside the keys the curve holds the value of the
// nearest end key. An infinite tangent on either side of a segment makes it a
// step that holds the left key's value.

#include <initializer_list>
#include <vector>

#include "engine/type_builder.hpp"

namespace Engine {

struct Keyframe {
  ENGINE_TYPE(Keyframe)
 public:
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;   // slope (value per time) arriving at the key
  float outTangent = 0.f;  // slope leaving the key

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
  ENGINE_TYPE(AnimationCurve)
 public:
  AnimationCurve() = default;
  // Keys are kept sorted by time (stable for equal times).
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line; one key when both times are equal.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends (a smooth step).
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }

  // Equal when the keys are.
  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace Engine
