/*
 * Pins the exact text of two number formatters with tables of value and expected string. The
 * big-number one shortens values from 10000 up with K, M and B, while the default format keeps
 * plain digits, rounds to a digit limit and turns to exponents for very large or very small
 * values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "binding/ui/big_numbers_formatter.hpp"
#include "engine/errors.hpp"

using Tarnwick::MVVM::Runtime::BigNumbersFormatter;
using Tarnwick::MVVM::Runtime::NumbersFormatter;

namespace {

// A suffix starts at ten times its unit: 9999999 is still 10,000K, and 2500000000 is 2,500M, while
// 1e10 becomes 10B. Negative values get no suffix. The digit argument of 0 does not limit suffixed
// values, as 15.3K shows.
TEST(BigNumbersFormatter, SuffixesAndSeparators) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {9999, "9999"},          {10000, "10K"},         {15300, "15.3K"},         {123456, "123K"},
      {9999999, "10,000K"},    {12345678, "12.3M"},    {2500000000, "2,500M"},   {12300000000, "12.3B"},
      {123456789012, "123B"},  {99999, "100K"},        {15250, "15.3K"},         {100000, "100K"},
      {1234567890123, "1,235B"}, {-20000, "-20000"},   {0, "0"},                 {1e10, "10B"},
  };
  const BigNumbersFormatter formatter;
  for (const auto& c : cases) EXPECT_EQ(formatter.Format(c.value, 0), c.text) << c.value;
  EXPECT_EQ(formatter.Format(9999.256, 2), "9999.26") << "below 10000 the digits after the point count";
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A result rounded to zero loses
// its sign, as -0.4 does. Exponents begin at 1E+15 and at 1E-05.
TEST(NumbersFormatter, RoundsHalvesToEvenAndDropsTrailingZeros) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {2.5, 0, "2"},       {3.5, 0, "4"},        {1234.5678, 2, "1234.57"}, {-2.5, 0, "-2"},
      {1.10, 2, "1.1"},    {100, 3, "100"},      {0.125, 2, "0.12"},        {-0.4, 0, "0"},
      {1e15, 0, "1E+15"},  {123456789012345, 0, "123456789012345"}, {0.00001, 5, "1E-05"},
      {0.0001, 4, "0.0001"}, {-1234567.891, 1, "-1234567.9"}, {1e20, 3, "1E+20"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumbersFormatter::FormatDefault(c.value, c.digits), c.text) << c.value;
  EXPECT_EQ(NumbersFormatter().Format(2.5, 0), "2") << "the plain formatter is the default format";
  EXPECT_EQ(NumbersFormatter::FormatDefault(std::numeric_limits<double>::quiet_NaN(), 0), "NaN");
  EXPECT_EQ(NumbersFormatter::FormatDefault(-std::numeric_limits<double>::infinity(), 0), "-Infinity");
}

TEST(NumbersFormatter, DigitsOutsideZeroToFifteenAreRefused) {
  EXPECT_NO_THROW(NumbersFormatter::FormatDefault(1.0, 15));
  EXPECT_THROW(NumbersFormatter::FormatDefault(1.0, 16), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(NumbersFormatter::FormatDefault(1.0, -1), Engine::ArgumentOutOfRangeError);
}

}  // namespace
