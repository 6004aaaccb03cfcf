// Writer and reader against each other and against hand-made byte streams.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/nrbf/engine_type_names.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "tests/engine/nrbf/nrbf_test_support.hpp"

namespace {

using namespace Engine::Nrbf;
using NrbfTest::Bytes;
using NrbfTest::Canonical;

// EntryType() and Entries() both take their names from this pair, so an array's item class and the
// records inside it agree on name and library.
const std::string kSaving(NrbfTest::kSavingLibrary);
const std::string kEntry(NrbfTest::kEntryTypeName);

// The type is built on the first call and the same pointer is returned afterwards. Member order
// matters: index 0 is the key and index 1 the value, which is why the tests below reach an entry's
// value through values[1].
ClassTypePtr EntryType() {
  static const ClassTypePtr type =
      MakeClassType(kEntry, kSaving, {{"key", TypeSpec::String()}, {"value", TypeSpec::Object()}});
  return type;
}

// The two values follow the member order of EntryType(). A null value stays a null pointer in the
// object member.
NodePtr Entry(std::string key, NodePtr value) { return MakeClass(EntryType(), {MakeString(std::move(key)), std::move(value)}); }
NodePtr Entries(std::vector<NodePtr> items) { return MakeClassArray(kEntry, kSaving, std::move(items)); }
// The C++ type of the argument picks the primitive type, so callers spell out std::int32_t{3};
// P(1.f) gives a Single, which the writer refuses in an Int32 member.
NodePtr P(PrimitiveValue value) { return MakePrimitive(std::move(value)); }

std::vector<NodePtr> Nulls(std::size_t count) { return std::vector<NodePtr>(count); }

// Writes, reads back, and checks the text and that writing again gives the same bytes.
void ExpectRoundTrip(const NodePtr& root) {
  // Nodes are compared as text and as bytes instead of value by value, because a NaN never equals
  // itself. The second Write also shows that reading lost nothing the stream records, such as the
  // sign of -0.0 or the payload bits of a NaN.
  const std::vector<std::uint8_t> bytes = Write(root);
  const Document read = Read(bytes);
  EXPECT_EQ(Canonical(read.Root()), Canonical(root));
  EXPECT_EQ(Write(read.Root()), bytes);
}

TEST(NrbfCodec, WorkedExampleOfTheFormatIsByteExact) {
  // An Entry[] of a struct Entry { string key; object value; } in library "gen".
  const std::string gen = "gen, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  const auto entry = MakeClassType("Entry", gen, {{"key", TypeSpec::String()}, {"value", TypeSpec::Object()}});
  const NodePtr root = MakeClassArray("Entry", gen,
                                      {MakeStruct(entry, {MakeString("k"), P(std::int32_t{3})}),
                                       MakeStruct(entry, {MakeString("y"), MakeString("x")})});
  const Bytes expected = NrbfTest::WorkedExample();
  // The length is asserted before any comparison, so a changed helper stops the test here instead
  // of showing up as a writer or reader failure.
  ASSERT_EQ(expected.size(), 174u);

  // Writer and reader are each held to the same fixed bytes, so a mistake they share cannot cancel
  // out as it could in a plain round trip.
  EXPECT_EQ(Write(root), expected.data());
  const Document read = Read(expected.data());
  EXPECT_EQ(Canonical(read.Root()), Canonical(root));
  // The items were made with MakeStruct, and the reader has to restore that flag from the way the
  // records are laid out in the stream.
  EXPECT_TRUE(read.Root()->AsArray().items[0]->AsClass().valueType);
  EXPECT_EQ(Write(read.Root()), expected.data());
}

// Ids are handed out in the order the writer meets things: array 1, library 2, the two instances 3
// and 4, then their key strings 5 and 6. The instances get their ids while the array body is
// written, before either key, so a change in the deferral order changes these bytes.
TEST(NrbfCodec, SecondInstanceOfAClassReusesItsMetadata) {
  const NodePtr root = Entries({Entry("a", P(std::int32_t{1})), Entry("b", nullptr)});
  Bytes expected;
  expected.Header().Library(2, kSaving);
  expected.U8(7).I32(1).U8(0).I32(1).I32(2).U8(4).Lps(kEntry).I32(2);
  expected.U8(9).I32(3).U8(9).I32(4);  // class instances are deferred
  // The first instance carries the full description: class name, member names, a type for each of
  // the two members (string, then object) and library id 2.
  expected.U8(5).I32(3).Lps(kEntry).I32(2).Lps("key").Lps("value").Raw({1, 2}).I32(2);
  expected.U8(6).I32(5).Lps("a").Raw({8, 8}).I32(1);
  // Object 4 names object 3 as the source of its metadata, so no names or types are repeated and
  // its values follow directly.
  expected.U8(1).I32(4).I32(3);  // ClassWithId of the first record
  expected.U8(6).I32(6).Lps("b").U8(10);
  expected.End();
  EXPECT_EQ(Write(root), expected.data());
}

TEST(NrbfCodec, EveryKindOfNodeRoundTrips) {
  const auto vector3 = MakeClassType(std::string(kVector3TypeName), std::string(kEngineLibrary),
                                     {{"x", TypeSpec::Primitive(PrimitiveType::Single)},
                                      {"y", TypeSpec::Primitive(PrimitiveType::Single)},
                                      {"z", TypeSpec::Primitive(PrimitiveType::Single)}});
  const auto vec = [&](float x, float y, float z) { return MakeStruct(vector3, {P(x), P(y), P(z)}); };
  // Every primitive type, typed (raw) and boxed (MemberPrimitiveTyped).
  const std::vector<PrimitiveValue> primitives = {
      true, false, std::uint8_t{255}, std::int8_t{-128}, char16_t{'A'}, char16_t{0xE9}, char16_t{0x20AC},
      Decimal{"-12.345"}, Decimal{"79228162514264337593543950335"}, 1e300, -0.0,
      NrbfTest::DoubleFromBits(0x7FF0000000000001), std::int16_t{-32768}, std::int32_t{std::numeric_limits<std::int32_t>::min()},
      std::int64_t{std::numeric_limits<std::int64_t>::min()}, 1.5f, -0.0f, NrbfTest::FloatFromBits(0xFFC00001),
      NrbfTest::FloatFromBits(0x00000001), std::numeric_limits<float>::infinity(), TimeSpan{-15000000},
      DateTime::FromTicks(637135310450000000, 1), DateTime::FromTicks(1, 2),
      DateTime::FromTicks(637397478000000000, 3), std::uint16_t{65535},
      std::uint32_t{4000000000u}, std::uint64_t{18000000000000000000ull}};
  std::vector<MemberInfo> typedMembers;
  std::vector<NodePtr> typedValues;
  std::vector<NodePtr> boxed;
  // Each value is used twice: raw in a member declared with its own type, and boxed in an Entry's
  // object member, where the stream has to state the type next to the value. typedMembers and
  // typedValues must stay index-aligned, since values are matched to members by position.
  for (std::size_t i = 0; i < primitives.size(); ++i) {
    typedMembers.push_back({"m" + std::to_string(i), TypeSpec::Primitive(TypeOf(primitives[i]))});
    typedValues.push_back(P(primitives[i]));
    boxed.push_back(Entry("boxed" + std::to_string(i), P(primitives[i])));
  }
  const auto record = MakeClassType("Tests.AllPrimitives", kSaving, typedMembers);

  // The three strings end null runs of 2 (indices 1 to 2), 255 (4 to 258) and 256 (260 to 515);
  // the tail is a run of 83. 255 is the largest count that fits the one-byte run record, so 256
  // needs the record with a four-byte count.
  std::vector<NodePtr> runs = Nulls(600);
  runs[0] = P(std::int32_t{1});
  runs[3] = MakeString("after a run of 2");
  runs[259] = MakeString("after a run of 255");
  runs[516] = MakeString("after a run of 256");
  ArrayData grid;
  grid.arrayType = BinaryArrayType::Rectangular;
  grid.element = TypeSpec::Primitive(PrimitiveType::Int32);
  // The lengths multiply to the number of values: 2 * 3 = 6. Primitive elements go in primitives,
  // while arrays of nodes use items.
  grid.lengths = {2, 3};
  grid.primitives = {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}, std::int32_t{5}, std::int32_t{6}};
  ArrayData objectGrid;
  objectGrid.arrayType = BinaryArrayType::Rectangular;
  // 2 * 0 * 4 = 0, so there are no items, yet all three lengths must survive because the shape
  // cannot be worked out from an empty list.
  objectGrid.lengths = {2, 0, 4};
  ArrayData jagged;
  jagged.arrayType = BinaryArrayType::Jagged;
  jagged.element = TypeSpec::PrimitiveArray(PrimitiveType::Int32);
  // A null row and an empty row sit side by side because they are different values and must not be
  // merged.
  jagged.items = {MakePrimitiveArray(PrimitiveType::Int32, {std::int32_t{1}}), nullptr,
                  MakePrimitiveArray(PrimitiveType::Int32, {})};

