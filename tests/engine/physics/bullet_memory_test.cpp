// Bullet's blocks come back for reuse, aligned as Bullet asks, small or large.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/bullet.hpp"

namespace {

TEST(BulletMemoryTest, BlocksAreAlignedUsableAndReused) {
  for (const std::size_t size : {1u, 48u, 1000u, 70'000u, 3'000'000u}) {
    void* p = btAlignedAlloc(size, 16);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
    std::memset(p, 0xAB, size);
    btAlignedFree(p);
  }
#if !defined(__SANITIZE_ADDRESS__)
  // A freed small block is the next one of its size.
  void* first = btAlignedAlloc(200, 16);
  btAlignedFree(first);
  void* second = btAlignedAlloc(200, 16);
  EXPECT_EQ(first, second);
  btAlignedFree(second);
#endif
  // Many live at once stay distinct.
  std::vector<void*> blocks;
  for (int i = 0; i < 256; ++i) blocks.push_back(btAlignedAlloc(64, 16));
  for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i), 64);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[63], static_cast<unsigned char>(i));
  for (void* b : blocks) btAlignedFree(b);
}

}  // namespace
