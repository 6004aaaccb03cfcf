/*
 * Tests colour helpers: replacing or scaling single channels, inverting, setting brightness, and
 * converting to and from hex text. Formatting and parsing are first checked separately against
 * known strings and then joined in a round trip over all byte values.
 */
#include "framework/core/color_ext.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Tarnwick::Core::Runtime {
namespace {

using Engine::Color;

// Brightness and parsing involve division, so the channels are compared with a small tolerance.
void ExpectNear(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-6f);
  EXPECT_NEAR(actual.g, expected.g, 1e-6f);
  EXPECT_NEAR(actual.b, expected.b, 1e-6f);
  EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

TEST(ColorExt, WithAndMultTouchOnlyGivenChannels) {
  const Color c(0.2f, 0.4f, 0.6f, 0.8f);
  EXPECT_EQ(ColorExt::With(c, std::nullopt, 1.f, std::nullopt, 0.f), Color(0.2f, 1.f, 0.6f, 0.f));
  EXPECT_EQ(ColorExt::With(c), c);
  EXPECT_EQ(ColorExt::Mult(c, 2.f, std::nullopt, 0.5f), Color(0.4f, 0.4f, 0.3f, 0.8f));
  // The flag decides whether alpha is scaled too: 0.8 stays as it is with false and becomes 0.4
  // with true.
  EXPECT_EQ(ColorExt::Mult(c, 0.5f, false), Color(0.1f, 0.2f, 0.3f, 0.8f));
  EXPECT_EQ(ColorExt::Mult(c, 0.5f, true), Color(0.1f, 0.2f, 0.3f, 0.4f));
  // `1.f - 0.6f` is not the same float as `0.4f`, so the expected value is computed the same way.
  // Alpha is not inverted.
  EXPECT_EQ(ColorExt::Invert(c), Color(0.8f, 0.6f, 1.f - 0.6f, 0.8f));
}

TEST(ColorExt, SetBrightnessKeepsHueAndSaturationAndIsOpaque) {
  // Brightness is the largest channel, and the others scale with it. In the next case 2 / 0.8 =
  // 2.5 turns (0.2, 0.4, 0.8) into (0.5, 1, 2).
  ExpectNear(ColorExt::SetBrightness(Color(1.f, 0.f, 0.f, 0.5f), 0.5f), Color(0.5f, 0.f, 0.f, 1.f));
  // Brightness above 1 is not clamped.
  ExpectNear(ColorExt::SetBrightness(Color(0.2f, 0.4f, 0.8f, 0.f), 2.f), Color(0.5f, 1.f, 2.f, 1.f));
  ExpectNear(ColorExt::SetBrightness(Color(0.3f, 0.3f, 0.3f, 0.3f), 0.9f), Color(0.9f, 0.9f, 0.9f, 1.f));
  // Black has no channel to scale, so it becomes a grey of the requested brightness.
  ExpectNear(ColorExt::SetBrightness(Color(0.f, 0.f, 0.f, 1.f), 0.7f), Color(0.7f, 0.7f, 0.7f, 1.f));
  ExpectNear(ColorExt::SetBrightness(Color(0.5f, 0.25f, 0.5f, 1.f), 1.f), Color(1.f, 0.5f, 1.f, 1.f));
  ExpectNear(ColorExt::SetBrightness(Color(0.9f, 0.6f, 0.3f, 1.f), 0.3f), Color(0.3f, 0.2f, 0.1f, 1.f));
}

TEST(ColorExt, ToHexStringRoundsHalvesToEvenAndClamps) {
  struct Case {
    Color c;
    bool alpha;
    std::string expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Channels are scaled by 255 and halves go to the even neighbour: 0.5 gives 127.5 and then 128
  // (80), 2.5 gives 02, and 3.5 gives 04. Values outside 0 to 1 are clamped, and NaN becomes 00.
  const std::vector<Case> cases{
      {{1.f, 0.5f, 0.f, 1.f}, false, "#FF8000"},
      {{1.f, 0.5f, 0.f, 1.f}, true, "#FF8000FF"},
      {{2.5f / 255.f, 3.5f / 255.f, 0.f, 0.f}, true, "#02040000"},
      {{-1.f, 7.f, nan, 0.2f}, true, "#00FF0033"},
      {{0.92156863f, 0.015686275f, 0.0627451f, 1.f}, false, "#EB0410"},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorExt::ToHexString(c.c, c.alpha), c.expected);
}

TEST(ColorExt, FromHexStringColorReadsWithOrWithoutHash) {
  const Color fallback(0.1f, 0.2f, 0.3f, 0.4f);
  // 0x80 is 128 / 255 = 0.5019608. Text without an alpha pair reads as opaque.
  const Color orange(1.f, 0.5019608f, 0.f, 1.f);
  ExpectNear(ColorExt::FromHexStringColor("#FF8000", fallback), orange);
  ExpectNear(ColorExt::FromHexStringColor("FF8000", fallback), orange);
  ExpectNear(ColorExt::FromHexStringColor("ff8000", fallback), orange);
  ExpectNear(ColorExt::FromHexStringColor("#FF800080", fallback), Color(1.f, 0.5019608f, 0.f, 0.5019608f));
  // Accepted text is exactly six or eight hex digits after at most one '#'. For anything else the
  // fallback comes back unchanged, hence the exact comparison.
  for (const char* bad :
       {"zz", "", "#", "##FF8000", "#FF800", "#FF8000F", "#GG8000", "#FF8000FF00", " FF8000"})
    EXPECT_EQ(ColorExt::FromHexStringColor(bad, fallback), fallback) << '"' << bad << '"';
}

TEST(ColorExt, HexTextReadsBackEveryByteExactly) {
  for (int byte = 0; byte < 256; ++byte) {
    const float channel = static_cast<float>(byte) / 255.f;
    // Green runs the opposite way and never equals the other channels, because 255 is odd. A
    // mix-up between green and another channel would show.
    const Color c(channel, static_cast<float>(255 - byte) / 255.f, channel, channel);
    const std::string hex = ColorExt::ToHexString(c, true);
    EXPECT_EQ(ColorExt::FromHexStringColor(hex, Color()), c) << hex;
  }
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
