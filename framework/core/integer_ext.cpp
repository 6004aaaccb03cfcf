/*
 * Answers small questions on integers: divisibility, sign, clamping, index mapping, digits and a
 * readable byte size. No state is kept; the parity tests rest on IsDivisibleBy and the two-sided
 * clamps on Clamp. Only the overloads that take a reference change the caller's variable.
 */
#include "framework/core/integer_ext.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/float_to_int.hpp"
#include "framework/core/number_text.hpp"

namespace Tarnwick::Core::Runtime {

bool IntegerExt::IsDivisibleBy(std::int32_t value, std::int32_t by) {
  // fmod by 0 gives NaN, which equals nothing, so IsNotDivisibleBy is true there. For -4 and 2 it
  // gives -0, which still equals 0.
  return std::fmod(static_cast<float>(value), static_cast<float>(by)) == 0.f;
}

bool IntegerExt::IsNotDivisibleBy(std::int32_t value, std::int32_t by) { return !IsDivisibleBy(value, by); }
bool IntegerExt::IsEven(std::int32_t n) { return IsDivisibleBy(n, 2); }
bool IntegerExt::IsOdd(std::int32_t n) { return !IsEven(n); }

bool IntegerExt::IsPositive(std::int32_t n) { return n > 0; }
bool IntegerExt::IsPositiveOrZero(std::int32_t n) { return n >= 0; }
bool IntegerExt::IsNegative(std::int32_t n) { return n < 0; }
bool IntegerExt::IsNegativeOrZero(std::int32_t n) { return n <= 0; }
bool IntegerExt::IsZero(std::int32_t n) { return n == 0; }

std::int32_t IntegerExt::Clamp(std::int32_t& i, std::int32_t min, std::int32_t max) {
  if (i < min)
    i = min;
  else if (i > max)
    i = max;
  return i;
}

std::int32_t IntegerExt::ClampNoRef(std::int32_t i, std::int32_t min, std::int32_t max) {
  // Clamp changes the by-value copy here, not the caller's variable.
  return Clamp(i, min, max);
}

void IntegerExt::Clamp0(std::int32_t& i) { i = std::max(i, 0); }
std::int32_t IntegerExt::Clamp0NoRef(std::int32_t i) { return std::max(i, 0); }
void IntegerExt::Clamp0(std::int32_t& i, std::int32_t max) { Clamp(i, 0, max); }
std::int32_t IntegerExt::Clamp0NoRef(std::int32_t i, std::int32_t max) { return Clamp(i, 0, max); }

std::int32_t IntegerExt::MapAsIndex(std::int32_t i, std::int32_t step, std::int32_t length) {
  const float scaled = static_cast<float>(i) / static_cast<float>(step);
  // A negative i gives a negative result: (-1, 2, 3) scales to -0.5, which floors to -1.
  return FloatToInt32(std::floor(std::fmod(scaled, static_cast<float>(length))));
}

std::vector<std::int32_t> IntegerExt::GetDigits(std::int32_t number) {
  std::vector<std::int32_t> digits;
  // 305 is collected as 5, 0, 3 and then reversed.
  for (; number > 0; number /= 10) digits.push_back(number % 10);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string IntegerExt::FormatAsSize(std::int64_t bytes) {
  // Division by 1024 is exact in long double, which holds any 64-bit count.
  long double value = static_cast<long double>(bytes);
  std::size_t unit = 0;
  // In the default rounding mode a half goes to even: 512 / 1024 rounds to 0 and stays in Bytes,
  // while 513 moves up to KB. Negative counts stay in Bytes.
  while (unit + 1 < _suffixes.size() && std::nearbyint(value / 1024) >= 1) {
    value /= 1024;
    ++unit;
  }
  std::string text = FormatFixedPoint(value, 1, true);
  text += _suffixes[unit];
  return text;
}

}  // namespace Tarnwick::Core::Runtime