  // The first string mixes UTF-8 sequences of one to four bytes, so a length counted in characters
  // would not match the bytes written. The struct case puts one vector in a member of its own
  // class and one in an object member, and the entries give null both as nullptr and as
  // MakeNull().
  const std::vector<std::pair<std::string, NodePtr>> cases = {
      {"string root", MakeString("h\xC3\xA9llo \xE2\x82\xAC \xF0\x9D\x84\x9E")},
      {"empty string root", MakeString("")},
      {"typed primitives", MakeClass(record, typedValues)},
      {"boxed primitives", Entries(boxed)},
      {"strings and nulls", Entries({Entry("", MakeString("")), Entry("null", nullptr), Entry("null node", MakeNull())})},
      {"struct inline and boxed",
       MakeClass(MakeClassType("Tests.Holder", kSaving,
                               {{"inline", TypeSpec::Class(std::string(kVector3TypeName), std::string(kEngineLibrary))},
                                {"boxed", TypeSpec::Object()}}),
                 {vec(1.5f, -2.f, 0.f), vec(4.f, 5.f, 6.f)})},
      {"object array with null runs", MakeObjectArray(runs)},
      {"string array", MakeStringArray({MakeString("a"), nullptr, nullptr, MakeString("c")})},
      {"empty arrays", MakeObjectArray({MakeObjectArray({}), MakeStringArray({}),
                                        MakePrimitiveArray(PrimitiveType::Single, {}), Entries({})})},
      {"primitive arrays",
       MakeObjectArray({MakePrimitiveArray(PrimitiveType::Single, {0.5f, -1.f}),
                        MakePrimitiveArray(PrimitiveType::Char, {char16_t{'a'}, char16_t{0x20AC}}),
                        MakePrimitiveArray(PrimitiveType::Decimal, {Decimal{"1.5"}, Decimal{"-1"}}),
                        MakePrimitiveArray(PrimitiveType::Boolean, {true, false}),
                        MakePrimitiveArray(PrimitiveType::Byte, {std::uint8_t{0}, std::uint8_t{255}})})},
      {"class array of structs",
       MakeClassArray(std::string(kVector3TypeName), std::string(kEngineLibrary), {vec(1, 2, 3), nullptr, vec(4, 5, 6)})},
      {"rectangular and jagged", MakeObjectArray({MakeArray(grid), MakeArray(objectGrid), MakeArray(jagged)})},
      {"system class", MakeClass(MakeClassType("System.Version", "", {{"_Major", TypeSpec::Primitive(PrimitiveType::Int32)}}),
                                 {P(std::int32_t{4})})},
  };
  // The trace names the failing case, and the EXPECT checks in the helper let the remaining cases
  // run after a mismatch.
  for (const auto& [name, root] : cases) {
    SCOPED_TRACE(name);
    ExpectRoundTrip(root);
  }
}

