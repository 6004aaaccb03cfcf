/*
 * Tests random picks, shuffling, shifting and emptiness checks on collections. The random helpers
 * come in two forms, one taking a generator and one using a generator shared by the whole program.
 * A scripted generator feeds chosen draws and records the calls, which pins down the exact draw
 * sequence; seeded generators then show that the shared form takes the same steps.
 */
#include "framework/core/collection_ext.hpp"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "scripted_random.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

using Testing::ScriptedRandom;
using Strings = std::vector<std::string>;

TEST(CollectionExtGetRandom, ReturnsTheElementAtTheDrawnPosition) {
  const Strings list{"a", "b", "c", "d"};
  const std::list<std::string> linked(list.begin(), list.end());  // reached by walking
  const std::array<std::string, 4> array{"a", "b", "c", "d"};
  for (std::int32_t index = 0; index < 4; ++index) {
    ScriptedRandom random;
    // One draw for each of the three containers, all giving the same position.
    random.ints = {index, index, index};
    EXPECT_EQ(CollectionExt::GetRandom(list, random), list[static_cast<std::size_t>(index)]);
    EXPECT_EQ(CollectionExt::GetRandom(linked, random), list[static_cast<std::size_t>(index)]);
    EXPECT_EQ(CollectionExt::GetRandom(array, random), list[static_cast<std::size_t>(index)]);
    // The upper bound is exclusive, so four elements are drawn with `Next(0, 4)`. Each container
    // uses exactly one draw.
    EXPECT_EQ(random.calls, Strings(3, "Next(0, 4)"));
  }
}

TEST(CollectionExtGetRandom, EmptyCollectionGivesDefaultWithoutDrawing) {
  ScriptedRandom random;
  EXPECT_EQ(CollectionExt::GetRandom(Strings{}, random), "");
  EXPECT_EQ(CollectionExt::GetRandom(std::vector<int*>{}, random), nullptr);
  EXPECT_EQ(CollectionExt::GetRandom(std::vector<int>{}, random), 0);
  EXPECT_TRUE(random.calls.empty());

  // Reseeding gives the shared generator a known state. If the empty pick had drawn a number, its
  // next value would differ from that of a fresh generator with the same seed.
  CollectionExt::random() = SystemRandom(5);
  EXPECT_EQ(CollectionExt::GetRandom(std::vector<int>{}), 0);
  SystemRandom untouched(5);
  EXPECT_EQ(CollectionExt::random().Next(), untouched.Next());
}

TEST(CollectionExtGetRandom, SharedGeneratorOverloadDrawsFromTheSharedGenerator) {
  const std::vector<int> values{10, 20, 30, 40, 50, 60, 70};
  CollectionExt::random() = SystemRandom(77);
  SystemRandom expected(77);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(CollectionExt::GetRandom(values), values[static_cast<std::size_t>(expected.Next(0, 7))]);
}

TEST(CollectionExtShuffle, SwapsFromTheEndWithEachDraw) {
  // m = 4: k = 1, swap 1 and 3 -> a d c b; m = 3: k = 1, swap 1 and 2 -> a c d b;
  // m = 2: k = 0, swap 0 and 1 -> c a d b.
  Strings values{"a", "b", "c", "d"};
  // Each step draws k below m and swaps positions k and m - 1. Since k may equal m - 1, an element
  // can also stay where it is.
  ScriptedRandom random;
  random.ints = {1, 1, 0};
  CollectionExt::Shuffle(values, random);
  EXPECT_EQ(values, (Strings{"c", "a", "d", "b"}));
  EXPECT_EQ(random.calls, (Strings{"Next(4)", "Next(3)", "Next(2)"}));
}

TEST(CollectionExtShuffle, DrawsNothingBelowTwoElementsAndOnceForTwo) {
  ScriptedRandom random;
  Strings empty;
  Strings one{"a"};
  CollectionExt::Shuffle(empty, random);
  CollectionExt::Shuffle(one, random);
  EXPECT_TRUE(random.calls.empty());
  EXPECT_EQ(one, Strings{"a"});

  Strings two{"a", "b"};
  // With m = 2 a draw of 0 swaps the pair; a draw of 1 would leave it as it was.
  random.ints = {0};
  CollectionExt::Shuffle(two, random);
  EXPECT_EQ(random.calls, Strings{"Next(2)"});
  EXPECT_EQ(two, (Strings{"b", "a"}));
}

