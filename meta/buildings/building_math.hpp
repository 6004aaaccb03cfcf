#pragma once
// The number rules of the building screen: prices and amounts computed from
// floats round to the nearest integer with ties to even; amounts shown from
// accrued floats truncate toward zero. Both saturate at the 32-bit range (NaN
// gives 0), so a broken curve or a huge product cannot wrap a price around.

#include <cstdint>

namespace Game::Scripts::Runtime::Buildings {

std::int32_t RoundToEvenSaturated(float value);
std::int32_t TruncateSaturated(double value);

}  // namespace Game::Scripts::Runtime::Buildings
