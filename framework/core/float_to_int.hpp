#pragma once
// Float to integer conversion with the player's rule: truncation towards zero,
// and the smallest 32-bit integer for NaN, infinities and values outside the
// 32-bit range (a plain cast would be undefined there).

#include <cstdint>
#include <limits>

namespace Tarnwick::Core::Runtime {

constexpr std::int32_t FloatToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace Tarnwick::Core::Runtime
