#pragma once
// The scale a scale module goes to (or adds, when relative).

#include "engine/math_types.hpp"

namespace Tarnwick::Tweening::Runtime {

class ScaleAggregator {
 public:
  ScaleAggregator() = default;
  ScaleAggregator(const Engine::Vector3& value) : _value(value) {}  // NOLINT: converts implicitly
  // The uniform scale (f, f, f).
  ScaleAggregator(float uniform) : _value(uniform) {}  // NOLINT

  Engine::Vector3 Value() const { return _value; }
  operator Engine::Vector3() const { return _value; }  // NOLINT

 private:
  Engine::Vector3 _value{0.f};
};

}  // namespace Tarnwick::Tweening::Runtime
