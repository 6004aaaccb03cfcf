#include "framework/core/random_ext.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/type_builder.hpp"
#include "scripted_random.hpp"

namespace Tarnwick::Core::Runtime {
namespace Testing {

enum class Suit { Clubs = 3, Diamonds = 1, Hearts = 7 };
ENGINE_ENUM_TYPE(Suit)
ENGINE_REGISTER_ENUM(Suit, "Tarnwick.Core.Runtime.Testing.Suit", "Tarnwick.Core.Runtime.Tests",
                     {"Diamonds", 1}, {"Clubs", 3}, {"Hearts", 7})

enum class Unlisted { Only };
ENGINE_ENUM_TYPE(Unlisted)
ENGINE_REGISTER_ENUM(Unlisted, "Tarnwick.Core.Runtime.Testing.Unlisted", "Tarnwick.Core.Runtime.Tests")

}  // namespace Testing

namespace {

using Testing::Suit;
using Testing::Unlisted;

using Testing::ScriptedRandom;

TEST(RandomExt, NextBoolIsTrueInTheUpperHalfOfNext) {
  const std::vector<std::pair<std::int32_t, bool>> cases{
      {0, false}, {1073741823, false}, {1073741824, true}, {2147483646, true}};
  for (const auto& [drawn, expected] : cases) {
    ScriptedRandom random;
    random.ints = {drawn};
    EXPECT_EQ(RandomExt::NextBool(random), expected) << drawn;
    EXPECT_EQ(random.calls, std::vector<std::string>{"Next()"});
  }
}

TEST(RandomExt, NextFloatScalesTheDrawIntoTheRange) {
  struct Case {
    double drawn;
    float min, max, expected;
  };
  const std::vector<Case> cases{
      {0.0, 2.f, 6.f, 2.f}, {0.5, 2.f, 6.f, 4.f}, {0.25, -1.f, 1.f, -0.5f}, {0.75, 3.f, 3.f, 3.f},
  };
  for (const Case& c : cases) {
    ScriptedRandom random;
    random.doubles = {c.drawn};
    EXPECT_EQ(RandomExt::NextFloat(random, c.min, c.max), c.expected) << c.drawn;
  }
}

TEST(RandomExt, NextFloatOfSeededGeneratorStaysInRange) {
  SystemRandom random(8);
  for (int i = 0; i < 1000; ++i) {
    const float f = RandomExt::NextFloat(random, -2.f, 5.f);
    EXPECT_GE(f, -2.f);
    EXPECT_LE(f, 5.f);
  }
}

TEST(RandomExt, NextEnumPicksTheListedValueAtTheDrawnIndex) {
  const std::array<Suit, 3> listed{Suit::Diamonds, Suit::Clubs, Suit::Hearts};
  for (std::int32_t index = 0; index < 3; ++index) {
    ScriptedRandom random;
    random.ints = {index};
    EXPECT_EQ(RandomExt::NextEnum<Suit>(random), listed[static_cast<std::size_t>(index)]);
    EXPECT_EQ(random.calls, std::vector<std::string>{"Next(3)"});
  }
}

TEST(RandomExt, NextEnumWithoutListedValuesRaisesBeforeDrawing) {
  ScriptedRandom random;
  EXPECT_THROW(RandomExt::NextEnum<Unlisted>(random), ArgumentError);
  EXPECT_TRUE(random.calls.empty());
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
