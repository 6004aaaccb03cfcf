/*
 * Answers tolerant comparisons and does clamping and step rounding for 32-bit floats. The zero,
 * divisibility and parity tests all end in Approximately against 0, where only its absolute floor
 * can decide, so 1e-6 does not count as zero. The clamps share the by-reference Clamp, and the
 * integer roundings round once more before converting.
 */
#include "framework/core/single_ext.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/float_to_int.hpp"

namespace Tarnwick::Core::Runtime {

namespace {

// Read at each call: under flush-to-zero the denormal compares equal to 0.
float SmallestPositiveFloat() {
  // volatile forces the comparison to happen at run time, under the floating-point mode then in
  // force, instead of being folded to a constant.
  volatile float denormal = std::numeric_limits<float>::denorm_min();
  return denormal == 0.f ? std::numeric_limits<float>::min() : denormal;
}

}  // namespace

bool SingleExt::Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), SmallestPositiveFloat() * 8.f);
}

bool SingleExt::IsZero(float n) { return Approximately(n, 0.f); }
bool SingleExt::IsPositive(float n) { return n > 0.f; }
bool SingleExt::IsNegative(float n) { return n < 0.f; }
bool SingleExt::IsPositiveOrZero(float n) { return n > 0.f || IsZero(n); }
bool SingleExt::IsNegativeOrZero(float n) { return n < 0.f || IsZero(n); }

// A by of 0 makes fmod return NaN, which fails each comparison: the result is false, and
// IsNotDivisibleBy gives true.
bool SingleExt::IsDivisibleBy(float value, float by) { return IsZero(std::fmod(value, by)); }
bool SingleExt::IsNotDivisibleBy(float value, float by) { return !IsDivisibleBy(value, by); }
bool SingleExt::IsEven(float n) { return IsDivisibleBy(n, 2.f); }
bool SingleExt::IsOdd(float n) { return !IsEven(n); }

float SingleExt::Root(float x, std::int32_t n) {
  if (n < 2) return x;
  return std::pow(x, 1.f / static_cast<float>(n));
}

// Writes the result back into the caller's variable; ClampNoRef passes its own copy instead. NaN
// fails both comparisons and stays.
float SingleExt::Clamp(float& x, float min, float max) {
  if (x < min)
    x = min;
  else if (x > max)
    x = max;
  return x;
}

float SingleExt::ClampNoRef(float x, float min, float max) { return Clamp(x, min, max); }

void SingleExt::Clamp01(float& x) { Clamp(x, 0.f, 1.f); }

// nearbyint in the default rounding mode sends halves to even.
float SingleExt::RoundByStep(float value, float step) { return std::nearbyint(value / step) * step; }

std::int32_t SingleExt::RoundByStepToInt(float value, float step) {
  // Two roundings in a row: 2.6 with step 0.5 becomes 2.5, then 2, not 3.
  return FloatToInt32(std::nearbyint(RoundByStep(value, step)));
}

float SingleExt::CeilByStep(float value, float step) { return std::ceil(value / step) * step; }

std::int32_t SingleExt::CeilByStepToInt(float value, float step) {
  return FloatToInt32(std::ceil(CeilByStep(value, step)));
}

}  // namespace Tarnwick::Core::Runtime
