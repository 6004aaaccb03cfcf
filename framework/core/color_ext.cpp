/*
 * Changes colours channel by channel or through hue, saturation and value, and converts them to
 * and from hex text. The arithmetic leaves its results unclamped, and ToHexString limits each
 * channel to a byte only when writing it out.
 */
#include "framework/core/color_ext.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "framework/core/float_to_int.hpp"

namespace Tarnwick::Core::Runtime {

using Engine::Color;

namespace {

struct Hsv {
  float h = 0.f, s = 0.f, v = 0.f;  // h in [0, 1)
};

Hsv RgbToHsv(const Color& c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float delta = max - min;
  Hsv hsv;
  hsv.v = max;
  // Greys and colours with no positive channel leave here with h and s at 0, which also keeps the
  // divisions by max and delta away from zero.
  if (max <= 0.f || delta <= 0.f) return hsv;
  hsv.s = delta / max;
  float h;
  // The largest channel picks the base sector: (0, 0, 1) gives 4 + 0, so h ends as 4 / 6, about
  // 0.667.
  if (max == c.r)
    h = (c.g - c.b) / delta;
  else if (max == c.g)
    h = 2.f + (c.b - c.r) / delta;
  else
    h = 4.f + (c.r - c.g) / delta;
  h /= 6.f;
  // Only the red case can be negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which wraps to
  // about 0.917.
  if (h < 0.f) h += 1.f;
  hsv.h = h;
  return hsv;
}

// Without clamping, so a value above 1 gives a high-dynamic-range colour.
Color HsvToRgbUnclamped(const Hsv& hsv) {
  const float v = hsv.v;
  if (hsv.s == 0.f) return {v, v, v, 1.f};
  const float sector = hsv.h * 6.f;
  const float whole = std::floor(sector);
  const float f = sector - whole;
  const float p = v * (1.f - hsv.s);
  const float q = v * (1.f - hsv.s * f);
  const float t = v * (1.f - hsv.s * (1.f - f));
  // The double remainder brings negative sectors into 0 to 5 as well: -1 becomes 5, and 6 becomes
  // 0.
  switch ((FloatToInt32(whole) % 6 + 6) % 6) {
    case 0: return {v, t, p, 1.f};
    case 1: return {q, v, p, 1.f};
    case 2: return {p, v, t, 1.f};
    case 3: return {p, q, v, 1.f};
    case 4: return {t, p, v, 1.f};
    default: return {v, p, q, 1.f};
  }
}

int ChannelByte(float channel) {
  // In the default rounding mode 0.5 scales to 127.5 and gives 128. The range tests come before
  // the cast because converting an out-of-range float to int is undefined.
  const float scaled = std::nearbyint(channel * 255.f);  // halves to even
  if (!(scaled > 0.f)) return 0;                         // NaN too
  return scaled >= 255.f ? 255 : static_cast<int>(scaled);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color ColorExt::With(Color c, std::optional<float> r, std::optional<float> g, std::optional<float> b,
                     std::optional<float> a) {
  return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}

Color ColorExt::Mult(Color c, std::optional<float> r, std::optional<float> g, std::optional<float> b,
                     std::optional<float> a) {
  if (r) c.r *= *r;
  if (g) c.g *= *g;
  if (b) c.b *= *b;
  if (a) c.a *= *a;
  return c;
}

Color ColorExt::Mult(Color c, float by, bool includeAlpha) {
  return {c.r * by, c.g * by, c.b * by, includeAlpha ? c.a * by : c.a};
}

Color ColorExt::SetBrightness(Color c, float brightness) {
  Hsv hsv = RgbToHsv(c);
  // Hue and saturation stay as they were: (0.5, 0.25, 0) at brightness 1 becomes (1, 0.5, 0),
  // while black has no saturation and becomes grey.
  hsv.v = brightness;
  return HsvToRgbUnclamped(hsv);
}

Color ColorExt::Invert(Color c) { return {1.f - c.r, 1.f - c.g, 1.f - c.b, c.a}; }

std::string ColorExt::ToHexString(Color c, bool includeAlpha) {
  if (includeAlpha)
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ChannelByte(c.r), ChannelByte(c.g),
                       ChannelByte(c.b), ChannelByte(c.a));
  return fmt::format("#{:02X}{:02X}{:02X}", ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b));
}

Color ColorExt::FromHexStringColor(std::string_view hex, Color defaultColor) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return defaultColor;
  // Alpha starts at 1, so six digits give an opaque colour.
  float channels[4] = {1.f, 1.f, 1.f, 1.f};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    // One bad digit discards the channels already read.
    if (high < 0 || low < 0) return defaultColor;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace Tarnwick::Core::Runtime
