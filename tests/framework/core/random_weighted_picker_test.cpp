#include "framework/core/random_weighted_picker.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Tarnwick::Common::Runtime {
namespace {

using Core::Runtime::ArgumentError;
using Core::Runtime::ArgumentOutOfRangeError;
using Core::Runtime::InvalidOperationError;
using Core::Runtime::NotSupportedError;
using Core::Runtime::NullReferenceError;
using Core::Runtime::OverflowError;
using Core::Runtime::SystemRandom;

struct Prize : IRandomWeighted {
  Prize(std::string name_, std::int32_t weight_) : name(std::move(name_)), weight(weight_) {}
  std::int32_t RandomizeWeight() const override { return weight; }
  bool operator==(const Prize& other) const { return name == other.name; }

  std::string name;
  std::int32_t weight;
};

using PrizePtr = std::shared_ptr<Prize>;

PrizePtr MakePrize(std::string name, std::int32_t weight) {
  return std::make_shared<Prize>(std::move(name), weight);
}

std::vector<std::string> Names(const RandomWeightedPicker<PrizePtr>& picker) {
  std::vector<std::string> names;
  for (const PrizePtr& prize : picker) names.push_back(prize->name);
  return names;
}

TEST(RandomWeightedPicker, ItemIsChosenWhenTheDrawFallsInItsWeightSpan) {
  // Weights 1, 0, 3: draw 0 gives a, 1 to 3 give c, b never comes.
  const std::array<std::string, 4> byDraw{"a", "c", "c", "c"};
  std::array<int, 4> drawsSeen{};
  for (std::int32_t seed = 0; seed < 200; ++seed) {
    RandomWeightedPicker<PrizePtr> picker{MakePrize("a", 1), MakePrize("b", 0), MakePrize("c", 3)};
    picker.ResetRandomGenerator(seed);
    SystemRandom twin(seed);
    for (int pick = 0; pick < 3; ++pick) {
      const std::int32_t drawn = twin.Next(4);
      ++drawsSeen[static_cast<std::size_t>(drawn)];
      EXPECT_EQ(picker.PickAnItem()->name, byDraw[static_cast<std::size_t>(drawn)]);
    }
  }
  for (int seen : drawsSeen) EXPECT_GT(seen, 0);
}

TEST(RandomWeightedPicker, SingleItemIsAlwaysChosenAndStillAdvancesTheGenerator) {
  RandomWeightedPicker<PrizePtr> picker{MakePrize("only", 5)};
  picker.ResetRandomGenerator(11);
  SystemRandom twin(11);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(picker.PickAnItem()->name, "only");
    twin.Next(5);
  }
  // The next draw over weights 5 and 5 must be the twin's sixth.
  picker.Add(MakePrize("late", 5));
  const std::string expected = twin.Next(10) < 5 ? "only" : "late";
  EXPECT_EQ(picker.PickAnItem()->name, expected);
}

TEST(RandomWeightedPicker, SameSeedGivesSamePicks) {
  const std::vector<PrizePtr> prizes{MakePrize("a", 2), MakePrize("b", 7), MakePrize("c", 1)};
  RandomWeightedPicker<PrizePtr> first(prizes), second(prizes);
  first.ResetRandomGenerator(99);
  second.ResetRandomGenerator(99);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(first.PickAnItem(), second.PickAnItem());
}

TEST(RandomWeightedPicker, WeightsAreReadAtEveryPick) {
  PrizePtr a = MakePrize("a", 1), b = MakePrize("b", 0);
  RandomWeightedPicker<PrizePtr> picker{a, b};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(picker.PickAnItem(), a);
  a->weight = 0;
  b->weight = 4;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(picker.PickAnItem(), b);
}

