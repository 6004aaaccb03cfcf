// Bullet's heap: its blocks are kept for reuse in free lists by size class
// instead of going back to malloc. Bullet allocates as pairs of bodies start
// and stop touching (the compound algorithms and their pair caches, manifold
// arrays): with the blocks recycled, a steady fight allocates nothing once
// the lists hold the scene's high-water mark. Installed before main, before
// any Bullet object exists, and never changed, so every block is released
// by the allocator that made it. Left out under AddressSanitizer, whose own
// allocator checks Bullet's use of its memory.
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

struct FreeBlock {
  FreeBlock* next;
};
// Plain globals: blocks released during static destruction still find them.
FreeBlock* g_free[kClasses] = {};
std::mutex g_mutex;

int ClassOf(std::size_t total) {
  std::size_t capacity = kSmallest;
  for (int k = 0; k < kClasses; ++k, capacity <<= 1)
    if (total <= capacity) return k;
  return -1;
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
    }
  }
  if (!block) {
    block = static_cast<unsigned char*>(std::malloc(k >= 0 ? kSmallest << k : total));
    if (!block) return nullptr;
  }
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
