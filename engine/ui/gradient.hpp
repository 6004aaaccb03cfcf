#pragma once
// A colour gradient over [0, 1]: colour keys and alpha keys, each blended
// linearly between neighbouring keys and held beyond the first and last.
// Without keys a channel reads white / opaque.

#include <vector>

#include "engine/math_types.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

struct GradientColorKey {
  ENGINE_TYPE(GradientColorKey)
 public:
  Color color = Color::white();  // alpha is ignored
  float time = 0.f;
};

struct GradientAlphaKey {
  ENGINE_TYPE(GradientAlphaKey)
 public:
  float alpha = 1.f;
  float time = 0.f;
};

class Gradient {
  ENGINE_TYPE(Gradient)
 public:
  // White and opaque from 0 to 1.
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // t is clamped to [0, 1].
  Color Evaluate(float t) const;

  // Keys need not be sorted; Evaluate reads them by time.
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
};

}  // namespace Engine
