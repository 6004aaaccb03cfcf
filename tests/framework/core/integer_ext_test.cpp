/*
 * Pins down the integer helpers at their edges: float rounding, zero divisors, reversed bounds,
 * negative input and the limits of the type. Most tests run a table of inputs and expected results
 * through one helper. The clamps come in two forms, one that changes its argument in place and one
 * that only returns the result, and both are covered.
 */
#include "framework/core/integer_ext.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Tarnwick::Core::Runtime {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

TEST(IntegerExt, DivisibilityIsJudgedOnFloats) {
  struct Case {
    std::int32_t value, by;
    bool divisible;
  };
  const std::vector<Case> cases{
      {10, 5, true}, {10, 3, false}, {-9, 3, true}, {0, 7, true}, {7, 0, false}, {0, 0, false},
      // 16777217 becomes 16777216 as a float.
      {16777217, 2, true}, {kIntMin, 2, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerExt::IsDivisibleBy(c.value, c.by), c.divisible) << c.value << " by " << c.by;
    EXPECT_EQ(IntegerExt::IsNotDivisibleBy(c.value, c.by), !c.divisible);
  }
  EXPECT_TRUE(IntegerExt::IsEven(0));
  EXPECT_TRUE(IntegerExt::IsEven(-4));
  EXPECT_TRUE(IntegerExt::IsOdd(-3));
  // Floats hold 24 significant bits, so 2^24 + 1 rounds to the even 2^24 and an odd number counts
  // as even.
  EXPECT_TRUE(IntegerExt::IsEven(16777217));
  EXPECT_FALSE(IntegerExt::IsOdd(16777217));
}

TEST(IntegerExt, SignTests) {
  EXPECT_TRUE(IntegerExt::IsPositive(1));
  EXPECT_FALSE(IntegerExt::IsPositive(0));
  EXPECT_TRUE(IntegerExt::IsPositiveOrZero(0));
  EXPECT_TRUE(IntegerExt::IsNegative(-1));
  EXPECT_FALSE(IntegerExt::IsNegative(0));
  EXPECT_TRUE(IntegerExt::IsNegativeOrZero(0));
  EXPECT_FALSE(IntegerExt::IsNegativeOrZero(1));
  EXPECT_TRUE(IntegerExt::IsZero(0));
  EXPECT_FALSE(IntegerExt::IsZero(-1));
}

TEST(IntegerExt, Clamps) {
  std::int32_t i = 12;
  // Clamp writes through its reference and also returns the new value, so both are checked.
  EXPECT_EQ(IntegerExt::Clamp(i, 0, 10), 10);
  EXPECT_EQ(i, 10);
  i = -3;
  EXPECT_EQ(IntegerExt::Clamp(i, 0, 10), 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(IntegerExt::ClampNoRef(5, 0, 10), 5);
  // With the bounds reversed, 5 is below the minimum of 8 and that answer is final; the maximum of
  // 2 plays no part.
  EXPECT_EQ(IntegerExt::ClampNoRef(5, 8, 2), 8);  // min is tested first

  i = -4;
  IntegerExt::Clamp0(i);
  EXPECT_EQ(i, 0);
  i = 4;
  IntegerExt::Clamp0(i);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(IntegerExt::Clamp0NoRef(-1), 0);
  EXPECT_EQ(IntegerExt::Clamp0NoRef(3), 3);

  // The second argument adds an upper bound, so values are kept within 0 to 5.
  i = 9;
  IntegerExt::Clamp0(i, 5);
  EXPECT_EQ(i, 5);
  i = -9;
  IntegerExt::Clamp0(i, 5);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(IntegerExt::Clamp0NoRef(3, 5), 3);
  EXPECT_EQ(IntegerExt::Clamp0NoRef(7, 5), 5);
}

TEST(IntegerExt, MapAsIndex) {
  struct Case {
    std::int32_t i, step, length, expected;
  };
  // The results match a division rounded down, then a remainder that keeps its sign: 11 / 2 gives
  // 5, and 5 % 4 is 1; -1 / 2 gives -1, not 0. Negative input can therefore yield a negative
  // result. A step or length of zero returns kIntMin.
  const std::vector<Case> cases{
      {7, 2, 3, 0},  {5, 1, 3, 2},  {6, 1, 3, 0},       {9, 2, 4, 0},       {11, 2, 4, 1},
      {-5, 1, 3, -2}, {-1, 2, 3, -1}, {5, 0, 3, kIntMin}, {5, 1, 0, kIntMin}, {0, 0, 3, kIntMin},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntegerExt::MapAsIndex(c.i, c.step, c.length), c.expected)
        << c.i << ", " << c.step << ", " << c.length;
}

TEST(IntegerExt, GetDigits) {
  using Digits = std::vector<std::int32_t>;
  EXPECT_EQ(IntegerExt::GetDigits(1203), (Digits{1, 2, 0, 3}));
  EXPECT_EQ(IntegerExt::GetDigits(7), Digits{7});
  EXPECT_EQ(IntegerExt::GetDigits(10), (Digits{1, 0}));
  EXPECT_EQ(IntegerExt::GetDigits(kIntMax), (Digits{2, 1, 4, 7, 4, 8, 3, 6, 4, 7}));
  // Zero and negative numbers have no digits here, so callers must expect an empty list.
  EXPECT_TRUE(IntegerExt::GetDigits(0).empty());
  EXPECT_TRUE(IntegerExt::GetDigits(-45).empty());
}

TEST(IntegerExt, FormatAsSizeMovesUpOncePastHalfTheNextUnit) {
  // A value changes unit only when it exceeds 512 of the current one: 512 stays in bytes, while
  // 513 / 1024 is about 0.501 and prints as 0.5KB. Negative sizes never exceed that limit, so
  // -5000 stays in bytes.
  const std::vector<std::pair<std::int64_t, std::string>> cases{
      {0, "0.0Bytes"},
      {512, "512.0Bytes"},
      {513, "0.5KB"},
      {1000, "1.0KB"},
      {1280, "1.3KB"},  // 1.25 exactly: half away from zero
      {1536, "1.5KB"},
      {5000, "4.9KB"},
      {524288, "512.0KB"},
      {524289, "0.5MB"},
      {1000000, "1.0MB"},  // 976.6KB is past half a megabyte
      {1048576, "1.0MB"},
      {1181116006, "1.1GB"},
      {1099511627776, "1.0TB"},
      {1125899906842624, "1.0PB"},
      {std::int64_t{1} << 60, "1,024.0PB"},  // no unit past PB
      {std::numeric_limits<std::int64_t>::max(), "8,192.0PB"},
      {-5000, "-5,000.0Bytes"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(IntegerExt::FormatAsSize(bytes), expected) << bytes;
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