TEST(RandomWeightedPicker, FailedPicksRaiseDefinedErrors) {
  RandomWeightedPicker<PrizePtr> empty;
  EXPECT_THROW(empty.PickAnItem(), InvalidOperationError);
  RandomWeightedPicker<PrizePtr> zeros{MakePrize("a", 0), MakePrize("b", 0)};
  EXPECT_THROW(zeros.PickAnItem(), InvalidOperationError);
  RandomWeightedPicker<PrizePtr> negative{MakePrize("a", 2), MakePrize("b", -3)};
  EXPECT_THROW(negative.PickAnItem(), ArgumentOutOfRangeError);
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  RandomWeightedPicker<PrizePtr> huge{MakePrize("a", kMax), MakePrize("b", 1)};
  EXPECT_THROW(huge.PickAnItem(), OverflowError);
  RandomWeightedPicker<PrizePtr> full{MakePrize("a", kMax)};
  EXPECT_EQ(full.PickAnItem()->name, "a");
  RandomWeightedPicker<PrizePtr> absent{MakePrize("a", 1), PrizePtr{}};
  EXPECT_THROW(absent.PickAnItem(), NullReferenceError);
}

TEST(RandomWeightedPicker, RemoveTakesOnlyTheFirstEqualItem) {
  PrizePtr a = MakePrize("a", 1), b = MakePrize("b", 1);
  RandomWeightedPicker<PrizePtr> picker{a, b, a};
  EXPECT_TRUE(picker.Remove(a));
  EXPECT_EQ(Names(picker), (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(picker.Remove(MakePrize("a", 1)));  // another object, equal name: pointers differ
  EXPECT_EQ(picker.Count(), 2);
  EXPECT_TRUE(picker.Contains(a));
  EXPECT_TRUE(picker.Remove(a));
  EXPECT_FALSE(picker.Contains(a));
  EXPECT_FALSE(picker.Remove(a));
  EXPECT_EQ(picker.Count(), 1);
  picker.Clear();
  EXPECT_EQ(picker.Count(), 0);
  EXPECT_FALSE(picker.IsReadOnly());
}

TEST(RandomWeightedPicker, ValueItemsUseTheirOwnEquality) {
  RandomWeightedPicker<Prize> picker{Prize("a", 1), Prize("b", 2)};
  EXPECT_TRUE(picker.Contains(Prize("a", 9)));
  EXPECT_TRUE(picker.Remove(Prize("a", 9)));
  EXPECT_EQ(picker.PickAnItem().name, "b");
}

TEST(RandomWeightedPicker, EnumerationKeepsTheItemsItTookAtItsFirstStep) {
  PrizePtr a = MakePrize("a", 1), b = MakePrize("b", 1), c = MakePrize("c", 1);
  RandomWeightedPicker<PrizePtr> picker{a, b};
  auto enumerator = picker.GetEnumerator();
  picker.Add(c);  // before the first step: seen
  ASSERT_TRUE(enumerator.MoveNext());
  EXPECT_EQ(enumerator.Current(), a);
  picker.Remove(b);
  picker.Clear();
  ASSERT_TRUE(enumerator.MoveNext());
  EXPECT_EQ(enumerator.Current(), b);
  ASSERT_TRUE(enumerator.MoveNext());
  EXPECT_EQ(enumerator.Current(), c);
  EXPECT_FALSE(enumerator.MoveNext());
  EXPECT_FALSE(enumerator.MoveNext());
  EXPECT_THROW(enumerator.Current(), InvalidOperationError);
  EXPECT_THROW(enumerator.Reset(), NotSupportedError);
  enumerator.Dispose();
  EXPECT_EQ(picker.Count(), 0);

  RandomWeightedPicker<PrizePtr> looped{a, b, c};
  std::vector<std::string> names;
  for (const PrizePtr& prize : looped) {
    names.push_back(prize->name);
    looped.Remove(prize);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(looped.Count(), 0);
}

TEST(RandomWeightedPicker, CopyToWritesFromTheIndexAndChecksTheSpace) {
  PrizePtr a = MakePrize("a", 1), b = MakePrize("b", 1);
  RandomWeightedPicker<PrizePtr> picker{a, b};
  std::array<PrizePtr, 4> target{};
  picker.CopyTo(target, 1);
  EXPECT_EQ(target, (std::array<PrizePtr, 4>{nullptr, a, b, nullptr}));
  EXPECT_THROW(picker.CopyTo(target, 3), ArgumentError);
  EXPECT_THROW(picker.CopyTo(target, -1), ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace Tarnwick::Common::Runtime
