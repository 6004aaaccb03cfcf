#include "framework/core/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

TEST(FormatFixedPoint, RoundsTheExactValueHalfAwayFromZero) {
  struct Case {
    long double value;
    std::int32_t decimals;
    bool groups;
    std::string expected;
  };
  const std::vector<Case> cases{
      {2.5L, 0, false, "3"},
      {-2.5L, 0, false, "-3"},
      {3.5L, 0, false, "4"},
      {0.125L, 2, false, "0.13"},
      {1.005, 2, false, "1.00"},         // the double lies below 1.005
      {1.015, 2, false, "1.01"},         // and below 1.015
      {1.0000000000000002, 15, false, "1.000000000000000"},
      {0.1f, 8, false, "0.10000000"},
      {0.1f, 9, false, "0.100000001"},
      {999.95, 1, true, "1,000.0"},      // the double lies above 999.95
      {1234567.25L, 1, true, "1,234,567.3"},
      {1234567.25L, 1, false, "1234567.3"},
      {-1234.5L, 0, true, "-1,235"},
      {999.5L, 0, true, "1,000"},
      {123.L, 0, true, "123"},
      {0.L, 3, true, "0.000"},
      {-0.L, 1, false, "0.0"},
      {-0.04L, 1, false, "0.0"},
      {-0.05L, 1, false, "-0.1"},        // the long double lies just above 0.05 in magnitude
      {1e20L, 0, true, "100,000,000,000,000,000,000"},
      {std::numeric_limits<double>::denorm_min(), 2, false, "0.00"},
      {std::numeric_limits<double>::max(), 0, false,
       "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
       "632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
       "490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168"
       "738177180919299881250404026184124858368"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixedPoint(c.value, c.decimals, c.groups), c.expected);
}

TEST(FormatFixedPoint, NonNumbersAndBadDigitCounts) {
  EXPECT_EQ(FormatFixedPoint(std::numeric_limits<double>::quiet_NaN(), 2, false), "NaN");
  EXPECT_EQ(FormatFixedPoint(std::numeric_limits<double>::infinity(), 2, false), "Infinity");
  EXPECT_EQ(FormatFixedPoint(-std::numeric_limits<double>::infinity(), 2, true), "-Infinity");
  EXPECT_THROW(FormatFixedPoint(1.0, -1, false), ArgumentOutOfRangeError);
  EXPECT_THROW(FormatFixedPoint(1.0, 100, false), ArgumentOutOfRangeError);
  EXPECT_EQ(FormatFixedPoint(1.0, 99, false), "1." + std::string(99, '0'));
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
