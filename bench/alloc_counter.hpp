#pragma once
#include <cstddef>

// Counts heap allocations at the C level (malloc, calloc, realloc, the aligned
// forms): operator new reaches them too, so C++ and C allocations are both
// counted. Linked into the benchmarks, and into the engine tests outside the
// sanitizer build (the sanitizers bring their own allocator).
namespace Bench {
// Every thread.
std::size_t AllocationCount();
// The calling thread only.
std::size_t ThreadAllocationCount();
}  // namespace Bench