TEST(NrbfCodec, SharedObjectsStayOneObjectAndCyclesSurvive) {
  Document graph;
  const NodePtr shared = graph.Own(Entry("shared", P(std::int32_t{5})));
  const NodePtr text = MakeString("one string, twice");
  // The root starts empty because self needs it as a value; its items are filled in once all the
  // nodes exist.
  const NodePtr root = graph.Own(Entries({}));
  const NodePtr self = graph.Own(Entry("self", root));
  const NodePtr a = graph.Own(Entry("a", nullptr));
  const NodePtr b = graph.Own(Entry("b", a));
  // a and b point at each other, so neither can be complete when it is made: a is built with a
  // null value and patched here after b exists.
  a->AsClass().values[1] = b;
  root->AsArray().items = {shared, shared, self, a, Entry("text", text), Entry("text again", text)};
  graph.SetRoot(root);

  const std::vector<std::uint8_t> bytes = Write(root);
  const Document read = Read(bytes);
  const auto& items = read.Root()->AsArray().items;
  ASSERT_EQ(items.size(), 6u);
  // These checks compare node pointers, not content. Two equal copies would fail, which is the
  // point: a reference must lead back to the same node.
  EXPECT_EQ(items[0], items[1]);
  EXPECT_EQ(items[2]->AsClass().values[1], read.Root());
  const NodePtr& readB = items[3]->AsClass().values[1];
  EXPECT_EQ(readB->AsClass().values[1], items[3]);
  EXPECT_EQ(items[4]->AsClass().values[1], items[5]->AsClass().values[1]);
  // Both graphs contain cycles, so Canonical and Write have to stop at nodes they have already met
  // instead of descending forever.
  EXPECT_EQ(Canonical(read.Root()), Canonical(root));
  EXPECT_EQ(Write(read.Root()), bytes);
}

