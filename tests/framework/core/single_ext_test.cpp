#include "framework/core/single_ext.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Tarnwick::Core::Runtime {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(SingleExt, ApproximatelyUsesARelativeToleranceWithATinyFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  const std::vector<Case> cases{
      {1.f, 1.0000005f, true},   {0.f, 0.000001f, false}, {0.f, 0.f, true},
      {1000.f, 1000.0009f, true}, {1000.f, 1000.002f, false}, {-1.f, -1.0000005f, true},
      {0.f, 1e-44f, true},       {0.f, 1e-43f, false},    {1.f, -1.f, false},
      {kInf, kInf, false},       {kNaN, kNaN, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleExt::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(SingleExt::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
  }
}

TEST(SingleExt, SignTests) {
  EXPECT_TRUE(SingleExt::IsZero(1e-45f));
  EXPECT_FALSE(SingleExt::IsZero(1e-6f));
  EXPECT_TRUE(SingleExt::IsPositive(1e-45f));
  EXPECT_FALSE(SingleExt::IsPositive(0.f));
  EXPECT_TRUE(SingleExt::IsNegative(-1e-45f));
  EXPECT_FALSE(SingleExt::IsNegative(-0.f));
  EXPECT_TRUE(SingleExt::IsPositiveOrZero(-1e-45f));  // approximately zero
  EXPECT_FALSE(SingleExt::IsPositiveOrZero(-0.001f));
  EXPECT_TRUE(SingleExt::IsNegativeOrZero(1e-45f));
  EXPECT_FALSE(SingleExt::IsNegativeOrZero(0.001f));
}

TEST(SingleExt, DivisibilityUsesTheFloatingRemainder) {
  struct Case {
    float value, by;
    bool divisible;
  };
  const std::vector<Case> cases{
      {10.f, 5.f, true}, {7.f, 3.5f, true}, {-4.f, 2.f, true}, {7.f, 2.f, false},
      {2.5f, 2.f, false}, {1.f, 0.f, false}, {0.f, 3.f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleExt::IsDivisibleBy(c.value, c.by), c.divisible) << c.value << " by " << c.by;
    EXPECT_EQ(SingleExt::IsNotDivisibleBy(c.value, c.by), !c.divisible);
  }
  EXPECT_TRUE(SingleExt::IsEven(4.f));
  EXPECT_TRUE(SingleExt::IsEven(-2.f));
  EXPECT_TRUE(SingleExt::IsOdd(3.f));
  EXPECT_TRUE(SingleExt::IsOdd(2.5f));
  EXPECT_FALSE(SingleExt::IsEven(2.5f));
}

TEST(SingleExt, Root) {
  EXPECT_EQ(SingleExt::Root(27.f, 3), 3.f);
  EXPECT_EQ(SingleExt::Root(16.f, 2), 4.f);
  EXPECT_EQ(SingleExt::Root(27.f, 1), 27.f);
  EXPECT_EQ(SingleExt::Root(27.f, 0), 27.f);
  EXPECT_EQ(SingleExt::Root(27.f, -3), 27.f);
}

TEST(SingleExt, ClampWritesThroughOnlyTheRefForms) {
  float x = 5.f;
  EXPECT_EQ(SingleExt::Clamp(x, 0.f, 2.f), 2.f);
  EXPECT_EQ(x, 2.f);
  x = -1.f;
  EXPECT_EQ(SingleExt::Clamp(x, 0.f, 2.f), 0.f);
  EXPECT_EQ(x, 0.f);
  x = 1.5f;
  EXPECT_EQ(SingleExt::Clamp(x, 0.f, 2.f), 1.5f);
  const float y = 9.f;
  EXPECT_EQ(SingleExt::ClampNoRef(y, 0.f, 2.f), 2.f);
  float z = 1.2f;
  SingleExt::Clamp01(z);
  EXPECT_EQ(z, 1.f);
  z = -0.2f;
  SingleExt::Clamp01(z);
  EXPECT_EQ(z, 0.f);
}

TEST(SingleExt, StepRoundingSendsHalvesToEven) {
  struct Case {
    float value, step, rounded, ceiled;
  };
  const std::vector<Case> cases{
      {7.5f, 5.f, 10.f, 10.f},  {12.5f, 5.f, 10.f, 15.f},  {10.1f, 5.f, 10.f, 15.f},
      {2.5f, 1.f, 2.f, 3.f},    {3.5f, 1.f, 4.f, 4.f},     {-2.5f, 1.f, -2.f, -2.f},
      {0.3f, 0.25f, 0.25f, 0.5f}, {-7.f, 5.f, -5.f, -5.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " by " << c.step);
    EXPECT_EQ(SingleExt::RoundByStep(c.value, c.step), c.rounded);
    EXPECT_EQ(SingleExt::RoundByStepToInt(c.value, c.step),
              static_cast<std::int32_t>(std::nearbyint(c.rounded)));
    EXPECT_EQ(SingleExt::CeilByStep(c.value, c.step), c.ceiled);
    EXPECT_EQ(SingleExt::CeilByStepToInt(c.value, c.step), static_cast<std::int32_t>(std::ceil(c.ceiled)));
  }
  EXPECT_EQ(SingleExt::RoundByStepToInt(5.f, 2.f), 4);  // 2.5 -> 2 steps
  EXPECT_EQ(SingleExt::RoundByStepToInt(0.6f, 0.4f), 1);  // 1.5 steps -> 2 -> 0.8 -> 1
}

TEST(SingleExt, StepOfZeroGivesNonNumbersAndTheSmallestInteger) {
  EXPECT_TRUE(std::isnan(SingleExt::RoundByStep(1.f, 0.f)));
  EXPECT_TRUE(std::isnan(SingleExt::CeilByStep(0.f, 0.f)));
  EXPECT_EQ(SingleExt::RoundByStepToInt(1.f, 0.f), kIntMin);
  EXPECT_EQ(SingleExt::CeilByStepToInt(1.f, 0.f), kIntMin);
  EXPECT_EQ(SingleExt::RoundByStepToInt(3e9f, 1.f), kIntMin);
  EXPECT_EQ(SingleExt::CeilByStepToInt(-3e9f, 1.f), kIntMin);
  EXPECT_EQ(SingleExt::RoundByStepToInt(2147483520.f, 1.f), 2147483520);
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
