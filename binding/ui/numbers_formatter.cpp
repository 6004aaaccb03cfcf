#include "binding/ui/numbers_formatter.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/errors.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace {

constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Rounding to decimals as the platform's Math.Round does it: scaled, rounded
// to the nearest integer with ties to even, scaled back. Values of 1e16 and
// more have no decimals to round.
double RoundToDigits(double value, std::int32_t digits) {
  if (std::fabs(value) < 1e16) {
    const double power = kPowersOf10[digits];
    value = std::nearbyint(value * power) / power;
  }
  return value;
}

// Laid out from the shortest round-trip digits of the value's own type, so a
// float shows the digits a float holds, not those of its widened double.
template <typename T>
std::string GeneralText(T value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";  // -0 shows no sign

  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string digits;
  digits.reserve(17);
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  int exponent = 0;
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);  // after the sign
  if (text[e + 1] == '-') exponent = -exponent;
  const int scale = exponent + 1;  // digits before the decimal point
  const int maxDigits = std::max(static_cast<int>(digits.size()), precision);

  std::string out;
  if (value < 0) out.push_back('-');
  if (scale > maxDigits || scale < -3) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
  } else if (scale <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-scale), '0');
    out += digits;
  } else if (static_cast<std::size_t>(scale) >= digits.size()) {
    out += digits;
    out.append(static_cast<std::size_t>(scale) - digits.size(), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(scale));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(scale), std::string::npos);
  }
  return out;
}

}  // namespace

std::string NumbersFormatter::Format(double value, std::int32_t maxDigitsAfterPoint) const {
  return FormatDefault(value, maxDigitsAfterPoint);
}

std::string NumbersFormatter::FormatDefault(double value, std::int32_t maxDigitsAfterPoint) {
  if (maxDigitsAfterPoint < 0 || maxDigitsAfterPoint > 15)
    throw Engine::ArgumentOutOfRangeError("Rounding digits must be between 0 and 15, inclusive. (Parameter 'digits')");
  return General(RoundToDigits(value, maxDigitsAfterPoint));
}

std::string NumbersFormatter::General(double value) { return GeneralText(value, 15); }
std::string NumbersFormatter::General(float value) { return GeneralText(value, 7); }

}  // namespace Tarnwick::MVVM::Runtime