TEST(CollectionExtShuffle, EveryOrderIsEquallyLikely) {
  SystemRandom random(21);
  std::map<std::vector<int>, int> seen;
  // Three elements have 6 orders, so each is expected 24000 / 6 = 4000 times. The margin of 400 is
  // about seven standard deviations, and the fixed seed makes the counts repeatable.
  constexpr int kRounds = 24000;
  for (int i = 0; i < kRounds; ++i) {
    std::array<int, 3> values{1, 2, 3};
    CollectionExt::Shuffle(values, random);
    ++seen[std::vector<int>(values.begin(), values.end())];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, kRounds / 6 - 400);
    EXPECT_LT(count, kRounds / 6 + 400);
  }
}

TEST(CollectionExtShuffle, SharedGeneratorTakesTheSameSteps) {
  std::vector<int> shared(20), own(20);
  // Both vectors start as 0 to 19, so equal results mean equal draws and swaps.
  for (int i = 0; i < 20; ++i) shared[static_cast<std::size_t>(i)] = own[static_cast<std::size_t>(i)] = i;
  CollectionExt::random() = SystemRandom(3);
  SystemRandom random(3);
  CollectionExt::Shuffle(shared);
  CollectionExt::Shuffle(own, random);
  EXPECT_EQ(shared, own);
}

// One row of the shift table: direction, distance and the result for a, b, c, d.
struct ShiftCase {
  bool left;
  std::int32_t by;
  Strings expected;
};

TEST(CollectionExtShift, ListsAndArraysShiftAndFillWithDefaults) {
  // Freed places take the element type's default, here the empty string. A shift by the full
  // count, 4, is allowed and clears everything.
  const std::vector<ShiftCase> cases{
      {true, 0, {"a", "b", "c", "d"}},  {true, 1, {"b", "c", "d", ""}},
      {true, 3, {"d", "", "", ""}},     {true, 4, {"", "", "", ""}},
      {false, 0, {"a", "b", "c", "d"}}, {false, 1, {"", "a", "b", "c"}},
      {false, 2, {"", "", "a", "b"}},   {false, 4, {"", "", "", ""}},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE((c.left ? "left by " : "right by ") + std::to_string(c.by));
    Strings list{"a", "b", "c", "d"};
    // The vector forms return the same vector they were given, so calls can be chained.
    Strings& returned = c.left ? CollectionExt::ShiftLeft(list, c.by) : CollectionExt::ShiftRight(list, c.by);
    EXPECT_EQ(&returned, &list);
    EXPECT_EQ(list, c.expected);

    // Arrays go through the span overload, which must give the same result in place.
    std::array<std::string, 4> array{"a", "b", "c", "d"};
    if (c.left)
      CollectionExt::ShiftLeft(std::span<std::string>(array), c.by);
    else
      CollectionExt::ShiftRight(std::span<std::string>(array), c.by);
    EXPECT_EQ(Strings(array.begin(), array.end()), c.expected);
  }
}

TEST(CollectionExtShift, ShiftOutsideTheCountRaisesAndChangesNothing) {
  // The valid range for four elements is 0 to 4, so -1 and 5 are the nearest values outside it.
  // The unchanged list shows that the check comes before any element moves.
  for (std::int32_t by : {-1, 5}) {
    Strings list{"a", "b", "c", "d"};
    EXPECT_THROW(CollectionExt::ShiftLeft(list, by), ArgumentOutOfRangeError);
    EXPECT_THROW(CollectionExt::ShiftRight(list, by), ArgumentOutOfRangeError);
    EXPECT_THROW(CollectionExt::ShiftLeft(std::span<std::string>(list), by), ArgumentOutOfRangeError);
    EXPECT_THROW(CollectionExt::ShiftRight(std::span<std::string>(list), by), ArgumentOutOfRangeError);
    EXPECT_EQ(list, (Strings{"a", "b", "c", "d"}));
  }
}

TEST(CollectionExt, IsNullOrEmpty) {
  // The pointer form treats null like an empty collection; the reference form has only emptiness
  // to test.
  const std::vector<int>* absent = nullptr;
  const std::vector<int> empty;
  const std::vector<int> one{1};
  EXPECT_TRUE(CollectionExt::IsNullOrEmpty(absent));
  EXPECT_TRUE(CollectionExt::IsNullOrEmpty(&empty));
  EXPECT_TRUE(CollectionExt::IsNullOrEmpty(empty));
  EXPECT_FALSE(CollectionExt::IsNullOrEmpty(&one));
  EXPECT_FALSE(CollectionExt::IsNullOrEmpty(one));
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
