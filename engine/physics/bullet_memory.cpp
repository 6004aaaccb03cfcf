// Bullet's heap: its blocks are kept for reuse in free lists by size class
// instead of going back to malloc. Bullet allocates as pairs of bodies start
// and stop touching (the compound algorithms and their pair caches, manifold
// arrays): with the blocks recycled, a steady fight allocates nothing once
// the lists hold the scene's high-water mark. A class that runs dry grows by
// a slab as large as all it made so far, so its capacity doubles: a fight's
// touching pairs wander above the high-water mark of its first seconds now
// and then, and those later peaks find blocks already made instead of each
// reaching malloc. Installed before main, before
// any Bullet object exists, and never changed, so every block is released
// by the allocator that made it. Left out under AddressSanitizer, whose own
// allocator checks Bullet's use of its memory.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/physics/bullet.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BULLET_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BULLET_POOL 0
#endif
#endif
#ifndef ENGINE_BULLET_POOL
#define ENGINE_BULLET_POOL 1
#endif

#if ENGINE_BULLET_POOL
namespace Engine::detail {
namespace {

// Each block starts with its class; Bullet aligns inside what it gets.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;
constexpr int kClasses = 14;  // 32 B to 256 KiB; larger blocks go straight to malloc

constexpr std::size_t kSlabBytes = std::size_t{1} << 20;  // a slab's most, unless one block is larger
constexpr std::size_t kSlabLeast = 8;                      // blocks in a class's first slab (within kSlabBytes)

struct FreeBlock {
  FreeBlock* next;
};
// Plain globals: blocks released during static destruction still find them.
FreeBlock* g_free[kClasses] = {};
std::size_t g_made[kClasses] = {};  // blocks made per class, for the next slab's size
std::mutex g_mutex;

int ClassOf(std::size_t total) {
  std::size_t capacity = kSmallest;
  for (int k = 0; k < kClasses; ++k, capacity <<= 1)
    if (total <= capacity) return k;
  return -1;
}

// One block of class k handed out, the rest of a new slab on the free list.
// Slabs are never returned: the blocks live as long as the program, as the
// recycled blocks always did. Called with the lock held.
unsigned char* GrowClass(int k) {
  const std::size_t block = kSmallest << k;
  const std::size_t most = std::max<std::size_t>(1, kSlabBytes / block);
  std::size_t count = std::min(std::max(g_made[k], kSlabLeast), most);
  auto* slab = static_cast<unsigned char*>(std::malloc(count * block));
  if (!slab && count > 1) {
    count = 1;
    slab = static_cast<unsigned char*>(std::malloc(block));
  }
  if (!slab) return nullptr;
  g_made[k] += count;
  for (std::size_t i = count; i-- > 1;) {
    auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
    b->next = g_free[k];
    g_free[k] = b;
  }
  return slab;
}

void* Allocate(std::size_t size) {
  const std::size_t total = size + kHeader;
  const int k = ClassOf(total);
  unsigned char* block = nullptr;
  if (k >= 0) {
    const std::lock_guard lock(g_mutex);
    if (FreeBlock* b = g_free[k]) {
      g_free[k] = b->next;
      block = reinterpret_cast<unsigned char*>(b);
    } else {
      block = GrowClass(k);
    }
  } else {
    block = static_cast<unsigned char*>(std::malloc(total));
  }
  if (!block) return nullptr;
  std::memcpy(block, &k, sizeof k);
  return block + kHeader;
}

void Release(void* p) {
  if (!p) return;
  unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
  int k = 0;
  std::memcpy(&k, block, sizeof k);
  if (k < 0) {
    std::free(block);
    return;
  }
  const std::lock_guard lock(g_mutex);
  auto* b = reinterpret_cast<FreeBlock*>(block);
  b->next = g_free[k];
  g_free[k] = b;
}

[[maybe_unused]] const bool g_installed = (btAlignedAllocSetCustom(&Allocate, &Release), true);

}  // namespace
}  // namespace Engine::detail
#endif
