// Typed parameter lists: the value reader, strict parsing against a
// signature, and the level, placement and repeat rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "integrations/game/integration_texts.hpp"
#include "integrations/game/typed_param_list.hpp"

using namespace Game::Scripts::Integrations;

namespace {

// Compares the held alternative first and the value second, so Int 3 and Float 3 are different.
// Floats are compared exactly, which suits the tables because the expected values are literals
// that a correct reader reproduces bit for bit. A type without a branch here would compare unequal
// even to itself, so a new alternative in ParamValue needs its own line.
bool Same(const ParamValue& a, const ParamValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* i = std::get_if<std::int32_t>(&a)) return *i == std::get<std::int32_t>(b);
  if (auto* f = std::get_if<float>(&a)) return *f == std::get<float>(b);
  if (auto* v = std::get_if<bool>(&a)) return *v == std::get<bool>(b);
  if (auto* s = std::get_if<std::string>(&a)) return *s == std::get<std::string>(b);
  return false;
}

struct ReaderCase {
  ParamType type;
  const char* text;
  // An empty expectation means that the reader must refuse the text.
  std::optional<ParamValue> expected;
};

TEST(ParamValueReader, ReadsEachTypeStrictly) {
  // Numbers and booleans are trimmed, while a String keeps its outer spaces. Hex is read as a
  // 32-bit pattern, so 0xFFFFFFFF becomes -1 and a ninth digit is refused, whereas decimals must
  // fit the signed range: 2147483647 passes and 2147483648 does not. A comma is refused both as a
  // decimal sign and as a thousands separator.
  const std::vector<ReaderCase> cases = {
      {ParamType::Int, " 42 ", std::int32_t{42}},
      {ParamType::Int, "-7", std::int32_t{-7}},
      {ParamType::Int, "+7", std::int32_t{7}},
      {ParamType::Int, "0x1F", std::int32_t{31}},
      {ParamType::Int, "#ff", std::int32_t{255}},
      {ParamType::Int, "&H10", std::int32_t{16}},
      {ParamType::Int, "0xFFFFFFFF", std::int32_t{-1}},
      {ParamType::Int, "0x100000000", std::nullopt},
      {ParamType::Int, "2147483647", std::int32_t{2147483647}},
      {ParamType::Int, "-2147483648", std::int32_t{-2147483647 - 1}},
      {ParamType::Int, "2147483648", std::nullopt},
      {ParamType::Int, "1.5", std::nullopt},
      {ParamType::Int, "1,000", std::nullopt},
      {ParamType::Int, "", std::nullopt},
      {ParamType::Float, " 2.5 ", 2.5f},
      {ParamType::Float, "-.5", -0.5f},
      {ParamType::Float, "1e3", 1000.f},
      {ParamType::Float, "30", 30.f},
      {ParamType::Float, "2,5", std::nullopt},
      {ParamType::Float, "1,000.5", std::nullopt},
      {ParamType::Float, "1e", std::nullopt},
      {ParamType::Float, "1e400", std::nullopt},
      {ParamType::Float, ".", std::nullopt},
      {ParamType::Bool, " TRUE ", true},
      {ParamType::Bool, "False", false},
      {ParamType::Bool, "1", std::nullopt},
      {ParamType::String, " any text ", std::string(" any text ")},
      {ParamType::Curve, "0,0;1,1", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<ParamValue> result;
    const bool ok = ParamValueReader::TryParse(c.type, c.text, result, false);
    EXPECT_EQ(ok, c.expected.has_value()) << TypeName(c.type) << " '" << c.text << "'";
    // Both optionals are dereferenced below, so both have to hold a value. When the flag disagrees
    // with the table, the check above has already reported it.
    if (ok && c.expected) {
      EXPECT_TRUE(Same(*result, *c.expected)) << TypeName(c.type) << " '" << c.text << "'";
    }
    // A refused text must leave the result empty, so a caller cannot pick up a half-read value.
    if (!ok) {
      EXPECT_FALSE(result.has_value());
    }
  }
}

TEST(ParamValueReader, LogsTheTextAndTypeOnlyWhenAsked) {
  Engine::LogCapture log;
  std::optional<ParamValue> result;
  // The last argument switches logging. The same bad text is read twice so that the flag is the
  // one difference between the silent call and the logged one.
  ParamValueReader::TryParse(ParamType::Int, "abc", result, false);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  ParamValueReader::TryParse(ParamType::Int, "abc", result, true);
  EXPECT_TRUE(log.Contains("\"abc\" as Int32", Engine::LogLevel::Error));
  EXPECT_EQ(ParamValueReader::SupportedTypesString(), "Int32,Boolean,Single,String,AnimationCurve");
}

// Each row: text for InterstitialParams or AdFeatureParams, and either the
// values read or the error text it must throw.
struct ParseCase {
  const char* text;
  // Picks the signature: true gives Int, Float, String, and false gives three Ints.
  bool interstitial;
  std::vector<ParamValue> values;
  const char* error;  // nullptr: parses
};

TEST(TypedParamList, ParseTable) {
  // Blank entries are dropped before positions are counted, so "3;;30;; ;x" still has three
  // values. An Int is accepted for a Float place, and a Float is rounded for an Int place with
  // halves going to the even number: 2.5 gives 2 and 3.5 gives 4. Other types are not converted,
  // so "7" is refused for a String because it reads as Int32. The fourth entry fails on its index
  // whatever its type, as "4" and "true" show.
  const std::vector<ParseCase> cases = {
      {"3;30;level_end|revive", true, {std::int32_t{3}, 30.f, std::string("level_end|revive")}, nullptr},
      {" 3 ; 1.5 ; * ", true, {std::int32_t{3}, 1.5f, std::string(" * ")}, nullptr},
      {"3;;30;; ;x", true, {std::int32_t{3}, 30.f, std::string("x")}, nullptr},
      {"2.5;3;0", false, {std::int32_t{2}, std::int32_t{3}, std::int32_t{0}}, nullptr},
      {"3.5;-1;2", false, {std::int32_t{4}, std::int32_t{-1}, std::int32_t{2}}, nullptr},
      {"1e1;0x2;#3", false, {std::int32_t{10}, std::int32_t{2}, std::int32_t{3}}, nullptr},
      {"", false, {}, "Parameter count mismatch: expected 3, found 0"},
      {" ; ;;", false, {}, "Parameter count mismatch: expected 3, found 0"},
      {"1;2", false, {}, "Parameter count mismatch: expected 3, found 2"},
      {"1;2;3;4", false, {}, "Parameter index out of range: 3"},
      {"1;2;3;true", false, {}, "Parameter index out of range: 3"},
      {"true;2;3", false, {}, "Parameter type mismatch: \"true\" for StartLevel at 0: expected Int32, found Boolean"},
      {"3;30;7", true, {}, "Parameter type mismatch: \"7\" for Placements at 2: expected String, found Int32"},
      {"3;abc;x", true, {}, "expected Single, found String"},
      {"5e9;1;1", false, {}, "does not fit Int32"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TypedParamList> list;
    if (c.interstitial) list = std::make_unique<InterstitialParams>();
    else list = std::make_unique<AdFeatureParams>();
    int raised = 0;
    // Subscribed before Parse, so that a notification raised by a parse that then fails would be
    // counted as well.
    list->Parsed().Add([&](TypedParamList&) { ++raised; });
    if (c.error) {
      // EXPECT_THROW would not give access to the message, which is what tells one refusal from
      // another here.
      try {
        list->Parse(c.text);
        ADD_FAILURE() << "parsed '" << c.text << "'";
      } catch (const ParamListError& e) {
        // A substring is enough, so a row may give just the telling part, such as "does not fit
        // Int32".
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << " -> " << e.what();
      }
      EXPECT_EQ(raised, 0) << c.text;
      // This list has never parsed well. One that has keeps reporting true after a later failure.
      EXPECT_FALSE(list->IsParsed()) << c.text;
      continue;
    }
    ASSERT_NO_THROW(list->Parse(c.text)) << c.text;
    EXPECT_EQ(raised, 1) << c.text;
    // Fatal on purpose: the loop below indexes the expected values by the list's own count.
    ASSERT_EQ(list->Count(), static_cast<int>(c.values.size())) << c.text;
    for (int i = 0; i < list->Count(); ++i) {
      // GetParam takes the type as a template argument, so the switch turns the type held by the
      // expected value into one.
      switch (TypeOf(c.values[static_cast<std::size_t>(i)])) {
        case ParamType::Int: EXPECT_EQ(list->GetParam<std::int32_t>(i), std::get<std::int32_t>(c.values[i])) << c.text; break;
        case ParamType::Float: EXPECT_EQ(list->GetParam<float>(i), std::get<float>(c.values[i])) << c.text; break;
        case ParamType::String: EXPECT_EQ(list->GetParam<std::string>(i), std::get<std::string>(c.values[i])) << c.text; break;
        // No row expects a Bool, so adding one to the table needs a case of its own.
        default: FAIL();
      }
    }
  }
}

TEST(TypedParamList, BoolEntriesTakeOnlyWordsAndEmptySignaturesTakeAnything) {
  LevelObjectAbParams ab;
  ab.Parse("2;3;TRUE");
  EXPECT_TRUE(ab.IsDisableSpecialGroup());
  // "1" reads as an Int, and unlike Int and Float the pair Int and Bool is not converted. The same
  // holds for "0".
  EXPECT_THROW(ab.Parse("2;3;1"), ParamListError);
  EXPECT_THROW(ab.Parse("2;3;0"), ParamListError);

  FreeParamList free;
  // With no signature to follow, each entry gets its type from its text. "1" becomes an Int
  // although it would also read as a Float, and a text that fits nothing narrower becomes a
  // String.
  free.Parse("1;2.5;false;word;0x10");
  EXPECT_EQ(free.Types(), (std::vector<ParamType>{ParamType::Int, ParamType::Float, ParamType::Bool, ParamType::String,
                                                   ParamType::Int}));
  // An empty text is a successful parse of zero values here, and it replaces the five read before.
  // The three-entry signatures refuse the same text.
  free.Parse("");
  EXPECT_EQ(free.Count(), 0);
  EXPECT_TRUE(free.IsParsed());
}

TEST(TypedParamList, AFailedParseKeepsTheLastGoodValues) {
  InterstitialParams params;
  EXPECT_THROW(params.MinInterLevel(), ParamListError);  // never parsed: out of range
  params.Parse("4;10;a");
  // The 9 would fit the first place, so still reading 4 afterwards shows that a failing parse does
  // not leave part of its values behind.
  EXPECT_THROW(params.Parse("9;x;y;z"), ParamListError);
  EXPECT_TRUE(params.IsParsed());
  EXPECT_EQ(params.MinInterLevel(), 4);
  EXPECT_EQ(params.InterCooldown(), 10.f);

  auto parsed = TypedParamList::Parse<LevelThemeParams>("3;forest");
  EXPECT_EQ(parsed->ChangeAfter(), 3);
  EXPECT_EQ(parsed->Group(), "forest");
  // The static form reports a bad text by throwing too, so its callers get a parsed list or an
  // exception.
  EXPECT_THROW(TypedParamList::Parse<LevelThemeParams>("3"), ParamListError);

  ParamInfo info;
  EXPECT_EQ(params.GetParam<std::int32_t>(0, info), 4);
  EXPECT_EQ(info.Name, "MinInterLevel");
  // The info still describes entry 0 from the call above. Reading None afterwards proves that a
  // failed lookup resets it and leaves no stale description.
  EXPECT_THROW(params.GetParam<std::int32_t>(5, info), ParamListError);
  EXPECT_EQ(info.Type, ParamType::None);
  // Index 0 exists, but it holds an Int, and asking for another type is an error as well.
  EXPECT_THROW(params.GetParam<bool>(0), ParamListError);

  InterstitialParams same;
  same.Parse("1;2;b");
  AdFeatureParams other;
  other.Parse("1;2;3");
  // The values differ, 4;10;a against 1;2;b, so the comparison looks at the signatures alone.
  EXPECT_TRUE(TypedParamList::CurrentSignatureMatches(params, same));
  EXPECT_FALSE(TypedParamList::CurrentSignatureMatches(params, other));
}

TEST(TypedParamList, SignatureMatching) {
  const SignatureDescriptor empty;
  ParamInfo info;
  bool wrong = true, out = true;
  // An empty signature accepts whatever type, index or length it is given, which is what lets the
  // free list take its five mixed entries.
  EXPECT_TRUE(empty.Match(ParamType::Bool, 7, info, wrong, out));
  EXPECT_TRUE(empty.MatchLength(12));
  const SignatureDescriptor one({ParamInfo{"A", "a", ParamType::Int}});
  // Match itself is strict about types: a Float is refused for an Int place, although Parse
  // accepts "2.5" there by rounding.
  EXPECT_FALSE(one.Match(ParamType::Float, 0, info, wrong, out));
  EXPECT_TRUE(wrong);
  // The flag began as true, so false here means that it was cleared and not just left alone.
  EXPECT_FALSE(out);
  EXPECT_FALSE(one.Match(ParamType::Int, 1, info, wrong, out));
  EXPECT_TRUE(out);
  // An index outside the signature, negative ones included, yields an entry of type None.
  EXPECT_EQ(one[-1].Type, ParamType::None);
  EXPECT_FALSE(one.MatchLength(0));
}

TEST(AdFeatureParams, AdFeatureActiveTable) {
  struct Row {
    const char* params;
    std::vector<int> active, inactive;
  };
  // The first number is the start level and the second the step. "5;3;0" is active at 5, 5 + 3 = 8
  // and 5 + 2 x 3 = 11. A negative step acts by its size, so -3 also reaches 8 and -1 takes every
  // level from 5 on, but levels before the start stay off. A start of -1 turns the feature off
  // altogether, even for level -1.
  const std::vector<Row> rows = {
      {"5;0;0", {5}, {4, 6, 10}},
      {"5;3;0", {5, 8, 11}, {4, 6, 7, 9}},
      {"5;-1;0", {5, 6, 7, 100}, {4, 0}},
      {"5;1;0", {5, 6, 50}, {4}},
      {"5;-3;0", {5, 8}, {6, 2}},
      {"-1;1;0", {}, {-1, 0, 5}},
      {"0;2;0", {0, 2, 4}, {1, 3}},
  };
  for (const auto& row : rows) {
    AdFeatureParams p;
    p.Parse(row.params);
    for (int level : row.active) EXPECT_TRUE(p.AdFeatureActive(level)) << row.params << " @" << level;
    for (int level : row.inactive) EXPECT_FALSE(p.AdFeatureActive(level)) << row.params << " @" << level;
    LevelObjectAbParams same;
    // Swaps the last entry for a Bool, so "5;3;0" becomes "5;3;false". The start and step stay the
    // same and must give the same active levels in the other list type.
    same.Parse(std::string(row.params).substr(0, std::string(row.params).rfind(';')) + ";false");
    for (int level : row.active) EXPECT_TRUE(same.ValidateByLevel(level)) << row.params << " @" << level;
  }
}

TEST(OfferRepeatParams, CheckValueTable) {
  struct Row {
    const char* params;
    std::vector<int> yes, no;
  };
  // The first number is the first hit, the second the gap to the next and the third the gap that
  // then repeats. "3;2;4" hits 3, 3 + 2 = 5, then 9, 13 and 17. A second number of -1 ends the row
  // after the first hit, a third of 0 or less ends it after the second, and a first of -1 matches
  // nothing.
  const std::vector<Row> rows = {
      {"3;2;4", {3, 5, 9, 13, 17}, {0, 1, 2, 4, 6, 7, 8, 10}},
      {"-1;2;4", {}, {-1, 0, 3, 5}},
      {"3;-1;4", {3}, {4, 5, 9}},
      {"3;2;0", {3, 5}, {6, 9}},
      {"3;2;-4", {3, 5}, {9}},
      {"0;0;1", {0, 1, 2, 3}, {-1}},
  };
  for (const auto& row : rows) {
    OfferRepeatParams p;
    p.Parse(row.params);
    for (int v : row.yes) EXPECT_TRUE(p.CheckValue(v)) << row.params << " @" << v;
    for (int v : row.no) EXPECT_FALSE(p.CheckValue(v)) << row.params << " @" << v;
  }
}

TEST(InterstitialParams, HasPlacementIsExactOrWildcard) {
  InterstitialParams p;
  // The doubled bar leaves an empty piece between the names, which must not make the empty
  // placement a match. Names are compared whole and with their case.
  p.Parse("1;1;level_end||revive");
  EXPECT_TRUE(p.HasPlacement("level_end"));
  EXPECT_TRUE(p.HasPlacement("revive"));
  EXPECT_FALSE(p.HasPlacement("Level_End"));
  EXPECT_FALSE(p.HasPlacement(""));
  EXPECT_FALSE(p.HasPlacement("level"));
  // The wildcard works as one piece among others, so "x" beside it does not narrow the match. This
  // parse also replaces the earlier names, which is why "Level_End" now passes.
  p.Parse(std::string("1;1;x|") + std::string(Texts::PlacementWildcard));
  EXPECT_TRUE(p.HasPlacement("anything"));
  EXPECT_TRUE(p.HasPlacement("Level_End"));
}

}  // namespace
