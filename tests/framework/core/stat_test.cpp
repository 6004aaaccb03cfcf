#include <gtest/gtest.h>

#include <vector>

#include "framework/core/stat.hpp"

using namespace Tarnwick::Common::Runtime;
using Type = StatModifier::Type;

namespace {

StatModifierPtr Mod(float value, Type type) { return std::make_shared<StatModifier>(value, type); }
StatModifierPtr Mod(float value, Type type, int order) { return std::make_shared<StatModifier>(value, type, order); }

TEST(Stat, FinalValueOfOrderedModifiers) {
  struct Case {
    const char* what;
    float base;
    std::vector<StatModifierPtr> mods;
    float expected;
  };
  const std::vector<Case> cases = {
      {"worked example", 10.f,
       {Mod(5.f, Type::Flat), Mod(0.1f, Type::PercentAdd), Mod(0.2f, Type::PercentAdd), Mod(0.5f, Type::PercentMult)},
       29.25f},
      {"default orders sort flat first", 10.f, {Mod(1.f, Type::PercentMult), Mod(10.f, Type::Flat)}, 40.f},
      {"percent-adds split by a multiply apply separately", 10.f,
       {Mod(0.1f, Type::PercentAdd, 200), Mod(0.5f, Type::PercentMult, 201), Mod(0.2f, Type::PercentAdd, 202)}, 19.8f},
      {"consecutive percent-adds combine", 10.f,
       {Mod(0.5f, Type::PercentMult), Mod(0.1f, Type::PercentAdd), Mod(0.2f, Type::PercentAdd)}, 19.5f},
      {"an unknown kind is ignored", 10.f, {Mod(5.f, static_cast<Type>(999)), Mod(1.f, Type::Flat)}, 11.f},
      {"rounded to 4 decimals", 1.f / 3.f, {}, 0.3333f},
      // Exact binary halves at the fifth decimal go to the even digit.
      {"tie down to even", 1.03125f, {}, 1.0312f},
      {"tie up to even", 1.09375f, {}, 1.0938f},
      {"negative tie", -1.03125f, {}, -1.0312f},
  };
  for (const Case& c : cases) {
    Stat stat(c.base, c.mods);
    EXPECT_EQ(stat.Value(), c.expected) << c.what;
  }
}

TEST(Stat, CachesUntilTheListOrTheBaseValueChanges) {
  Stat stat(10.f);
  std::vector<float> raised;
  stat.onValueChanged.Add([&](float v) { raised.push_back(v); });
  EXPECT_EQ(static_cast<float>(stat), 10.f);

  stat.baseValue = 20.f;
  EXPECT_EQ(stat.Value(), 20.f) << "a direct write is noticed";
  EXPECT_TRUE(raised.empty()) << "and raises nothing";

  const void* sword = &raised;
  const void* ring = &stat;
  auto flat = stat.AddModifier(std::make_shared<StatModifier>(5.f, Type::Flat, sword));
  stat.AddModifier(std::make_shared<StatModifier>(0.5f, Type::PercentMult, sword));
  auto other = stat.AddModifier(std::make_shared<StatModifier>(1.f, Type::Flat, ring));
  EXPECT_EQ(raised, (std::vector<float>{25.f, 37.5f, 39.f}));
  EXPECT_EQ(stat.StatModifiers().size(), 3u);

  raised.clear();
  EXPECT_FALSE(stat.RemoveModifier(std::make_shared<StatModifier>(5.f, Type::Flat, sword)))
      << "an equal but different modifier is not in the list";
  EXPECT_FALSE(stat.RemoveAllModifiersFromSource(nullptr)) << "no anonymous modifier";
  EXPECT_TRUE(raised.empty());

  EXPECT_TRUE(stat.RemoveAllModifiersFromSource(sword));
  EXPECT_EQ(raised, (std::vector<float>{21.f}));
  EXPECT_TRUE(stat.RemoveModifier(other));
  EXPECT_FALSE(stat.RemoveAllModifiers());
  EXPECT_EQ(raised, (std::vector<float>{21.f, 20.f}));
  stat.AddModifier(flat);
  EXPECT_TRUE(stat.RemoveAllModifiers());
  EXPECT_EQ(raised.back(), 20.f);
}

TEST(Stat, InitialModifiersApplyFromTheStart) {
  Stat stat(2.f, std::vector<StatModifierPtr>{Mod(3.f, Type::Flat)});
  EXPECT_EQ(stat.Value(), 5.f);
  EXPECT_EQ(stat.AddModifier(Mod(1.f, Type::PercentMult))->value, 1.f);
  EXPECT_EQ(stat.Value(), 10.f);
  EXPECT_EQ(Mod(1.f, Type::PercentAdd)->order, 200);
}

}  // namespace
