/*
 * Checks the vector helpers: random picks from a range held in a vector, the parabola, clamping,
 * comparison, component replacement, conversion and formatting. The random tests use a scripted
 * generator to pin the exact draw, then a real one to check the outcome. Some helpers change their
 * argument in place and others return a new value, so several tests look at the argument after the
 * call as well as the result.
 */
#include "framework/core/vector_ext.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/core/errors.hpp"
#include "scripted_random.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;
using Engine::Vector4;
using Testing::ScriptedRandom;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

TEST(VectorExtGetRandom, IntegerRangeIncludesBothEnds) {
  ScriptedRandom scripted;
  // The scripted generator hands out preset values and records each call. The range 2 to 6 must
  // arrive as Next(2, 7), because Next leaves out its upper bound while the vector includes it.
  scripted.ints = {4};
  EXPECT_EQ(VectorExt::GetRandom(Vector2Int(2, 6), scripted), 4);
  EXPECT_EQ(scripted.calls, std::vector<std::string>{"Next(2, 7)"});

  // With three possible values, 200 draws make missing either end practically impossible.
  SystemRandom random(6);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 200; ++i) {
    const std::int32_t n = VectorExt::GetRandom(Vector2Int(1, 3), random);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3);
    sawLow |= n == 1;
    sawHigh |= n == 3;
    // Equal ends still leave one value to draw, since the upper bound becomes 4.
    EXPECT_EQ(VectorExt::GetRandom(Vector2Int(3, 3), random), 3);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // One past kIntMax does not fit an int32, so an inclusive range ending there cannot be passed on
  // and must raise.
  EXPECT_THROW(VectorExt::GetRandom(Vector2Int(0, kIntMax), random), ArgumentOutOfRangeError);
}

TEST(VectorExtGetRandom, FloatRangeDrawsLikeNextFloat) {
  ScriptedRandom scripted;
  scripted.doubles = {0.25};
  // 2 + 0.25 * (10 - 2) = 4.
  EXPECT_EQ(VectorExt::GetRandom(Vector2(2.f, 10.f), scripted), 4.f);
  SystemRandom random(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(VectorExt::GetRandom(Vector2(3.f, 3.f), random), 3.f);
}

TEST(VectorExtGetRandom, SharedGeneratorIsItsOwn) {
  // _random() gives access to the generator used by the overloads without one. Replacing it with a
  // known seed lets twin predict each draw; both take one Next and one NextDouble per turn, so any
  // extra draw would shift them apart.
  VectorExt::_random() = SystemRandom(40);
  SystemRandom twin(40);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(VectorExt::GetRandom(Vector2Int(0, 100)), twin.Next(0, 101));
    EXPECT_EQ(VectorExt::GetRandom(Vector2(0.f, 1.f)), static_cast<float>(twin.NextDouble()));
  }
}

TEST(VectorExt, ParabolaIsAQuadraticBezierThroughTheEnds) {
  const Vector3 start(0.f, 0.f, 0.f), highest(4.f, 8.f, -4.f), end(8.f, 0.f, 4.f);
  EXPECT_EQ(VectorExt::Parabola(start, highest, end, 0.f), start);
  EXPECT_EQ(VectorExt::Parabola(start, highest, end, 1.f), end);
  // At t = 0.5 the weights are 1/4, 1/2 and 1/4, giving (4, 4, -1): the curve is pulled towards
  // highest without reaching it.
  EXPECT_EQ(VectorExt::Parabola(start, highest, end, 0.5f), start / 4.f + highest / 2.f + end / 4.f);
  // Times outside 0 to 1 are clamped, so 1.7 gives the end and -0.5 the start.
  EXPECT_EQ(VectorExt::Parabola(start, highest, end, 1.7f), end);
  EXPECT_EQ(VectorExt::Parabola(start, highest, end, -0.5f), start);
  // Unclamped at t = 2: (1 - t)^2 start + 2 t (1 - t) highest + t^2 end.
  EXPECT_EQ(VectorExt::ParabolaUclamped(start, highest, end, 2.f), -4.f * highest + 4.f * end);
}

TEST(VectorExt, ClampsAndAbs) {
  Vector2 v2(-3.f, 0.5f);
  // Clamp both returns the clamped vector and writes it back, hence two checks for each call.
  EXPECT_EQ(VectorExt::Clamp(v2, 0.f, 0.25f), Vector2(0.f, 0.25f));
  EXPECT_EQ(v2, Vector2(0.f, 0.25f));
  Vector3 v3(-3.f, 0.5f, 9.f);
  EXPECT_EQ(VectorExt::Clamp(v3, -1.f, 2.f), Vector3(-1.f, 0.5f, 2.f));
  EXPECT_EQ(v3, Vector3(-1.f, 0.5f, 2.f));

  Vector2 c2(-7.f, 0.3f);
  // Limits each component to -1 to 1: -7 becomes -1, while 0.3 is left alone.
  VectorExt::Clamp1(c2);
  EXPECT_EQ(c2, Vector2(-1.f, 0.3f));
  Vector3 c3(7.f, -0.3f, -2.f);
  VectorExt::Clamp1(c3);
  EXPECT_EQ(c3, Vector3(1.f, -0.3f, -1.f));

  Vector3 a(-1.f, 2.f, -0.f);
  // Equality treats -0 and 0 as the same, so the last component does not show whether the sign was
  // dropped.
  EXPECT_EQ(VectorExt::AbsNoRef(a), Vector3(1.f, 2.f, 0.f));
  EXPECT_EQ(a, Vector3(-1.f, 2.f, -0.f));
  VectorExt::Abs(a);
  EXPECT_EQ(a, Vector3(1.f, 2.f, 0.f));
}

