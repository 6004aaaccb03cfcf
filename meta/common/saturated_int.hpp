#pragma once
// Amounts of currency as 32-bit ints, saturated rather than wrapped or
// undefined: a float outside the range gives the nearest end, NaN gives 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Game::Scripts::Runtime {

// The float truncated toward zero.
inline std::int32_t SaturatedInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

inline std::int32_t SaturatedAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = a + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace Game::Scripts::Runtime
