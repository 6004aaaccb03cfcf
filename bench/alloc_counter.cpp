/*
 * Counts requests for heap memory, in one total for the process and one for each thread, by
 * wrapping the C allocation functions. Nothing resets the totals, so a caller reads one before and
 * after the work and subtracts. Frees don't lower them: they count calls, not live blocks.
 */
#include "bench/alloc_counter.hpp"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

// glibc's own entry points: the functions below replace the public names for
// the whole program and forward to these.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<std::size_t> g_allocations{0};
// Initial-exec: reading it never allocates, also inside malloc.
__attribute__((tls_model("initial-exec"))) thread_local std::size_t t_allocations = 0;

inline void Count() {
  // Relaxed order is enough, as no other data is published through this counter.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
}
}  // namespace

std::size_t Bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::size_t Bench::ThreadAllocationCount() { return t_allocations; }

extern "C" {

void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}

// Each call counts as one, even when the block shrinks or stays in place.
void* realloc(void* p, std::size_t size) {
  Count();
  return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  // The alignment must be a power of two: 24 & 23 leaves 16 and is refused, uncounted, while 16 &
  // 15 is 0 and passes.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  Count();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"
