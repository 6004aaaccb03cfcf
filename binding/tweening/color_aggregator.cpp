/*
 * Builds the colour-or-gradient value that ColorModule takes, copying the gradient in and
 * recording whether there was one, so the caller's gradient need not outlive the call.
 */
#include "binding/tweening/color_aggregator.hpp"

namespace Tarnwick::Tweening::Runtime {

ColorAggregator::ColorAggregator(const Engine::Color& color, const Engine::Gradient* gradient, ColorMode mode)
    : _color(color), _hasGradient(gradient != nullptr), _colorMode(mode) {
  if (gradient) _gradient = *gradient;
}

ColorAggregator::ColorAggregator(const Engine::Color& color) : _color(color) {}

ColorAggregator::ColorAggregator(const Engine::Gradient& gradient)
    : _color(0.f, 0.f, 0.f, 0.f), _gradient(gradient), _hasGradient(true), _colorMode(ColorMode::Gradient) {}

}  // namespace Tarnwick::Tweening::Runtime
