#pragma once
// Adding to a saved balance (currency, keys): a saved value may be anything,
// so the sum is taken wide and held to the 32-bit range.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Game::Scripts::Runtime::Economy {

inline std::int32_t AddToBalance(std::int32_t balance, std::int32_t amount) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{balance} + amount,
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Game::Scripts::Runtime::Economy
