#pragma once
// The 64-bit finaliser shared by the engine's hashes: every input bit moves
// about half of the output bits.

#include <cstdint>

namespace Engine {

constexpr std::uint64_t HashMix64(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace Engine
