/*
 * Issues process-wide unique event token ids, counting from 1 because id 0 means no token.
 */
#include "engine/event.hpp"

namespace Engine::detail {

std::uint64_t NextEventTokenId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Engine::detail
