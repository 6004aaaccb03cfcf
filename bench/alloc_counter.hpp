#pragma once
#include <cstddef>

// Counts calls to the global operator new, so benchmarks can report heap
// allocations per iteration.
namespace Bench {
std::size_t AllocationCount();
}
