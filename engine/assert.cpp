/*
 * Reports a broken invariant on stderr and ends the process; stderr is flushed first because abort
 * need not flush streams.
 */
#include "engine/assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace Engine::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: engine assertion failed: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Engine::detail