TEST(NrbfCodec, ReaderResolvesForwardReferencesAndClassRecordsWithoutTypes) {
  // The root object[] refers to a string and a class defined after it; the
  // class is a ClassWithMembers, whose values are all records.
  const Bytes stream = NrbfTest::UntypedForwardStream();
  const Document read = Read(stream.data());
  const auto& items = read.Root()->AsArray().items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->AsString(), "late");
  // Both slots refer to the same string, so they must end up holding one node even though the
  // string comes later in the stream.
  EXPECT_EQ(items[0], items[2]);
  const ClassData& untyped = items[1]->AsClass();
  EXPECT_EQ(untyped.type->library, kSaving);
  // std::get throws if the value is held as anything but an Int32, so this checks the type as well
  // as the number.
  EXPECT_EQ(std::get<std::int32_t>((*untyped.Find("count"))->AsPrimitive()), 9);
  // The class refers to itself, so its id has to resolve to the node being filled.
  EXPECT_EQ(*untyped.Find("self"), items[1]);
}

TEST(NrbfCodec, ObjectIdsFarApartResolveAndStayUnique) {
  // The root object[] holds a text with a far id, enough texts after it that
  // the ids seen reach it, then references to it and to the largest id.
  constexpr int kTexts = 1500;
  const auto stream = [&](bool repeatFarId) {
    Bytes bytes;
    // The array length counts the far text, the 1500 short ones, one more text and two references:
    // 1 + 1500 + 1 + 2 = 1504. The last text is therefore at index kTexts + 1 and the references
    // at kTexts + 2 and kTexts + 3.
    bytes.Header().U8(16).I32(1).I32(kTexts + 4);
    bytes.U8(6).I32(3000).Lps("far");
    for (int i = 0; i < kTexts; ++i) bytes.U8(6).I32(10 + i).Lps("t");
    // With the repeated id, nothing defines 0x7FFFFFFF and the reference to it dangles. The test
    // still expects the duplicate id to be reported, so that check has to come before unresolved
    // references are reported.
    if (repeatFarId) bytes.U8(6).I32(3000).Lps("again");
    else bytes.U8(6).I32(0x7FFFFFFF).Lps("last");
    bytes.U8(9).I32(3000).U8(9).I32(0x7FFFFFFF);
    return bytes.End();
  };
  // The stream is a temporary that is gone after this statement, so the document must own its text
  // and not point into the input.
  const Document read = Read(stream(false).data());
  const auto& items = read.Root()->AsArray().items;
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kTexts + 4));
  EXPECT_EQ(items[0]->AsString(), "far");
  EXPECT_EQ(items[kTexts + 2], items[0]);
  EXPECT_EQ(items[kTexts + 3], items[kTexts + 1]);
  EXPECT_EQ(items[kTexts + 1]->AsString(), "last");
  // A try block is used instead of EXPECT_THROW so that the message can be checked too.
  try {
    Read(stream(true).data());
    ADD_FAILURE() << "a repeated id was read";
  } catch (const FormatError& error) {
    EXPECT_NE(std::string(error.what()).find("duplicate object id 3000"), std::string::npos) << error.what();
  }
}

