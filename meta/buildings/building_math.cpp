#include "meta/buildings/building_math.hpp"

#include <cmath>
#include <limits>

namespace Game::Scripts::Runtime::Buildings {

namespace {
std::int32_t Saturate(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (whole <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(whole);
}
}  // namespace

// std::nearbyint rounds by the current mode, which is ties to even unless
// someone changed it; rounding is spelt out so that it cannot drift.
std::int32_t RoundToEvenSaturated(float value) {
  if (!std::isfinite(value)) return Saturate(std::isnan(value) ? value : static_cast<double>(value));
  const double v = value;
  double whole = std::floor(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return Saturate(whole);
}

std::int32_t TruncateSaturated(double value) { return Saturate(std::trunc(value)); }

}  // namespace Game::Scripts::Runtime::Buildings
