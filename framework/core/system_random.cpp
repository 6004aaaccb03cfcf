/*
 * Produces pseudo-random integers and doubles from a 256-bit state. Seed spreads one 64-bit number
 * over the four state words, NextBits advances them, and the integer methods scale the draws
 * through Below. Generators made without a seed ask DefaultSeed, which mixes device entropy, clock
 * and a counter, or follows a shared stream after SeedUnseeded. The seed sources are atomic but
 * the state is not, so threads sharing one generator must synchronise.
 */
#include "framework/core/system_random.hpp"

#include <atomic>
#include <chrono>
#include <random>

#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The stream for generators made without a seed, when a run gave one.
std::atomic<bool> fixedSeeds{false};
std::atomic<std::uint64_t> fixedStream{0};

std::uint64_t DefaultSeed() {
  if (fixedSeeds.load(std::memory_order_acquire)) {
    // The increment equals SplitMix64's own step, so the n-th generator gets the n-th output of
    // the stream. Runs repeat only if generators are created in the same order.
    std::uint64_t x = fixedStream.fetch_add(0x9E3779B97F4A7C15ull);
    return SplitMix64(x);
  }
  // The counter keeps generators created within one clock tick apart.
  static std::atomic<std::uint64_t> created{0};
  std::random_device device;
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ ticks ^
         (created.fetch_add(1) * 0xD1B54A32D192ED03ull);
}

}  // namespace

SystemRandom::SystemRandom() { Seed(DefaultSeed()); }

void SystemRandom::SeedUnseeded(std::uint64_t seed) {
  // The stream is stored before the release of the flag, so a thread that sees the flag set also
  // sees this seed.
  fixedStream.store(seed, std::memory_order_relaxed);
  fixedSeeds.store(true, std::memory_order_release);
}

void SystemRandom::ClearUnseededSeed() { fixedSeeds.store(false, std::memory_order_release); }

SystemRandom::SystemRandom(std::int32_t seed) {
  // Going through 32 unsigned bits avoids sign extension: -1 seeds with 4294967295.
  Seed(static_cast<std::uint32_t>(seed));
}

void SystemRandom::Seed(std::uint64_t seed) {
  // SplitMix64 advances seed by reference and maps different inputs to different outputs, so the
  // four words differ. The state can thus never be all zero, where xoshiro would stay stuck.
  for (auto& word : state_) word = SplitMix64(seed);
}

// xoshiro256**
std::uint64_t SystemRandom::NextBits() {
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

std::uint32_t SystemRandom::Below(std::uint64_t range) {
  // Lemire's multiply-and-reject on 32-bit draws.
  std::uint64_t product = (NextBits() >> 32) * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    // For range 6 the threshold is 2^32 mod 6 = 4: low parts 0 to 3 are redrawn, leaving 715827882
    // draws for each result. The threshold is below range, so the outer test usually spares the
    // division.
    const auto threshold = static_cast<std::uint32_t>((0x100000000ull - range) % range);
    while (low < threshold) {
      product = (NextBits() >> 32) * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

std::int32_t SystemRandom::Next() { return static_cast<std::int32_t>(Below(2147483647u)); }

std::int32_t SystemRandom::Next(std::int32_t maxValue) {
  if (maxValue < 0) throw ArgumentOutOfRangeError("'maxValue' must be greater than or equal to zero.");
  if (maxValue == 0) return 0;
  return static_cast<std::int32_t>(Below(static_cast<std::uint64_t>(maxValue)));
}

std::int32_t SystemRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
  if (minValue > maxValue)
    throw ArgumentOutOfRangeError("'minValue' cannot be greater than maxValue.");
  // Widened first because the full span, 2147483647 - (-2147483648) = 4294967295, overflows 32
  // bits yet still fits Below.
  const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
  if (range == 0) return minValue;
  return static_cast<std::int32_t>(minValue + static_cast<std::int64_t>(Below(range)));
}

double SystemRandom::NextDouble() {
  // Keeps 53 bits, as many as a double holds exactly; the largest result is 1 - 2^-53.
  return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

}  // namespace Tarnwick::Core::Runtime
