#pragma once
// The colour a colour module goes to, or the gradient it follows.

#include "engine/math_types.hpp"
#include "engine/ui/gradient.hpp"

namespace Tarnwick::Tweening::Runtime {

class ColorAggregator {
 public:
  enum class ColorMode { Color = 0, Gradient = 1 };

  // `gradient` may be none; it is copied.
  ColorAggregator(const Engine::Color& color, const Engine::Gradient* gradient, ColorMode mode);
  // Color mode, no gradient.
  ColorAggregator(const Engine::Color& color);  // NOLINT: converts implicitly
  // Gradient mode, colour (0, 0, 0, 0).
  ColorAggregator(const Engine::Gradient& gradient);  // NOLINT

  // The gradient in Gradient mode, else none. Valid while the aggregator lives.
  const Engine::Gradient* GetGradientIfPossible() const {
    return _colorMode == ColorMode::Gradient && _hasGradient ? &_gradient : nullptr;
  }
  const Engine::Color& color() const { return _color; }
  ColorMode colorMode() const { return _colorMode; }

 private:
  Engine::Color _color;
  Engine::Gradient _gradient;
  bool _hasGradient = false;
  ColorMode _colorMode = ColorMode::Color;
};

}  // namespace Tarnwick::Tweening::Runtime
