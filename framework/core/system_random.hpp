#pragma once
// The standard library's pseudo-random generator: the operations the
// framework's random helpers draw from. Seeded generators give the same
// sequence on every run and platform.

#include <cstdint>

namespace Tarnwick::Core::Runtime {

class SystemRandom {
 public:
  // A time-dependent seed that differs between generators made in a row.
  SystemRandom();
  explicit SystemRandom(std::int32_t seed);
  virtual ~SystemRandom() = default;

  SystemRandom(const SystemRandom&) = default;
  SystemRandom& operator=(const SystemRandom&) = default;

  // In [0, 2147483647).
  virtual std::int32_t Next();
  // In [0, maxValue); 0 when maxValue is 0. A negative maxValue raises
  // ArgumentOutOfRangeError.
  virtual std::int32_t Next(std::int32_t maxValue);
  // In [minValue, maxValue); minValue when both are equal. minValue above
  // maxValue raises ArgumentOutOfRangeError.
  virtual std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
  // In [0, 1).
  virtual double NextDouble();

  // From now on, generators made without a seed draw their seeds from one
  // stream started at `seed` instead of the clock, so a run given a seed
  // repeats. Clear goes back to the clock.
  static void SeedUnseeded(std::uint64_t seed);
  static void ClearUnseededSeed();

 private:
  void Seed(std::uint64_t seed);
  std::uint64_t NextBits();
  // Uniform in [0, range) for 0 < range < 2^32, without modulo bias.
  std::uint32_t Below(std::uint64_t range);

  std::uint64_t state_[4];
};

}  // namespace Tarnwick::Core::Runtime
