#pragma once
// Small decisions on 32-bit integers. Divisibility and index mapping are
// computed on 32-bit floats, as the engine's scripts did, so magnitudes beyond
// 16777216 are judged after rounding to float.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick::Core::Runtime {

class IntegerExt {
 public:
  IntegerExt() = delete;

  // The floating remainder is exactly 0; a `by` of 0 gives false.
  static bool IsDivisibleBy(std::int32_t value, std::int32_t by);
  static bool IsNotDivisibleBy(std::int32_t value, std::int32_t by);
  static bool IsEven(std::int32_t n);
  static bool IsOdd(std::int32_t n);

  static bool IsPositive(std::int32_t n);
  static bool IsPositiveOrZero(std::int32_t n);
  static bool IsNegative(std::int32_t n);
  static bool IsNegativeOrZero(std::int32_t n);
  static bool IsZero(std::int32_t n);

  // min is tested first.
  static std::int32_t Clamp(std::int32_t& i, std::int32_t min, std::int32_t max);
  static std::int32_t ClampNoRef(std::int32_t i, std::int32_t min, std::int32_t max);
  static void Clamp0(std::int32_t& i);
  static std::int32_t Clamp0NoRef(std::int32_t i);
  static void Clamp0(std::int32_t& i, std::int32_t max);
  static std::int32_t Clamp0NoRef(std::int32_t i, std::int32_t max);

  // floor((i / step) floating-remainder length): (7, 2, 3) gives 0. The
  // remainder keeps the sign of i. A step or length of 0 gives the smallest
  // 32-bit integer.
  static std::int32_t MapAsIndex(std::int32_t i, std::int32_t step, std::int32_t length);

  // Most significant first; empty for 0 and negative numbers.
  static std::vector<std::int32_t> GetDigits(std::int32_t number);

  // "512.0Bytes", "0.5KB", "1.5KB": the unit moves up once the value passes
  // half of the next one. Counts past the petabyte range stay in "PB".
  static std::string FormatAsSize(std::int64_t bytes);

 private:
  static constexpr std::array<std::string_view, 6> _suffixes{"Bytes", "KB", "MB", "GB", "TB", "PB"};
};

}  // namespace Tarnwick::Core::Runtime
