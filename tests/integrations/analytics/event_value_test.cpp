// Event property values keep their kind and order; the compact JSON writer's
// exact text, escapes included; identifier values masked for log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "integrations/analytics/event_value.hpp"

using namespace VelmoraSDK::Module::Analytics;

namespace {

// Pins down how event properties are typed, ordered and written as text. A C++ value picks its
// kind when it is constructed, maps keep those values in insertion order, and ToJson turns a map
// into compact JSON. AppendJsonString covers the string escapes alone, and a map key shows that
// keys get the same treatment. The last test follows one event through MaskedForLog and then
// ToJson, and checks that the event it came from is unchanged.
TEST(EventValue, KeepsTheKindItWasMadeWith) {
  EXPECT_EQ(EventValue(1).kind(), EventValue::Kind::Int32);
  EXPECT_EQ(EventValue(std::int64_t{1}).kind(), EventValue::Kind::Int64);
  // An unsigned int goes to the 64-bit kind because its upper half, such as 4294967295, does not
  // fit in Int32. A short always fits, so it widens to Int32.
  EXPECT_EQ(EventValue(1u).kind(), EventValue::Kind::Int64);
  EXPECT_EQ(EventValue(short{1}).kind(), EventValue::Kind::Int32);
  EXPECT_EQ(EventValue(1.f).kind(), EventValue::Kind::Float);
  EXPECT_EQ(EventValue(1.0).kind(), EventValue::Kind::Double);
  EXPECT_EQ(EventValue('a').kind(), EventValue::Kind::Char);
  EXPECT_EQ(EventValue(true).kind(), EventValue::Kind::Bool);
  EXPECT_EQ(EventValue("text").kind(), EventValue::Kind::String) << "a literal is a text, not a bool";
  EXPECT_EQ(EventValue().kind(), EventValue::Kind::Null);
  // Equality compares the kind as well as the number: 1.5f and 1.5 are exactly the same number and
  // still differ.
  EXPECT_NE(EventValue(1), EventValue(std::int64_t{1}));
  EXPECT_NE(EventValue(1.5f), EventValue(1.5));
}

TEST(EventValue, MapsKeepInsertionOrderAndOneEntryPerKey) {
  // Traced: z=1, a=2; m is appended; z becomes 9 but stays first; TryAdd finds "a" and leaves its
  // 2. Removing "a" closes the gap without moving z or m.
  EventProperties m{{"z", 1}, {"a", 2}};
  m.Set("m", 3);
  m.Set("z", 9);  // replaced in place
  EXPECT_FALSE(m.TryAdd("a", 5));
  EXPECT_EQ(ToJson(m), R"({"z":9,"a":2,"m":3})");
  EXPECT_TRUE(m.Remove("a"));
  EXPECT_FALSE(m.Remove("a"));
  EXPECT_EQ(ToJson(m), R"({"z":9,"m":3})");
}

TEST(OndrixJson, WritesTheCompactForm) {
  struct Case {
    const char* what;
    EventProperties map;
    const char* json;
  };
  const EventList list{1, "x", EventValue(), EventList{}};
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
  // one. Likewise 0.1f must be formatted as a float: widened to double first, its shortest form
  // would be 0.10000000149011612. A whole double loses its point, so 2.0 is written as 2.
  const Case cases[] = {
      {"the example", {{"a", 1}, {"b", true}, {"c", 1.5f}, {"d", "x"}}, R"({"a":1,"b":true,"c":1.5,"d":"x"})"},
      {"empty", {}, "{}"},
      {"null and false", {{"n", nullptr}, {"f", false}}, R"({"n":null,"f":false})"},
      {"wide integers", {{"big", std::int64_t{9007199254740993}}, {"neg", -42}}, R"({"big":9007199254740993,"neg":-42})"},
      {"float and double shortest", {{"f", 0.1f}, {"d", 0.1}, {"whole", 2.0}}, R"({"f":0.1,"d":0.1,"whole":2})"},
      {"not finite is null",
       {{"nan", std::nan("")}, {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<double>::infinity()}},
       R"({"nan":null,"inf":null,"-inf":null})"},
      {"a character is a one-character string", {{"c", 'q'}, {"quote", '"'}}, R"({"c":"q","quote":"\""})"},
      {"nested", {{"l", list}, {"m", EventProperties{{"k", 'v'}}}}, R"({"l":[1,"x",null,[]],"m":{"k":"v"}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToJson(c.map), c.json) << c.what;
}

TEST(OndrixJson, EscapesPerUtf16Unit) {
  struct Case {
    const char* what;
    // A std::string with an explicit length, because a C string would end at the NUL that one case
    // carries inside.
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"quote, new line, e acute", "\"\n\xC3\xA9", R"("\"\n\u00e9")"},
      {"backslash and the short escapes", "\\\b\f\r\t", R"("\\\b\f\r\t")"},
      {"other controls and DEL", std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {"a NUL inside", std::string("a\0b", 3), R"("a\u0000b")"},
      {"printable range untouched", " ~/<>", R"(" ~/<>")"},
      {"three-byte code point", "\xE2\x82\xAC", R"("\u20ac")"},
      {"above U+FFFF: a surrogate pair", "\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {"a stray continuation byte", "a\x80z", R"("a\ufffdz")"},
      {"a cut sequence at the end", "\xE2\x82", R"("\ufffd\ufffd")"},
      {"an overlong form", "\xC0\xAF", R"("\ufffd\ufffd")"},
      {"an encoded surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
  };
  for (const auto& c : cases) {
    // AppendJsonString adds to what the string already holds, so each case starts with a fresh
    // one.
    std::string out;
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, c.json) << c.what;
  }
  EXPECT_EQ(ToJson(EventProperties{{"k\xC3\xA9y", 1}}), R"({"k\u00e9y":1})") << "keys are escaped the same way";
}

TEST(OndrixJson, IdentifiersAreMaskedOnlyInTheLogCopy) {
  const EventProperties event{{"appsflyer_device_id", "1234567890-abcdef"},
                              {"level", 3},
                              {"nested", EventProperties{{"tcf_string", "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA"}}},
                              {"app_instance_id", "f00dfeedcafe"}};
  // Masking must reach into nested maps, as with "tcf_string". The checks below look only for the
  // start of each identifier, so the form of the mask itself is left open.
  const EventProperties masked = MaskedForLog(event);
  const std::string json = ToJson(masked);
  EXPECT_EQ(json.find("1234567890"), std::string::npos) << json;
  EXPECT_EQ(json.find("CPXxRf"), std::string::npos) << json;
  EXPECT_EQ(json.find("f00dfeed"), std::string::npos) << json;
  EXPECT_NE(json.find("\"level\":3"), std::string::npos) << "other values stay";
  EXPECT_EQ(*event.Find("appsflyer_device_id")->As<std::string>(), "1234567890-abcdef") << "the event keeps its value";
}

}  // namespace