TEST(NrbfCodec, BinderRenamesTypesAndTheFilterRefusesUnknownOnes) {
  const std::string oldLibrary = "Game.Legacy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  const auto oldEntry = MakeClassType("Game.OldSave+OldEntry", oldLibrary,
                                      {{"key", TypeSpec::String()}, {"value", TypeSpec::Object()}});
  const std::vector<std::uint8_t> bytes =
      Write(MakeClassArray("Game.OldSave+OldEntry", oldLibrary,
                           {MakeClass(oldEntry, {MakeString("coins"), P(std::int32_t{250})})}));

  ReadOptions options;
  std::vector<TypeName> asked;
  // The binder runs before the filter. The recorded pair of old library and old name becomes
  // kSaving and kEntry, and that bound pair is what acceptType sees and what the resulting nodes
  // carry.
  options.binder = [&](const TypeName& recorded) {
    TypeName bound = recorded;
    if (bound.library == oldLibrary) bound.library = kSaving;
    if (bound.name == "Game.OldSave+OldEntry") bound.name = kEntry;
    return bound;
  };
  options.acceptType = [&](const TypeName& type) {
    asked.push_back(type);
    return type.name == kEntry && type.library == kSaving;
  };
  const Document read = Read(bytes, options);
  EXPECT_EQ(Canonical(read.Root()), Canonical(Entries({Entry("coins", P(std::int32_t{250}))})));
  ASSERT_EQ(asked.size(), 2u);  // the array's item class and the class record
  // TypeName takes the library first and the name second. The extra parentheses keep the macro
  // from splitting the argument at the comma inside the braces.
  EXPECT_EQ(asked[0], (TypeName{kSaving, kEntry}));

  // Without a binder the recorded names reach the same filter unchanged and are refused, and the
  // error must quote them as recorded.
  options.binder = nullptr;
  try {
    Read(bytes, options);
    FAIL() << "an unknown class was read";
  } catch (const FormatError& error) {
    EXPECT_NE(std::string(error.what()).find("class 'Game.OldSave+OldEntry' of library 'Game.Legacy"), std::string::npos)
        << error.what();
  }
}

TEST(NrbfCodec, WriterRefusesGraphsTheStreamCannotHold) {
  const auto primitiveMember = MakeClassType("Tests.P", kSaving, {{"v", TypeSpec::Primitive(PrimitiveType::Int32)}});
  const auto stringMember = MakeClassType("Tests.S", kSaving, {{"s", TypeSpec::String()}});
  const auto floatsMember = MakeClassType("Tests.F", kSaving, {{"f", TypeSpec::PrimitiveArray(PrimitiveType::Single)}});
  const auto selfType = MakeClassType("Tests.Self", kSaving, {{"next", TypeSpec::Class("Tests.Self", kSaving)}});
  Document cyclic;
  const NodePtr selfStruct = cyclic.Own(MakeStruct(selfType, {nullptr}));
  // The struct is made with a null member and then pointed at itself. Structs are written inline,
  // so this cycle would never end, unlike cycles between classes, which are written as references.
  selfStruct->AsClass().values[0] = selfStruct;
  ArrayData badGrid;
  badGrid.arrayType = BinaryArrayType::Rectangular;
  badGrid.element = TypeSpec::Primitive(PrimitiveType::Int32);
  badGrid.lengths = {2, 2};
  // Three values for a 2 by 2 grid, one short of the four that the lengths call for.
  badGrid.primitives = {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}};

  // The graphs are built here, outside EXPECT_THROW, so the Make functions must accept them and
  // leave the refusal to Write. The out-of-range decimal is 2^96, one more than the largest value
  // the round-trip test writes. In the malformed string, 0xC3 opens a two-byte sequence but 0x28
  // cannot continue it, and a lone 0xD800 is half of a surrogate pair with no UTF-8 form.
  const std::vector<std::pair<std::string, NodePtr>> cases = {
      {"null root", nullptr},
      {"primitive root", P(std::int32_t{1})},
      {"missing value", MakeClass(EntryType(), {MakeString("k")})},
      {"null in a primitive member", MakeClass(primitiveMember, {nullptr})},
      {"float in an Int32 member", MakeClass(primitiveMember, {P(1.f)})},
      {"class in a string member", MakeClass(stringMember, {Entry("k", nullptr)})},
      {"Int32[] in a Single[] member",
       MakeClass(floatsMember, {MakePrimitiveArray(PrimitiveType::Int32, {std::int32_t{1}})})},
      {"malformed UTF-8", MakeString("\xC3\x28")},
      {"decimal with an exponent", Entry("d", P(Decimal{"1e5"}))},
      {"decimal out of range", Entry("d", P(Decimal{"79228162514264337593543950336"}))},
      {"lone surrogate char", Entry("c", P(char16_t{0xD800}))},
      {"Int32 in a Single[]", MakePrimitiveArray(PrimitiveType::Single, {std::int32_t{1}})},
      {"grid of the wrong size", MakeArray(badGrid)},
      {"struct holding itself", MakeClass(MakeClassType("Tests.Box", kSaving, {{"s", TypeSpec::Class("Tests.Self", kSaving)}}),
                                          {selfStruct})},
  };
  for (const auto& [name, root] : cases) {
    SCOPED_TRACE(name);
    // A graph that cannot be written is a caller's error and raises std::invalid_argument, whereas
    // a bad stream makes the reader raise FormatError.
    EXPECT_THROW(Write(root), std::invalid_argument);
  }
}

}  // namespace