TEST(VectorExt, ApproximatelyIsStrictPerComponent) {
  EXPECT_TRUE(VectorExt::Approximately(Vector2(1.f, 2.f), Vector2(1.05f, 1.95f), 0.1f));
  // The y difference equals the tolerance exactly and is refused. By the same strict rule, a
  // tolerance of 0 refuses even equal vectors, as the last check shows.
  EXPECT_FALSE(VectorExt::Approximately(Vector2(0.f, 0.f), Vector2(0.f, 0.5f), 0.5f));
  EXPECT_TRUE(VectorExt::Approximately(Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.4f), 0.5f));
  EXPECT_FALSE(VectorExt::Approximately(Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.5f), 0.5f));
  EXPECT_FALSE(VectorExt::Approximately(Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.f), 0.f));
}

TEST(VectorExt, WithReplacesOnlyGivenComponents) {
  EXPECT_EQ(VectorExt::With(Vector2(1.f, 2.f), std::nullopt, 5.f), Vector2(1.f, 5.f));
  EXPECT_EQ(VectorExt::With(Vector2(1.f, 2.f)), Vector2(1.f, 2.f));
  // A given 0 is a value and replaces the component; std::nullopt is what keeps it.
  EXPECT_EQ(VectorExt::With(Vector3(1.f, 2.f, 3.f), 0.f, std::nullopt, 9.f), Vector3(0.f, 2.f, 9.f));
  EXPECT_EQ(VectorExt::With(Vector4(1.f, 2.f, 3.f, 4.f), std::nullopt, std::nullopt, std::nullopt, 0.f),
            Vector4(1.f, 2.f, 3.f, 0.f));
  EXPECT_EQ(VectorExt::With(Vector2Int(1, 2), 7), Vector2Int(7, 2));
  EXPECT_EQ(VectorExt::With(Vector3Int(1, 2, 3), std::nullopt, -2), Vector3Int(1, -2, 3));
}

TEST(VectorExt, Conversions) {
  EXPECT_EQ(VectorExt::ToVector3(Vector2(1.f, 2.f), 3.f), Vector3(1.f, 2.f, 3.f));
  // The second component moves to z and the extra argument becomes the height y.
  EXPECT_EQ(VectorExt::ToVector3XZ(Vector2(1.f, 2.f), 3.f), Vector3(1.f, 3.f, 2.f));
  EXPECT_EQ(VectorExt::ToVector2XZ(Vector3(1.f, 2.f, 3.f)), Vector2(1.f, 3.f));
  EXPECT_EQ(VectorExt::ToVector2YZ(Vector3(1.f, 2.f, 3.f)), Vector2(2.f, 3.f));
  // Conversion drops the fraction towards zero, so -1.9 gives -1 and not -2.
  EXPECT_EQ(VectorExt::ToInt(Vector2(1.9f, -1.9f)), Vector2Int(1, -1));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 3e9 is above the int32 maximum and NaN has no integer value; a plain cast of either is
  // undefined in C++, so kIntMin is the fixed answer for both.
  EXPECT_EQ(VectorExt::ToInt(Vector3(-0.5f, 3e9f, nan)), Vector3Int(0, kIntMin, kIntMin));
}

TEST(VectorExt, ToStringFormatsEachComponentWithFixedDigits) {
  struct Case {
    Vector3 v;
    std::int32_t digits;
    std::string expected;
  };
  // 0.125 is exact in binary, so it is a true tie and rounds away from zero to 0.13. A negative
  // value that rounds to nothing loses its sign: -0.001 gives 0.0. Nine digits expose the float
  // nearest to 0.1.
  const std::vector<Case> cases{
      {{1.f, 2.5f, -3.f}, 2, "1.00 2.50 -3.00"},
      {{1.f, 2.5f, -3.f}, 0, "1 3 -3"},  // 2.5 exactly: half away from zero
      {{0.125f, -0.125f, 0.1f}, 2, "0.13 -0.13 0.10"},
      {{-0.001f, 1234.5f, 0.f}, 1, "0.0 1234.5 0.0"},
      {{0.1f, 0.f, 0.f}, 9, "0.100000001 0.000000000 0.000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(VectorExt::ToString(c.v, c.digits), c.expected);
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
