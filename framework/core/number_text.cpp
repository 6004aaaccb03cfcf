/*
 * Turns a number into fixed-point text by working on decimal digits instead of scaling the value.
 * It first expands the magnitude exactly, then cuts the digit string, rounds it by hand, and
 * finally adds sign, separators and point. Nothing is rounded before the cut, so the digit after
 * it alone settles the direction.
 */
#include "framework/core/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime {

namespace {

constexpr char kDecimalMark = '.';
constexpr char kGroupSeparator = ',';

}  // namespace

std::string FormatFixedPoint(long double value, std::int32_t decimals, bool groupDigits) {
  if (decimals < 0 || decimals > 99)
    throw ArgumentOutOfRangeError("'decimals' must lie between 0 and 99.");
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);

  // Enough fractional digits that the expansion is exact (a binary fraction
  // always ends), and at least one past the cut so the rounding digit is known.
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int mantissaBits = std::numeric_limits<long double>::digits;
  // With the magnitude below 2^exponent, its lowest mantissa bit is worth at least 2^(exponent -
  // mantissaBits), and a fraction ending at bit n needs n decimal digits. For 2.5 the exponent is
  // 2, giving mantissaBits - 2 digits.
  const int exactDigits = magnitude == 0 ? 0 : std::max(0, mantissaBits - exponent);
  // At least 1 even for zero decimals, so the buffer always holds a point and a digit after it.
  const int precision = std::max(exactDigits, decimals + 1);
  const int integerDigits = std::max(1, exponent / 3 + 2);  // log10(2) < 1/3
  std::string buffer(static_cast<std::size_t>(integerDigits + precision + 2), '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, precision);
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));

  const std::size_t point = buffer.find('.');
  std::string digits = buffer.substr(0, point);  // integer part
  const std::size_t integerLength = digits.size();
  digits.append(buffer, point + 1, static_cast<std::size_t>(decimals));
  const char next = buffer[point + 1 + static_cast<std::size_t>(decimals)];

  std::size_t shownInteger = integerLength;
  // The carry runs left through nines. 9.96 at one decimal gives digits "99" and next '6'; both
  // turn to '0', a '1' goes in front, and the integer part grows to two digits: "10.0".
  if (next >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++shownInteger;
    } else {
      ++digits[i - 1];
    }
  }

  std::string text;
  text.reserve(digits.size() + digits.size() / 3 + 3);
  // Tested after rounding: -0.004 at two decimals leaves "000" and prints "0.00".
  if (negative && digits.find_first_not_of('0') != std::string::npos) text.push_back('-');
  for (std::size_t i = 0; i < shownInteger; ++i) {
    // Counts the digits still to come, so 1234567 gets separators before its second and fifth
    // digits.
    if (groupDigits && i > 0 && (shownInteger - i) % 3 == 0) text.push_back(kGroupSeparator);
    text.push_back(digits[i]);
  }
  if (decimals > 0) {
    text.push_back(kDecimalMark);
    text.append(digits, shownInteger, std::string::npos);
  }
  return text;
}

}  // namespace Tarnwick::Core::Runtime
