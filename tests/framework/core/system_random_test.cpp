/*
 * Checks a seedable generator through its draws: Next with no bound, an upper bound or two bounds,
 * and NextDouble. Generators built from equal seeds or by copying are stepped side by side and
 * must agree draw by draw, so both sides need the same calls in the same order. Unseeded
 * generators take their start from static state that a run can set and clear. The remaining tests
 * cover half-open ranges, bad bounds and evenness.
 */
#include "framework/core/system_random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(SystemRandom, SameSeedGivesSameSequenceOfEveryOperation) {
  SystemRandom a(12345), b(12345), other(12346);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::int32_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    // One unequal draw in the hundred is enough, because neighbouring seeds may still agree by
    // chance on a single value.
    differs |= x != other.Next();
    EXPECT_EQ(a.Next(1000), b.Next(1000));
    EXPECT_EQ(a.Next(-50, 50), b.Next(-50, 50));
    EXPECT_EQ(a.NextDouble(), b.NextDouble());
  }
  EXPECT_TRUE(differs);
}

TEST(SystemRandom, CopyContinuesTheSameSequence) {
  SystemRandom a(9);
  a.Next();
  SystemRandom copy = a;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(77), copy.Next(77));
}

TEST(SystemRandom, DefaultSeededGeneratorsDiffer) {
  SystemRandom a, b;
  int same = 0;
  // Each match adds 1, so the test fails just when all eight pairs are equal.
  for (int i = 0; i < 8; ++i) same += a.Next() == b.Next();
  EXPECT_LT(same, 8);
}

// A seeded run makes its unseeded generators repeat, still apart from each
// other; clearing goes back to the clock.
TEST(SystemRandom, UnseededGeneratorsRepeatOnceARunGivesASeed) {
  // Builds new generators on each call, so they pick up the seed in force at that moment; a fills
  // the even slots and b the odd ones.
  auto draws = [] {
    SystemRandom a, b;
    std::array<std::int32_t, 8> out{};
    for (std::size_t i = 0; i < out.size(); i += 2) {
      out[i] = a.Next();
      out[i + 1] = b.Next();
    }
    return out;
  };
  SystemRandom::SeedUnseeded(7);
  const auto first = draws();
  // Seeding again restarts the row of unseeded generators; a and b differ under one seed, so later
  // ones could not be expected to repeat the first pair.
  SystemRandom::SeedUnseeded(7);
  const auto second = draws();
  SystemRandom::ClearUnseededSeed();
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]);
  const auto clocked = draws();
  EXPECT_NE(clocked, first);
}

TEST(SystemRandom, DrawsStayInTheirRanges) {
  SystemRandom r(1);
  for (int i = 0; i < 20000; ++i) {
    const std::int32_t n = r.Next();
    EXPECT_GE(n, 0);
    EXPECT_LT(n, kMax);
    const std::int32_t below = r.Next(7);
    EXPECT_GE(below, 0);
    EXPECT_LT(below, 7);
    const std::int32_t between = r.Next(-3, 2);
    EXPECT_GE(between, -3);
    EXPECT_LT(between, 2);
    // The span here is 2^32 - 1, too wide for an int32, so the mapping has to compute it in a
    // larger type.
    const std::int32_t wide = r.Next(kMin, kMax);
    EXPECT_LT(wide, kMax);
    const double d = r.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
}

TEST(SystemRandom, EmptyRangesGiveTheirLowerBound) {
  SystemRandom r(2);
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(5, 5), 5);
  EXPECT_EQ(r.Next(kMin, kMin), kMin);
  // Not an empty range: 0 is the one value below 1.
  EXPECT_EQ(r.Next(1), 0);
}

TEST(SystemRandom, InvalidBoundsRaiseOutOfRange) {
  SystemRandom r(3);
  EXPECT_THROW(r.Next(-1), ArgumentOutOfRangeError);
  EXPECT_THROW(r.Next(2, 1), ArgumentOutOfRangeError);
}

// A loose bound that a biased or off-by-one mapping clearly breaks.
TEST(SystemRandom, SmallRangesAreUniform) {
  SystemRandom r(4);
  // Each bucket expects 60000 / 6 = 10000 and may hold 9401 to 10599. The standard deviation is
  // about 91, so a fair mapping stays well inside.
  std::array<int, 6> counts{};
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(r.Next(6))];
  for (int count : counts) {
    EXPECT_GT(count, kDraws / 6 - 600);
    EXPECT_LT(count, kDraws / 6 + 600);
  }
  int upper = 0;
  for (int i = 0; i < kDraws; ++i) upper += r.NextDouble() >= 0.5;
  EXPECT_NEAR(upper, kDraws / 2, 800);
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
