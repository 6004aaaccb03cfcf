/*
 * Checks DynamicText, which cuts a template into literal and dynamic blocks and joins them again
 * as values arrive. Definitions name the wildcards and say whether each is a number, how many
 * digits it shows and whether it counts smoothly. SetBlockValue only stores a value and Update
 * turns it into output, whereas SetBlocksValues shows its values without a separate Update. A
 * formatter, shared and replaceable, writes the numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/ui/big_numbers_formatter.hpp"
#include "binding/ui/dynamic_text.hpp"
#include "engine/component.hpp"
#include "engine/errors.hpp"

using namespace Tarnwick::MVVM::Runtime;

namespace {

std::shared_ptr<const NumbersFormatter> Plain() { return std::make_shared<NumbersFormatter>(); }

// Sets only the smoothing time; the other settings keep their defaults.
LerpSettings Smooth(float seconds) {
  LerpSettings s;
  s.smoothTime = seconds;
  return s;
}

TEST(DynamicText, SplitsTheTemplateInPositionOrder) {
  // Each definition gives the wildcard, whether it is a number, its maximum digits and whether
  // changes are smoothed.
  const std::vector<TextBlockDefenition> defs = {{"{name}", false, 0, false}, {"{coins}", true, 0, false}};
  DynamicText text("Hi {name}, you have {coins} coins", defs, LerpSettings{}, Plain());
  // Two wildcards with text before, between and after them give five blocks, with literals at the
  // even indices.
  ASSERT_EQ(text.blocks().size(), 5u);
  EXPECT_EQ(text.blocks()[0]._value, "Hi ");
  EXPECT_TRUE(text.blocks()[1].IsDynamic);
  EXPECT_FALSE(text.blocks()[1].IsNumber);
  EXPECT_EQ(text.blocks()[2]._value, ", you have ");
  EXPECT_TRUE(text.blocks()[3].IsNumber);
  EXPECT_EQ(text.blocks()[4]._value, " coins");

  const std::vector<Engine::Value> values = {std::string("Ann"), std::int32_t(42)};
  text.SetBlocksValues(values);
  EXPECT_EQ(text.Output(), "Hi Ann, you have 42 coins");
}

TEST(DynamicText, TheKthWildcardByPositionTakesTheKthDefinition) {
  // Listed against the order of the template: the first wildcard by
  // position still takes the first definition (a number) and the first value.
  const std::vector<TextBlockDefenition> defs = {{"{b}", true, 1, false}, {"{a}", false, 0, false}};
  DynamicText text("{a}/{b}", defs, LerpSettings{}, Plain());
  // {a} stands first in the template, so it takes the number definition listed first, with one
  // digit, although that names {b}. 2.25 is a tie at one digit and rounds to the even 2.2.
  const std::vector<Engine::Value> values = {2.25, std::string("x")};
  text.SetBlocksValues(values);
  EXPECT_EQ(text.Output(), "2.2/x");
}

TEST(DynamicText, FaultyTemplatesAreRefusedWhenCreated) {
  try {
    const std::vector<TextBlockDefenition> defs = {{"{missing}", false, 0, false}};
    DynamicText text("nothing here", defs, LerpSettings{}, Plain());
    FAIL();
  } catch (const Engine::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "Wildcart {missing} not defined");
  }
  // The template below contains each of these wildcards, so the lookups succeed and the refusal
  // comes from the fault itself. For the overlap, b} is found inside {ab}.
  const std::vector<std::vector<TextBlockDefenition>> faulty = {
      {{"{x}", false, 0, false}, {"{x}", false, 0, false}},      // the same wildcard twice
      {{"{ab}", false, 0, false}, {"b}", false, 0, false}},      // overlapping
      {{"{n}", true, 16, false}},                                 // digits out of range
  };
  for (const auto& defs : faulty)
    EXPECT_THROW(DynamicText("{x} {ab} {n}", defs, LerpSettings{}, Plain()), Engine::ArgumentError) << defs[0].wildcart;
}

TEST(DynamicText, ACountMismatchChangesNoBlock) {
  const std::vector<TextBlockDefenition> defs = {{"{a}", false, 0, false}, {"{b}", false, 0, false}};
  DynamicText text("{a}-{b}", defs, LerpSettings{}, Plain());
  text.SetBlocksValues(std::vector<Engine::Value>{std::string("1"), std::string("2")});
  // One value too few and one too many. Both are refused before the first block is written, so a
  // caller never sees a half-updated text.
  for (const auto& values : {std::vector<Engine::Value>{std::string("x")},
                             std::vector<Engine::Value>{std::string("x"), std::string("y"), std::string("z")}}) {
    try {
      text.SetBlocksValues(values);
      FAIL();
    } catch (const Engine::InvalidOperationError& e) {
      EXPECT_EQ(std::string(e.what()),
                "DynamicText initialized with 2 dynamic blocks, but updated with " + std::to_string(values.size()));
    }
    // An explicit update, so that a block changed but not yet rendered would show up in the
    // output.
    text.Update();
    EXPECT_EQ(text.Output(), "1-2") << "no block was changed";
  }
}

TEST(DynamicText, NumbersCountAndRebuildOnlyWhenAShownDigitChanges) {
  const std::vector<TextBlockDefenition> defs = {{"{n}", true, 0, true}};
  DynamicText text("Score {n}", defs, Smooth(1.f), Plain());
  int rebuilds = 0;
  text.Changed.Add([&] { ++rebuilds; });
  // The false asks for a smoothed change, so the first update without elapsed time still shows 0.
  text.SetBlockValue(0, 10, false);
  text.Update();
  EXPECT_EQ(text.Output(), "Score 0") << "counting starts from the previous value";
  rebuilds = 0;
  std::vector<std::string> shown;
  // 100 steps of 0.05 make 5 seconds, well past the smoothing time of 1, so the count is sure to
  // have ended.
  for (int i = 0; i < 100; ++i) {
    text.Update(0.05f);
    if (shown.empty() || shown.back() != text.Output()) shown.push_back(text.Output());
  }
  EXPECT_EQ(text.Output(), "Score 10");
  EXPECT_GT(shown.size(), 3u) << "passes through intermediate values";
  // Going from 0 to 10 takes ten visible steps plus a final rebuild, 11 in all; the limit leaves
  // one to spare over 100 updates.
  EXPECT_LE(rebuilds, 12) << "one rebuild per shown step of 1 and one when the count ends, never every frame";
  rebuilds = 0;
  text.Update(0.05f);
  EXPECT_EQ(rebuilds, 0) << "a finished count rebuilds nothing";
}

TEST(DynamicText, ImmediateValuesAndUnsmoothedNumbersShowAtOnce) {
  const std::vector<TextBlockDefenition> defs = {{"{s}", true, 0, true}, {"{p}", true, 2, false}};
  DynamicText text("{s} {p}", defs, Smooth(1.f), Plain());
  // The true skips the counting even though this block is set to smooth. The second block shows at
  // once for the other reason: its definition turns smoothing off.
  text.SetBlockValue(0, 50, true);
  text.SetBlockValue(1, 1.005f, false);
  text.Update();
  // 1.005 rounds to 1.00 at two digits and is shown as 1, as the digits are a maximum and trailing
  // zeros are dropped.
  EXPECT_EQ(text.Output(), "50 1");
  text.SetBlockValue(1, std::string("3.14159"), false);
  text.Update();
  EXPECT_EQ(text.Output(), "50 3.14") << "number texts are parsed";
  EXPECT_THROW(text.SetBlockValue(1, std::string("many"), false), Engine::FormatError);
  // Blocks are addressed by dynamic index, 0 and 1 here, so 2 does not exist.
  EXPECT_THROW(text.SetBlockValue(2, 1, false), Engine::KeyNotFoundError);
}

TEST(DynamicText, NumbersShowTheDigitsOfTheirTextForm) {
  // A float counts as the number its shortest text reads, not as its binary
  // expansion (0.1f is 0.100000001490116...).
  const struct {
    Engine::Value value;
    std::int32_t digits;
    const char* shown;
  } cases[] = {
      {0.1f, 15, "0.1"},
      {0.3f, 15, "0.3"},
      {1.1f, 15, "1.1"},
      {-7.35f, 15, "-7.35"},
      {2.5f, 0, "2"},  // ties to even
      {16777216.f, 15, "16777216"},
      {1e-5f, 15, "1E-05"},
      {0.1, 15, "0.1"},
      {std::int64_t(9007199254740993), 0, "9007199254740992"},  // the nearest double, as its text parses
      {std::string("0.1"), 15, "0.1"},
      {char16_t(u'7'), 0, "7"},
  };
  // A new text for each case, so no value is left over from the one before.
  for (const auto& c : cases) {
    const std::vector<TextBlockDefenition> defs = {{"{n}", true, c.digits, false}};
    DynamicText text("{n}", defs, LerpSettings{}, Plain());
    text.SetBlockValue(0, c.value, false);
    text.Update();
    EXPECT_EQ(text.Output(), c.shown) << c.value.TypeName();
  }
  const std::vector<TextBlockDefenition> defs = {{"{n}", true, 0, false}};
  DynamicText text("{n}", defs, LerpSettings{}, Plain());
  // A character is judged by its text: 7 parsed as a number above, while A does not. A bool and an
  // empty value are refused too.
  for (const Engine::Value& notANumber : {Engine::Value(true), Engine::Value(char16_t(u'A')), Engine::Value()})
    EXPECT_THROW(text.SetBlockValue(0, notANumber, false), Engine::FormatError) << notANumber.TypeName();
}

TEST(DynamicText, LargeIntegersKeepTheirDigits) {
  const std::vector<TextBlockDefenition> defs = {{"{n}", true, 0, false}};
  DynamicText text("{n}", defs, LerpSettings{}, Plain());
  // Fifteen digits are below 2^53, so a double holds the value exactly; a float would lose the
  // lower digits.
  text.SetBlockValue(0, std::int64_t(123456789012345), false);
  text.Update();
  EXPECT_EQ(text.Output(), "123456789012345");
}

TEST(DynamicText, TheFormatterCanBeSwapped) {
  const std::vector<TextBlockDefenition> defs = {{"{n}", true, 0, false}};
  DynamicText text("{n} gold", defs, LerpSettings{}, Plain());
  text.SetBlockValue(0, 12345678, true);
  text.Update();
  EXPECT_EQ(text.Output(), "12345678 gold");
  // Swapping only marks the text for the next update. That update has to rebuild even though no
  // value changed: 12345678 is 12.345678 million, shown as 12.3M.
  text.SetFormatter(std::make_shared<BigNumbersFormatter>());
  EXPECT_EQ(text.Output(), "12345678 gold") << "no rebuild";
  text.Update();
  EXPECT_EQ(text.Output(), "12.3M gold");
}

class Rarity final : public Engine::Component, public IDynamicTextStringSelector {
 public:
  // Supplies the text for a component used as a value, in place of a text made from the object
  // itself.
  std::string GetTextApplicatorString() const override { return "Epic"; }
};

TEST(DynamicText, ValuesMayChooseTheirText) {
  const std::vector<TextBlockDefenition> defs = {{"{r}", false, 0, false}, {"{b}", false, 0, false}};
  DynamicText text("{r} {b}", defs, LerpSettings{}, Plain());
  Engine::SceneObject* o = Engine::SceneObject::Create("item");
  Rarity* rarity = o->AddComponent<Rarity>();
  // The component travels as a plain object reference, so the text has to discover the selector
  // interface on it. The bool beside it takes the ordinary route and reads True.
  const std::vector<Engine::Value> values = {Engine::ObjectRefValue{Engine::Ref<Engine::Object>(rarity), 0, {}}, true};
  text.SetBlocksValues(values);
  EXPECT_EQ(text.Output(), "Epic True");
}

}  // namespace
