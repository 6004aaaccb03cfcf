#pragma once
// Small decisions on 32-bit floats. "Approximately equal" is always the rule
// of Approximately.

#include <cstdint>

namespace Tarnwick::Core::Runtime {

class SingleExt {
 public:
  SingleExt() = delete;

  // abs(b - a) < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float
  // the device represents: a denormal, or the smallest normal when it flushes
  // denormals to zero).
  static bool Approximately(float a, float b);
  static bool IsZero(float n);
  static bool IsPositive(float n);
  static bool IsNegative(float n);
  static bool IsPositiveOrZero(float n);
  static bool IsNegativeOrZero(float n);

  // The floating remainder (sign of value) is approximately 0.
  static bool IsDivisibleBy(float value, float by);
  static bool IsNotDivisibleBy(float value, float by);
  // 2.5 counts as odd.
  static bool IsEven(float n);
  static bool IsOdd(float n);

  // x to the power 1 / n for n >= 2; x itself for n < 2.
  static float Root(float x, std::int32_t n);

  static float Clamp(float& x, float min, float max);
  static float ClampNoRef(float x, float min, float max);
  static void Clamp01(float& x);

  // Exact halves go to the even neighbour. A step of 0 gives NaN or an
  // infinity, and the integer forms then give the smallest 32-bit integer.
  static float RoundByStep(float value, float step);
  static std::int32_t RoundByStepToInt(float value, float step);
  static float CeilByStep(float value, float step);
  static std::int32_t CeilByStepToInt(float value, float step);
};

}  // namespace Tarnwick::Core::Runtime
