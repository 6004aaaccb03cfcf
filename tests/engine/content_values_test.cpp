/*
 * Checks how ReadJsonValue turns JSON into a Value for a given type, and how it words and locates
 * a refusal. Tests go through two helpers: Read returns the value, and Fault returns the error
 * text so that tables can compare it. FromValue then turns records back into C++ structs. The rest
 * covers values with no declared type, the optional read rules, path escaping and the nesting
 * limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content_values.hpp"
#include "engine/errors.hpp"
#include "engine/type_builder.hpp"

using namespace Engine;
using nlohmann::json;

namespace {

// The numbers are neither zero-based nor consecutive, so a list position cannot pass for a value:
// "Large" is second but must read as 9.
enum class Kind { Small = 1, Large = 9 };
ENGINE_ENUM_TYPE(Kind)
ENGINE_REGISTER_ENUM(Kind, "Tests.Values.Kind", "Tests", {"Small", 1}, {"Large", 9})

struct Pair {
  ENGINE_TYPE(Pair)
 public:
  int a = 0;
  float b = 0.f;
};
// The order of the Field calls is also the order of the list form, so [2, 1.5] gives a = 2 and b =
// 1.5. Swapping them would send 1.5 to the int field.
ENGINE_REGISTER(Pair, "Tests.Values.Pair", "Tests", .Field("a", &Pair::a).Field("b", &Pair::b))

// A record holding records of its own kind.
struct Tree {
  ENGINE_TYPE(Tree)
 public:
  // A vector may be declared while its element type is still incomplete, which is what lets Tree
  // contain itself by value.
  std::vector<Tree> c;
};
ENGINE_REGISTER(Tree, "Tests.Values.Tree", "Tests", .Field("c", &Tree::c))

const JsonPath kAt{"file.json", ""};

// The text must be valid JSON, since json::parse throws its own exception type, which Fault does
// not catch. Reading starts at an empty path, shown in messages as "/".
Value Read(const TypeInfo& type, const std::string& text, const JsonReadRules& rules = {}) {
  return ReadJsonValue(json::parse(text), type, kAt, rules);
}

// Returns "no error" when the read succeeds, so a wrongly accepted text shows up as a mismatch in
// the caller's check.
std::string Fault(const TypeInfo& type, const std::string& text, const JsonReadRules& rules = {}) {
  try {
    Read(type, text, rules);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ContentValues, EachTypeReadsItsFormAndRefusesTheRest) {
  struct Case {
    const TypeInfo& type;
    const char* text;
    Value expected;
  };
  const float fmax = std::numeric_limits<float>::max();
  // The integer rows sit exactly on the limits of their types. 3.4028235e38 is slightly above the
  // largest float when held as a double, so the range check has to allow for rounding to float.
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit in an int
  // literal.
  const std::vector<Case> cases = {
      {TypeOf<bool>(), "true", Value(true)},
      {TypeOf<std::int8_t>(), "-128", Value(std::int8_t{-128})},
      {TypeOf<std::uint8_t>(), "255", Value(std::uint8_t{255})},
      {TypeOf<std::int32_t>(), "-2147483648", Value(std::int32_t{-2147483647 - 1})},
      {TypeOf<std::uint32_t>(), "4294967295", Value(std::uint32_t{4294967295u})},
      {TypeOf<std::int64_t>(), "-9223372036854775808", Value(std::numeric_limits<std::int64_t>::min())},
      {TypeOf<std::uint64_t>(), "18446744073709551615", Value(std::numeric_limits<std::uint64_t>::max())},
      {TypeOf<char16_t>(), "233", Value(u'\u00e9')},
      {TypeOf<float>(), "0.1", Value(0.1f)},
      {TypeOf<float>(), "3.4028235e38", Value(fmax)},  // the largest Single as written in its shortest form
      {TypeOf<float>(), "-3.4028235e38", Value(-fmax)},
      {TypeOf<float>(), "\"-Infinity\"", Value(-std::numeric_limits<float>::infinity())},
      {TypeOf<double>(), "1e300", Value(1e300)},
      {TypeOf<double>(), "\"Infinity\"", Value(std::numeric_limits<double>::infinity())},
      {TypeOf<std::string>(), "null", Value(std::string())},
      {TypeOf<Kind>(), "\"Large\"", Value(EnumValue{&TypeOf<Kind>(), 9})},
      {TypeOf<Kind>(), "1", Value(EnumValue{&TypeOf<Kind>(), 1})},
      {TypeOf<std::vector<int>>(), "null", Value::Array(&TypeOf<int>())},
      {TypeOf<std::vector<int>>(), "[1, 2]", Value::Array(&TypeOf<int>(), {Value(1), Value(2)})},
  };
  for (const auto& c : cases) {
    const Value v = Read(c.type, c.text);
    EXPECT_EQ(v, c.expected) << c.type.fullName << " " << c.text << " read as " << v.TypeName();
  }
  // NaN never equals itself, so it cannot go in the table above, which compares with ==.
  EXPECT_TRUE(std::isnan(Read(TypeOf<float>(), "\"NaN\"").As<float>()));
  EXPECT_TRUE(std::isnan(Read(TypeOf<double>(), "\"NaN\"").As<double>()));

  // The keys are in the opposite order to the fields, which shows that the object form matches by
  // name.
  const Value record = Read(TypeOf<Pair>(), R"({"b": 1.5, "a": 2})");
  EXPECT_EQ(Read(TypeOf<Pair>(), "[2, 1.5]"), record) << "a record in field order";
  EXPECT_EQ(FromValue<Pair>(record).a, 2);
  EXPECT_FLOAT_EQ(FromValue<Pair>(record).b, 1.5f);

  struct Bad {
    const TypeInfo& type;
    const char* text;
    const char* fault;
  };
  // Many rows go one step past a limit, such as 128 for a signed byte, 65536 for a 16-bit
  // character and 2^63 for a signed 64-bit integer. A fraction is refused for an integer and not
  // cut to 1. Special float names must match in case, so "nan" fails where "NaN" is read. The
  // reference row fails because the default rules supply no function to read it.
  const std::vector<Bad> bad = {
      {TypeOf<bool>(), "1", "file.json: /: expected a boolean, found an integer"},
      {TypeOf<std::int8_t>(), "128", "out of range for System.SByte"},
      {TypeOf<std::uint32_t>(), "-1", "out of range for System.UInt32"},
      {TypeOf<std::int64_t>(), "9223372036854775808", "out of range for System.Int64"},
      {TypeOf<std::int32_t>(), "1.5", "expected an integer (System.Int32), found a number"},
      {TypeOf<char16_t>(), "65536", "out of range for System.Char"},
      {TypeOf<float>(), "3.5e38", "out of range for System.Single"},
      {TypeOf<float>(), "\"fast\"", "expected a number, found a string"},
      {TypeOf<float>(), "\"nan\"", "expected a number, found a string"},
      {TypeOf<std::string>(), "5", "expected a string, found an integer"},
      {TypeOf<Kind>(), "\"Medium\"", "\"Medium\" is not a value of Tests.Values.Kind"},
      {TypeOf<Kind>(), "18446744073709551615", "out of range for System.Int64"},
      {TypeOf<std::vector<int>>(), "[1, \"2\"]", "file.json: /1: expected an integer"},
      {TypeOf<Pair>(), R"({"a": 1, "c": 2})", "file.json: /c: unknown field of Tests.Values.Pair"},
      {TypeOf<Pair>(), "[1]", "expected 2 values for Tests.Values.Pair"},
      {TypeOf<Ref<Object>>(), R"({"ref": 1})", "a reference to Engine.Object cannot be read here"},
  };
  for (const auto& c : bad) {
    const std::string fault = Fault(c.type, c.text);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.type.fullName << " " << c.text << ": " << fault;
  }
}

TEST(ContentValues, ValuesOfNoDeclaredTypeTakeTheNarrowestFit) {
  struct Case {
    const char* text;
    Value expected;
  };
  // Integers try int32, then int64, then uint64: 2147483647 still fits the first, -2147483649 is
  // one below its range, and 2^63 is one above the int64 range. Fractions become double, not
  // float.
  const std::vector<Case> cases = {
      {"null", Value()},
      {"false", Value(false)},
      {"2147483647", Value(std::int32_t{2147483647})},
      {"-2147483649", Value(std::int64_t{-2147483649LL})},
      {"9223372036854775808", Value(std::uint64_t{9223372036854775808ULL})},
      {"0.5", Value(0.5)},
      {"\"x\"", Value("x")},
      {"[1, [true]]", Value::Array(nullptr, {Value(1), Value::Array(nullptr, {Value(true)})})},
  };
  for (const auto& c : cases) {
    const Value v = Read(TypeOf<Value>(), c.text);
    EXPECT_EQ(v, c.expected) << c.text << " read as " << v.TypeName();
  }
  const Value record = Read(TypeOf<Value>(), R"({"k": 1})");
  ASSERT_TRUE(record.IsRecord());
  // With no declared type there is no TypeInfo to attach, so the record's type is null and its
  // entries are found by name only.
  EXPECT_EQ(record.record().type, nullptr);
  EXPECT_EQ(*record.record().Find("k"), Value(1));
}

TEST(ContentValues, RulesSkipUnknownFieldsAndReadReferences) {
  JsonReadRules lenient;
  // Without this rule the key "gone" would be an unknown field fault; with it, the key and its
  // list are passed over.
  lenient.skipUnknownFields = true;
  EXPECT_EQ(FromValue<Pair>(Read(TypeOf<Pair>(), R"({"a": 3, "gone": [1]})", lenient)).a, 3);

  JsonReadRules refs;
  // The callback receives the type referred to, Object, and not Ref<Object>. Types are compared by
  // address, which relies on TypeOf returning the same TypeInfo on each call.
  refs.reference = [](const json& j, const TypeInfo& type, const JsonPath& at) {
    if (&type != &TypeOf<Object>()) at.Fail("wrong type");
    return Value(ObjectRefValue{{}, j.at("ref").get<std::int64_t>(), {}});
  };
  const Value ref = Read(TypeOf<std::vector<Ref<Object>>>(), R"([null, {"ref": 4}])", refs);
  // The reader handles null itself and gives a local id of 0. Had it called the function above,
  // j.at("ref") would have thrown on a null value.
  EXPECT_TRUE(ref.array().items[0].As<ObjectRefValue>().localId == 0);
  EXPECT_EQ(ref.array().items[1].As<ObjectRefValue>().localId, 4);
}

TEST(ContentValues, PathsNameTheFaultAndDeepNestingIsRefused) {
  // Keys are escaped as in a JSON pointer.
  const JsonPath at = JsonPath{"f.json", ""}.Child("a/b").Child("c~d").Child(std::size_t{2});
  try {
    at.Fail("bad");
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "f.json: /a~1b/c~0d/2: bad");
  }
  // Hostile nesting ends with an error rather than exhausting the stack.
  const std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
  std::string deepTree;
  // Each round nests one object and one list, so the text is 40000 JSON levels deep. The list text
  // exercises reading without a declared type, and this one exercises reading through a registered
  // type.
  for (int i = 0; i < 20000; ++i) deepTree += R"({"c": [)";
  for (int i = 0; i < 20000; ++i) deepTree += "]}";
  const std::pair<const TypeInfo*, const std::string*> cases[] = {{&TypeOf<Value>(), &deepArrays},
                                                                  {&TypeOf<Tree>(), &deepTree}};
  for (const auto& [type, text] : cases) {
    const std::string fault = Fault(*type, *text);
    // The path in the message can grow with the depth, so only the first 200 characters are
    // printed.
    EXPECT_NE(fault.find("levels deep"), std::string::npos) << type->fullName << ": " << fault.substr(0, 200);
  }
  // Within the limit a tree of its own kind reads whole.
  const Tree tree = FromValue<Tree>(Read(TypeOf<Tree>(), R"({"c": [{"c": [{}, {"c": []}]}]})"));
  // The root has one child, and that child has two: one leaves "c" out and the other gives an
  // empty list. Both forms are accepted as a leaf.
  ASSERT_EQ(tree.c.size(), 1u);
  EXPECT_EQ(tree.c[0].c.size(), 2u);
}

}  // namespace
