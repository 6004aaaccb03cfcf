#pragma once
// Colour channel replacement and scaling, brightness, inversion and hex text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math_types.hpp"

namespace Tarnwick::Core::Runtime {

class ColorExt {
 public:
  ColorExt() = delete;

  // A copy with each given channel replaced.
  static Engine::Color With(Engine::Color c, std::optional<float> r = std::nullopt,
                            std::optional<float> g = std::nullopt,
                            std::optional<float> b = std::nullopt,
                            std::optional<float> a = std::nullopt);
  // A copy with each given channel multiplied.
  static Engine::Color Mult(Engine::Color c, std::optional<float> r = std::nullopt,
                            std::optional<float> g = std::nullopt,
                            std::optional<float> b = std::nullopt,
                            std::optional<float> a = std::nullopt);
  // r, g and b times `by`; a too when includeAlpha is set.
  static Engine::Color Mult(Engine::Color c, float by, bool includeAlpha);

  // Hue and saturation kept, HSV value set to `brightness` (above 1 allowed);
  // the result is opaque.
  static Engine::Color SetBrightness(Engine::Color c, float brightness);
  // (1 - r, 1 - g, 1 - b, a).
  static Engine::Color Invert(Engine::Color c);

  // "#RRGGBB" or "#RRGGBBAA", upper case; each channel round(channel * 255)
  // with halves to even, clamped to [0, 255] (NaN gives 0).
  static std::string ToHexString(Engine::Color c, bool includeAlpha);
  // Six (RGB, opaque) or eight (RGBA) hex digits of either case after an
  // optional "#"; any other text gives defaultColor.
  static Engine::Color FromHexStringColor(std::string_view hex, Engine::Color defaultColor);
};

}  // namespace Tarnwick::Core::Runtime
