// The save files' serializer: our values to MS-NRBF and back, the record
// layout BinaryFormatter expects, and what the reader refuses to build.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unordered_set>

#include "engine/application.hpp"
#include "engine/nrbf/engine_type_names.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "framework/saving/save_core.hpp"
#include "framework/saving/save_id.hpp"
#include "framework/saving/save_serializer.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace N = Engine::Nrbf;
using namespace SavingTest;
using Engine::Value;
using Saving::AdaptableSave;
using Saving::BinarySerializer;
using Saving::SerializationError;

// Both library strings are compared byte for byte, in the expected stream and in the type names
// read back, so a change to the version or token text here must match what the serializer writes.
const std::string kSavingLibrary = "Tarnwick.Saving.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kTestsLibrary = "Tarnwick.Saving.Tests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The plus sign is how .NET names a nested type: Entry inside AdaptableSave. The same text serves
// as the array's element name and as the class name of its entries.
const std::string kEntryName = "Tarnwick.Saving.Runtime.AdaptableSave+Entry";

// A record whose provider names a field it does not have.
struct BadOptions : Saving::AdaptableClass {
  ENGINE_TYPE(BadOptions)
 public:
  std::int32_t value = 0;
};
// Only "value" is registered, so the provider below for "nope" has no field to fill. The type
// itself still registers normally, and the error surfaces when a BadOptions record is read.
ENGINE_REGISTER(BadOptions, "Tarnwick.Saving.Tests.BadOptions", "Tarnwick.Saving.Tests",
                .Base<Saving::AdaptableClass>().Field("value", &BadOptions::value))
TW_ADAPTED_VALUE_PROVIDER(BadOptions, "nope", [](const Engine::RecordValue&) { return Value(1); })

// A third level over the shared NamedDerived.
struct NamedLeaf : NamedDerived {
  ENGINE_TYPE(NamedLeaf)
 public:
  std::int32_t leaf = 4;
};
// Naming NamedDerived as the base, not NamedBase, gives the chain three levels. The naming test
// needs that depth to see a protected field repeated under two different prefixes.
ENGINE_REGISTER(NamedLeaf, "Tarnwick.Saving.Tests.NamedLeaf", "Tarnwick.Saving.Tests",
                .Base<NamedDerived>().Field("leaf", &NamedLeaf::leaf))

// Not registered: unknown to saves.
struct Unregistered {
  // Engine::TypeOf still yields a type for this struct, so the refusal test can build a record
  // whose type is present yet unregistered, apart from the record whose type is null.
  int x = 0;
};

// Builds an expected stream by hand, independent of the writer under test. Each call appends to
// data and returns the builder, so a record reads as one chain in file order.
class Bytes {
 public:
  Bytes& U8(int v) {
    data.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  // Least significant byte first, whatever the host's byte order. The cast to unsigned keeps the
  // shift well defined for negative ids: -3 becomes FD FF FF FF.
  Bytes& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  // The length is counted in bytes and goes first, seven bits at a time from the low end, with the
  // top bit set while more groups follow. A length of 200 gives C8 01: 200 & 0x7F is 72, with 0x80
  // added that is C8, and 200 >> 7 leaves 1.
  Bytes& Lps(const std::string& text) {
    auto n = static_cast<std::uint32_t>(text.size());
    // The test comes after the body so that an empty string still writes its single zero length
    // byte.
    do {
      int group = n & 0x7F;
      n >>= 7;
      U8(n ? group | 0x80 : group);
    } while (n);
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
  std::vector<std::uint8_t> data;
};

// The tests take the serializer that the save system's core hands out instead of setting up one of
// their own, so they exercise the setup that core uses.
BinarySerializer& Shared() { return Saving::SaveSystemCore::Serializer(); }

// Nothing but the byte vector passes between the two halves, so whatever the result holds was
// carried by the stream or filled in by the reader.
Value RoundTrip(const Value& value) { return Shared().Deserialize(Shared().Serialize(value)); }

Value Entries(std::vector<AdaptableSave::Entry> entries) { return Engine::ToValue(entries); }

// The element type is Value itself, so the slots may mix types and hold nulls. Many tests use it
// as a neutral wrapper to place a value below the root.
Value ObjectArray(std::vector<Value> items) { return Value::Array(&Engine::TypeOf<Value>(), std::move(items)); }

// Other tests read these exact values out of the stream: the -6 of position.z, and Hard, which is
// stored as 2. The field hidden belongs to the base record, so it also exercises inherited
// members.
Progress SampleProgress() {
  Progress p;
  p.hidden = 9;
  p.level = 3;
  p.name = "Tarn";
  p.scores = {1.f, 2.5f};
  p.position = {4.f, 5.f, -6.f};
  p.difficulty = Difficulty::Hard;
  p.cell = {7, "t"};
  return p;
}

// The whole vector is compared, so this pins object ids and the order of records as well as the
// content. Any change in how ids are handed out shows up here first.
TEST(SaveSerializer, EntryArrayHasBinaryFormattersBytes) {
  // The record format's worked example under our names: inline struct entries,
  // the second reusing the first one's metadata.
  Bytes expected;
  // The header names object 1 as the root, which is the id the array record two lines down
  // carries.
  expected.U8(0).I32(1).I32(-1).I32(1).I32(0);
  // The library gets id 2 and must come before the array, because the array's element type and the
  // entry class both refer to it by that number.
  expected.U8(12).I32(2).Lps(kSavingLibrary);
  // One array, id 1, of one dimension and length 2. Its element type is a class, so the class name
  // and library id 2 follow the type byte.
  expected.U8(7).I32(1).U8(0).I32(1).I32(2).U8(4).Lps(kEntryName).I32(2);
  // The first entry carries the full class description: two members, a string and an object, in
  // library 2. Its id is negative because it is a value type written inline, yet the id still
  // counts: the next string is 4.
  expected.U8(5).I32(-3).Lps(kEntryName).I32(2).Lps("key").Lps("value").U8(1).U8(2).I32(2);
  // The key is a string record with id 4. The value sits in a member typed as object, so the
  // integer 3 has to bring its own primitive type code with it.
  expected.U8(6).I32(4).Lps("k").U8(8).U8(8).I32(3);
  // The second entry has id -5 and points at -3 for its class description, so names and member
  // types are not repeated. Its two strings take ids 6 and 7.
  expected.U8(1).I32(-5).I32(-3).U8(6).I32(6).Lps("y").U8(6).I32(7).Lps("x");
  expected.U8(11);
  EXPECT_EQ(Shared().Serialize(Entries({{"k", std::int32_t{3}}, {"y", "x"}})), expected.data);
}

// Each value must return with the same type as well as the same content; the Value comparison
// below covers the whole tree.
TEST(SaveSerializer, ValuesComeBackEqual) {
  const auto nested = Entries({{"inner", std::int32_t{7}}, {"deeper", Entries({{"x", "y"}})}});
  // The integers are picked near the edges of their widths: 200 does not fit a signed byte, 60000
  // a signed short, 4000000000 a signed int, and 1 << 40 needs more than 32 bits. The text at the
  // root has 7 characters but 10 bytes in UTF-8, so a length counted in characters would cut it
  // short.
  const std::vector<std::pair<const char*, Value>> cases = {
      {"int root", std::int32_t{-42}},
      {"float root", 1.5f},
      {"string root", "h\xC3\xA9llo \xE2\x82\xAC"},
      {"empty entries", Entries({})},
      {"primitives", Entries({{"bool", true},
                              {"byte", std::uint8_t{200}},
                              {"sbyte", std::int8_t{-100}},
                              {"short", std::int16_t{-30000}},
                              {"ushort", std::uint16_t{60000}},
                              {"uint", std::uint32_t{4000000000u}},
                              {"long", std::int64_t{1} << 40},
                              {"ulong", std::uint64_t{18000000000000000000ull}},
                              {"char", char16_t{0x20AC}},
                              {"double", -2.25},
                              {"float", -0.f},
                              {"empty", ""},
                              {"null", Value()}})},
      {"arrays", Entries({{"ints", Engine::ToValue(std::vector<std::int32_t>{1, -2, 3})},
                          {"floats", Engine::ToValue(std::vector<float>{0.5f, -1.f})},
                          {"strings", Value::Array(&Engine::TypeOf<std::string>(), {"a", Value(), "c"})},
                          {"objects", ObjectArray({std::int32_t{1}, "x", Value(), 2.5, ObjectArray({})})},
                          {"jagged", Engine::ToValue(std::vector<std::vector<std::int32_t>>{{1}, {}, {2, 3}})}})},
      {"nested entries", Entries({{"package", nested}})},
      {"engine values", Entries({{"position", Engine::ToValue(Engine::Vector3(1.5f, -2.f, 0.f))},
                                 {"cell", Engine::ToValue(Engine::Vector3Int(1, -2, 3))},
                                 {"rotation", Engine::ToValue(Engine::Quaternion(0.70710677f, 0.f, 0.f, 0.70710677f))}})},
      {"records", Entries({{"progress", Engine::ToValue(SampleProgress())},
                           {"cell", Engine::ToValue(Cell{2, "boxed"})},
                           {"cells", Engine::ToValue(std::vector<Cell>{{1, "a"}, {2, "b"}})},
                           {"difficulty", Engine::ToValue(Difficulty::Hard)}})},
      {"enum arrays", Entries({{"levels", Engine::ToValue(std::vector<Difficulty>{Difficulty::Hard, Difficulty::Easy})},
                               {"none", Engine::ToValue(std::vector<Difficulty>{})}})},
      {"lists", Entries({{"ints", Value::List(&Engine::TypeOf<std::int32_t>(), {1, 2})},
                         {"empty", Value::List(&Engine::TypeOf<std::string>())},
                         {"strings", Value::List(&Engine::TypeOf<std::string>(), {"a", Value()})},
                         {"objects", Value::List(&Engine::TypeOf<Value>(), {true, "x", Value()})},
                         {"cells", Value::List(&Cell::StaticType(), {Engine::ToValue(Cell{1, "a"})})},
                         {"enums", Value::List(&Engine::TypeOf<Difficulty>(), {Engine::ToValue(Difficulty::Hard)})}})},
  };
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(name);
    const Value back = RoundTrip(value);
    // Canonical prints both trees on failure, since the name of the case alone would not tell
    // which nested value differs.
    EXPECT_EQ(back, value) << Canonical(back) << "\n" << Canonical(value);
  }
}

// The previous test compares Value trees; this one goes on to the C++ types, so a field that
// survives in the record but is not copied back by FromValue fails here.
TEST(SaveSerializer, TypedValuesComeBackThroughTheirTraits) {
  const Value back = RoundTrip(Engine::ToValue(SampleProgress()));
  EXPECT_EQ(Engine::FromValue<Progress>(back), SampleProgress());

  const Engine::Vector3 v(1.5f, -2.f, 0.f);
  const Engine::Vector3 read = Engine::FromValue<Engine::Vector3>(RoundTrip(Engine::ToValue(v)));
  EXPECT_EQ(read.x, v.x);
  EXPECT_EQ(read.y, v.y);
  EXPECT_EQ(read.z, v.z);

  auto inventory = std::make_shared<Inventory>();
  inventory->items = {"rope", "hook"};
  inventory->capacity = 4;
  const auto copy = Engine::FromValue<std::shared_ptr<Inventory>>(RoundTrip(Engine::ToValue(inventory)));
  ASSERT_TRUE(copy);
  // The pointers must differ: had the reader handed back the original object, the comparisons of
  // its fields below would prove nothing.
  EXPECT_NE(copy, inventory);
  EXPECT_EQ(copy->items, inventory->items);
  EXPECT_EQ(copy->capacity, 4);
}

// Sharing is checked by pointer, because two separate copies with equal content would pass a
// comparison by value.
TEST(SaveSerializer, SharedObjectsStayShared) {
  const Value list = Engine::ToValue(std::vector<std::int32_t>{1, 2});
  const Value record = Engine::ToValue(SampleProgress());
  const Value back = RoundTrip(ObjectArray({list, list, record, record}));
  const auto& items = back.array().items;
  EXPECT_EQ(items[0].As<std::shared_ptr<Engine::ArrayValue>>(), items[1].As<std::shared_ptr<Engine::ArrayValue>>());
  EXPECT_EQ(items[2].As<std::shared_ptr<Engine::RecordValue>>(), items[3].As<std::shared_ptr<Engine::RecordValue>>());
  // Value types are copies: two boxed cells are two objects.
  const Value cell = Engine::ToValue(Cell{1, "c"});
  // This looks at the nodes of the file rather than at values read back, since node identity shows
  // directly whether the stream holds one object or two.
  const N::Document doc = N::Read(Shared().Serialize(ObjectArray({cell, cell})));
  EXPECT_NE(doc.Root()->AsArray().items[0], doc.Root()->AsArray().items[1]);
}

TEST(SaveSerializer, RecordsAreLaidOutAsBinaryFormatterLaysThemOut) {
  const N::Document doc = N::Read(Shared().Serialize(Entries({{"p", Engine::ToValue(SampleProgress())}})));
  // Members are looked up by name through Find, which yields a pointer to the stored node; hence
  // the dereference before AsClass in the lines below.
  const N::ClassData& entry = doc.Root()->AsArray().items[0]->AsClass();
  EXPECT_TRUE(entry.valueType) << "entries are structs, written inline";
  const N::ClassData& progress = (*entry.Find("value"))->AsClass();
  EXPECT_FALSE(progress.valueType) << "a record with a base is a class";
  EXPECT_EQ(progress.type->name, "Tarnwick.Saving.Tests.Progress");
  EXPECT_EQ(progress.type->library, kTestsLibrary);
  std::vector<std::string> names;
  for (const auto& member : progress.type->members) names.push_back(member.name);
  // The type's own fields come first in declaration order and inherited ones follow. Here hidden
  // is not Progress's own, so it goes last and carries its class name as a prefix.
  EXPECT_EQ(names, (std::vector<std::string>{"level", "name", "scores", "position", "difficulty", "cell",
                                             "BaseRecord+hidden"}));
  const auto& members = progress.type->members;
  EXPECT_EQ(members[0].type, N::TypeSpec::Primitive(N::PrimitiveType::Int32));
  EXPECT_EQ(members[1].type, N::TypeSpec::String());
  EXPECT_EQ(members[2].type, N::TypeSpec::PrimitiveArray(N::PrimitiveType::Single));
  // A member of class type records both a type name and a library. The vector uses the engine's
  // names, while the enum below uses the tests' own library, although neither is a plain
  // primitive.
  EXPECT_EQ(members[3].type, N::TypeSpec::Class(std::string(N::kVector3TypeName), std::string(N::kEngineLibrary)));
  EXPECT_EQ(members[4].type, N::TypeSpec::Class("Tarnwick.Saving.Tests.Difficulty", kTestsLibrary));

  // The surrogate writes the vector as three floats under the engine's name.
  const N::ClassData& position = (*progress.Find("position"))->AsClass();
  EXPECT_TRUE(position.valueType);
  ASSERT_EQ(position.type->members.size(), 3u);
  EXPECT_EQ(position.type->members[2].name, "z");
  // The values run parallel to the type's members, so index 2 is the "z" checked just above.
  EXPECT_EQ(std::get<float>(position.values[2]->AsPrimitive()), -6.f);
  // An enum is a record of its underlying value.
  const N::ClassData& difficulty = (*progress.Find("difficulty"))->AsClass();
  EXPECT_EQ(difficulty.type->members[0].name, "value__");
  EXPECT_EQ(std::get<std::int32_t>(difficulty.values[0]->AsPrimitive()), 2);
}

// These are failures of writing: each value can be built in memory, but has no faithful record.
// Refusing matters because a partly filled record would only fail later, when the save is loaded.
TEST(SaveSerializer, ValuesThatCannotBeWrittenAreRefused) {
  auto typeless = Value::Record(nullptr);
  auto unregistered = Value::Record(&Engine::TypeOf<Unregistered>());
  auto missingField = Value::Record(&Cell::StaticType());
  // Cell also has a text field, which this record lacks. The writer must not invent a value for
  // it; filling in defaults belongs to reading.
  missingField.record().fields.emplace_back("x", std::int32_t{1});
  auto wrongType = Engine::ToValue(Cell{1, "a"});
  *wrongType.record().Find("x") = Value(1.5f);
  auto system = Engine::Asset::CreateInstance<Saving::SaveSystem>();
  const std::vector<std::pair<const char*, Value>> cases = {
      {"engine object", Engine::ToValue(Engine::Ref<Saving::SaveSystem>(system))},
      {"record without type", typeless},
      {"unregistered record", unregistered},
      {"record missing a field", missingField},
      {"field of another type", wrongType},
      {"int array holding a float", Value::Array(&Engine::TypeOf<std::int32_t>(), {1.5f})},
  };
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(name);
    // The value sits inside an array, so the check has to reach nested content and the shape of
    // the root cannot be the cause of the error.
    EXPECT_THROW(Shared().Serialize(ObjectArray({value})), SerializationError);
  }
  // Null is a legal element, as the round-trip cases show, but not a legal root.
  EXPECT_THROW(Shared().Serialize(Value()), SerializationError) << "a missing root";
}

// A stream made directly from nodes, for content our writer never produces.
std::vector<std::uint8_t> Stream(const N::NodePtr& root) { return N::Write(root); }

TEST(SaveSerializer, StreamsWithContentWeCannotBuildAreRefused) {
  // Each case builds its own node tree and states which stage must refuse it, so that a check
  // moving from one stage to the other is noticed.
  struct Case {
    const char* name;
    std::function<N::NodePtr(N::Document&)> root;
    bool formatError;  // refused by the reader itself, else by the conversion
  };
  const std::vector<Case> cases = {
      {"unregistered class",
       [](N::Document&) {
         // The library is one the tests' registered types use too, so it is the class name that
         // makes this record unacceptable.
         return N::MakeClass(N::MakeClassType("Game.Unknown", kTestsLibrary, {{"x", N::TypeSpec::Primitive(N::PrimitiveType::Int32)}}),
                             {N::MakePrimitive(std::int32_t{1})});
       },
       true},
      {"engine object type",
       [](N::Document&) {
         // SaveSystem does exist in this build, as the write test creates one. Its name is refused
         // all the same, because a save may not bring an engine object into being.
         return N::MakeClass(N::MakeClassType("Tarnwick.Saving.Runtime.SaveSystem", kSavingLibrary, {}), {});
       },
       true},
      {"core library class",
       [](N::Document&) {
         // An empty library name marks a type of the core library. Being a system type is not
         // enough to be accepted, although lists and dictionaries from there are read elsewhere in
         // these tests.
         return N::MakeClass(N::MakeClassType("System.Collections.ArrayList", "", {}), {});
       },
       true},
      {"a field's primitive type named otherwise by the file",
       [](N::Document&) {
         // The class is known and so is the field, but the field is a signed integer and the file
         // declares an unsigned one. The value 3 would fit either; the declared types alone
         // decide.
         return N::MakeClass(N::MakeClassType("Tarnwick.Saving.Tests.Progress", kTestsLibrary,
                                              {{"level", N::TypeSpec::Primitive(N::PrimitiveType::UInt32)}}),
                             {N::MakePrimitive(std::uint32_t{3})});
       },
       false},
      {"nesting without end",
       [](N::Document&) {
         N::NodePtr node = N::MakeObjectArray({});
         // Each pass wraps the previous array in a new one, so 400 passes around the first give
         // 401 levels. The stream itself is well formed, and it is the conversion to values that
         // limits the depth.
         for (int i = 0; i < 400; ++i) node = N::MakeObjectArray({node});
         return node;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    N::Document doc;
    const auto bytes = Stream(c.root(doc));
    if (c.formatError) {
      EXPECT_THROW(Shared().Deserialize(bytes), N::FormatError);
    } else {
      // The exception type is part of the contract: FormatError for types the reader turns away,
      // SerializationError for content that reads well but does not convert.
      EXPECT_THROW(Shared().Deserialize(bytes), SerializationError);
    }
  }
}

// The defaults come in layers: the C++ initialiser, then the attribute, then the provider, and
// last whatever the file holds.
TEST(SaveSerializer, FieldsMissingFromAFileTakeTheirDeclaredDefaults) {
  // The two lists must run in parallel, one value for each member. Two empty lists make a record
  // that names its type and no fields at all.
  const auto options = [](std::vector<N::MemberInfo> members, std::vector<N::NodePtr> values) {
    return Stream(N::MakeClass(N::MakeClassType("Tarnwick.Saving.Tests.Options", kTestsLibrary, std::move(members)),
                               std::move(values)));
  };
  const auto int32 = N::TypeSpec::Primitive(N::PrimitiveType::Int32);

  // An older file without the field: the attribute's 5, the provider's 10,
  // and the C++ default for a field with neither.
  Options old = Engine::FromValue<Options>(Shared().Deserialize(options({}, {})));
  EXPECT_EQ(old.volume, 5);
  EXPECT_EQ(old.doubled, 10);
  EXPECT_EQ(old.label, "cpp");

  // The file's own values win over the defaults.
  Options saved = Engine::FromValue<Options>(Shared().Deserialize(
      options({{"volume", int32}, {"label", N::TypeSpec::String()}}, {N::MakePrimitive(std::int32_t{7}), N::MakeString("file")})));
  // The first file gave 5 here by default; the stored 7 replaces it, and "file" likewise replaces
  // "cpp".
  EXPECT_EQ(saved.volume, 7);
  EXPECT_EQ(saved.doubled, 10) << "providers run before the file's fields are read";
  EXPECT_EQ(saved.label, "file");

  // A provider whose target is no field fails the read.
  const auto bad = Stream(N::MakeClass(N::MakeClassType("Tarnwick.Saving.Tests.BadOptions", kTestsLibrary, {}), {}));
  // The record is empty, so no member in it can be the cause: the failure comes from applying the
  // provider.
  EXPECT_THROW(Shared().Deserialize(bad), SerializationError);
}

// Reading goes by member name, so neither position nor count has to agree with the current type.
// Matching by position would put the 1 of "gone" into level.
TEST(SaveSerializer, MembersAreMatchedByNameAsOtherWritersNameThem) {
  const auto int32 = N::TypeSpec::Primitive(N::PrimitiveType::Int32);
  // Members in another order, an inherited field without prefix, and a member
  // this build no longer has.
  const auto bytes = Stream(N::MakeClass(
      N::MakeClassType("Tarnwick.Saving.Tests.Progress", kTestsLibrary,
                       {{"gone", int32}, {"hidden", int32}, {"name", N::TypeSpec::String()}, {"level", int32}}),
      {N::MakePrimitive(std::int32_t{1}), N::MakePrimitive(std::int32_t{2}), nullptr, N::MakePrimitive(std::int32_t{3})}));
  const Progress p = Engine::FromValue<Progress>(Shared().Deserialize(bytes));
  // Our writer names this field "BaseRecord+hidden"; the plain name must find it as well.
  EXPECT_EQ(p.hidden, 2);
  // In our own layout level is first, and here it is last, after a member with no counterpart,
  // which is skipped without an error.
  EXPECT_EQ(p.level, 3);
  EXPECT_EQ(p.name, "") << "a null text reads as empty";
}

}  // namespace

namespace {

// The serializer refuses to write a record that lacks a field, so reading must complete the record
// itself. Defaults applied only on conversion to C++ would leave an old save that loads but cannot
// be saved again.
TEST(SaveSerializer, AFieldMissingFromTheFileTakesItsDefaultAndTheRecordSavesAgain) {
  const std::string saveId = "Tarnwick.Saving.Runtime.SaveID";
  const auto text = N::TypeSpec::String();
  const auto int32 = N::TypeSpec::Primitive(N::PrimitiveType::Int32);
  // The members and values describe what the old file holds; check then looks at the typed result,
  // defaults included.
  struct Case {
    const char* name;
    std::string type;
    std::vector<N::MemberInfo> members;
    std::vector<N::NodePtr> values;
    std::function<void(const Value&)> check;
  };
  const std::vector<Case> cases = {
      {"an older SaveID without idType", saveId, {{"_saveID", text}, {"_GUID", text}},
       {N::MakeString("slot"), N::MakeString("g")},
       [](const Value& v) {
         const auto id = Engine::FromValue<Saving::SaveID>(v);
         // The file has no member for the enum, so this value can only be the default, and
         // ToString then returns the slot's text.
         EXPECT_EQ(id.idType, Saving::SaveID::IDType::SaveID);
         EXPECT_EQ(id.ToString(), "slot");
       }},
      {"a SaveID whose texts are null", saveId, {{"_saveID", text}, {"_GUID", text}}, {nullptr, nullptr},
       [](const Value& v) { EXPECT_EQ(Engine::FromValue<Saving::SaveID>(v)._saveID, ""); }},
      {"a struct without its text", "Tarnwick.Saving.Tests.Cell", {{"x", int32}}, {N::MakePrimitive(std::int32_t{4})},
       [](const Value& v) { EXPECT_EQ(Engine::FromValue<Cell>(v), (Cell{4, ""})); }},
      {"a class without its enum, struct and vector", "Tarnwick.Saving.Tests.Progress", {{"level", int32}},
       {N::MakePrimitive(std::int32_t{6})},
       [](const Value& v) {
         const auto p = Engine::FromValue<Progress>(v);
         EXPECT_EQ(p.level, 6);
         EXPECT_EQ(p.difficulty, Difficulty::Easy);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record goes inside an array so the reader meets it as a nested object. The library is
    // chosen by type name, since SaveID belongs to the runtime library and the other two types to
    // the tests'.
    const auto bytes =
        Stream(N::MakeObjectArray({N::MakeClass(N::MakeClassType(c.type, c.type == saveId ? kSavingLibrary : kTestsLibrary,
                                                                 c.members),
                                                c.values)}));
    const Value read = Shared().Deserialize(bytes);
    c.check(read.array().items[0]);
    // The record is whole again: it saves, and reads back the same.
    std::vector<std::uint8_t> again;
    // An assertion that ends the test, because the comparison after it would otherwise run on an
    // empty vector.
    ASSERT_NO_THROW(again = Shared().Serialize(read));
    // Two generations must agree: defaults filled in on the first read are now stored in the file,
    // and must come back as the same values.
    EXPECT_EQ(Shared().Deserialize(again), read);
  }
}

TEST(SaveSerializer, ASharedStringStaysSharedAndIsWrittenBackByReference) {
  // MakeString runs once and the vector copies the resulting pointer, so all the items are one
  // node and the writer emits references after the first.
  const auto shared = [](std::size_t uses, std::size_t length) {
    return Stream(N::MakeObjectArray(std::vector<N::NodePtr>(uses, N::MakeString(std::string(length, 'x')))));
  };
  // 510 KB whose one 10,000-character string is used 100,000 times: a
  // gigabyte if each use held a copy. Every use shares one buffer, and the
  // file is written back as one record and its references.
  const auto hostile = shared(100000, 10000);
  // A reference takes five bytes, one for the record type and four for the id. So 99,999 of them
  // plus the text of 10,000 come to about 510,000 bytes, under the bound of 614,400.
  EXPECT_LT(hostile.size(), 600u * 1024);
  const Value read = Shared().Deserialize(hostile);
  const auto& items = read.array().items;
  ASSERT_EQ(items.size(), 100000u);
  std::unordered_set<const void*> buffers;
  // Collecting buffer addresses, not texts, is what tells sharing from equal copies; a set of
  // texts would have one element either way.
  for (const Value& item : items) buffers.insert(item.As<Engine::SharedString>().buffer());
  EXPECT_EQ(buffers.size(), 1u) << "one text in memory";
  EXPECT_EQ(items.back().As<std::string>(), std::string(10000, 'x'));
  const auto written = Shared().Serialize(read);
  // Had sharing been lost on the way, the output would hold the text 100,000 times instead of
  // matching the small input.
  EXPECT_LE(written.size(), hostile.size());
  const N::Document doc = N::Read(written);
  // Both ends of the array resolve to the same node, so the first and the last use still refer to
  // one string record.
  EXPECT_EQ(doc.Root()->AsArray().items.front(), doc.Root()->AsArray().items.back());

  // Equal texts from different places are merged when written.
  const auto merged = Shared().Serialize(Entries({{"a", "same"}, {"b", "same"}}));
  const N::Document two = N::Read(merged);
  // Find gives the address of each entry's slot, and those always differ; the dereferenced node
  // pointers are what has to match.
  EXPECT_EQ(*two.Root()->AsArray().items[0]->AsClass().Find("value"),
            *two.Root()->AsArray().items[1]->AsClass().Find("value"));
}

// The size of a file says little about what it builds, so the reader counts the bytes of the
// values it creates and stops at maxBytes.
TEST(SaveSerializer, WhatReadingBuildsIsBoundedByTheLimitOfBytes) {
  // Lists are separate objects even when they share one items array, so each
  // builds its own items: enough of them sharing a long array would build
  // more than the limit from a file of a megabyte.
  constexpr std::size_t kItems = 200000;
  // A list made by our own writer supplies the correct type and items array, which the lambda
  // below then reuses for as many lists as it needs.
  const Value list = Value::List(&Engine::TypeOf<std::int32_t>(), std::vector<Value>(kItems, Value(std::int32_t{1})));
  const N::Document doc = N::Read(Shared().Serialize(ObjectArray({list})));
  const N::ClassData& one = doc.Root()->AsArray().items.at(0)->AsClass();
  // The smallest number of lists whose items exceed the limit. The division rounds down, so one is
  // added: if the items of a list took 10 MB and the limit were 256 MB, 25 lists would fit and 26
  // would not.
  const std::size_t over = N::ReadLimits{}.maxBytes / (kItems * sizeof(Value)) + 1;
  const auto lists = [&](std::size_t count) {
    std::vector<N::NodePtr> items;
    // Every list is a new object, but copying one.values copies node pointers, so they all point
    // at the same items array. That array is written once, about 800,000 bytes for 200,000
    // integers.
    for (std::size_t i = 0; i < count; ++i) items.push_back(N::MakeClass(one.type, one.values));
    return Stream(N::MakeObjectArray(std::move(items)));
  };
  // Shows that sharing an items array is legal in itself, so the refusal below is due to the
  // amount and not to the form.
  EXPECT_EQ(Shared().Deserialize(lists(2)).array().items.size(), 2u) << "within the limit";
  const auto hostile = lists(over);
  EXPECT_LT(hostile.size(), 2u * 1024 * 1024);
  // EXPECT_THROW would not let the message be examined, and the message matters here: other
  // refusals, such as too deep a nesting, use the same exception type.
  try {
    Shared().Deserialize(hostile);
    ADD_FAILURE() << "built past the limit";
  } catch (const SerializationError& error) {
    EXPECT_NE(std::string(error.what()).find("bytes of values"), std::string::npos) << error.what();
  }
}

}  // namespace

namespace {

// The fuzz target's seeds of whole save files (fuzz/corpus/nrbf/save_*.nrbf)
// must build; with TW_WRITE_FUZZ_CORPUS=1 this test writes them.
TEST(SaveSerializer, TheFuzzSeedsOfSaveFilesBuild) {
  namespace fs = std::filesystem;
  // Without the variable the path is relative to the current directory, so the test then has to
  // run from the root of the source tree.
  const char* root = std::getenv("TW_SOURCE_DIR");
  const fs::path folder = fs::path(root ? root : ".") / "fuzz" / "corpus" / "nrbf";
  // Being set is enough; the value is not looked at, so an empty or "0" value also writes the
  // files.
  if (std::getenv("TW_WRITE_FUZZ_CORPUS") != nullptr) {
    const auto save = [&](const char* name, const Value& value) {
      const auto bytes = Shared().Serialize(value);
      // Binary mode keeps the stream's bytes as they are; text mode on Windows would expand each
      // 0A byte into two.
      std::ofstream out(folder / name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    // "tarn" appears both at the top and in the nested entries, so the seed also holds a reference
    // to an earlier string, beside an enum-bearing record, a float array and a vector.
    save("save_static_container.nrbf",
         Entries({{"runs", std::int32_t{3}},
                  {"name", "tarn"},
                  {"id", Engine::ToValue(Saving::SaveID("slot"))},
                  {"scores", Engine::ToValue(std::vector<float>{1.f, 2.f})},
                  {"nested", Entries({{"inner", true}, {"shared", "tarn"}})},
                  {"position", Engine::ToValue(Engine::Vector3(1.f, 2.f, 3.f))}}));
    save("save_strings.nrbf", Engine::ToValue(std::vector<std::string>{"a", "b", "a"}));
  }
  std::size_t seeds = 0;
  // The folder is listed after any writing, so fresh seeds are read back in the same run. A folder
  // that does not exist makes the iterator throw, which fails the test.
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    // Other seeds in this folder need not be whole saves, so only the prefix selects what has to
    // build.
    if (!file.path().filename().string().starts_with("save_")) continue;
    SCOPED_TRACE(file.path().string());
    std::vector<std::uint8_t> bytes;
    Engine::ReadFileInto(file.path(), bytes);
    EXPECT_NO_THROW(Shared().Deserialize(bytes));
    ++seeds;
  }
  // With no matching file the loop would check nothing and the test would pass, hence the count.
  EXPECT_GT(seeds, 0u);
}

}  // namespace

namespace {

TEST(SaveSerializer, InheritedFieldsAreNamedAsBinaryFormatterNamesThem) {
  // Returns the member names of the written record, and separately its integer values in the same
  // order. Fields that are null or not primitive add a name but no number, so the two lists can
  // differ in length.
  const auto names = [](const Value& value) {
    const N::Document doc = N::Read(Shared().Serialize(ObjectArray({value})));
    const N::ClassData& record = doc.Root()->AsArray().items[0]->AsClass();
    std::vector<std::string> out;
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < record.values.size(); ++i) {
      out.push_back(record.type->members[i].name);
      if (record.values[i] && record.values[i]->Kind() == N::NodeKind::Primitive) {
        // The stored primitive must be a 32-bit integer; std::get throws on any other kind, so a
        // field of another primitive type would break this helper.
        numbers.push_back(std::get<std::int32_t>(record.values[i]->AsPrimitive()));
      }
    }
    return std::make_pair(out, numbers);
  };
  // Private base fields prefixed, public ones plain, protected ones plain and
  // again prefixed at every level, with the same value.
  EXPECT_EQ(names(Engine::ToValue(NamedBase{})).first,
            (std::vector<std::string>{"pub", "priv", "prot"}));
  const auto derived = names(Engine::ToValue(NamedDerived{}));
  EXPECT_EQ(derived.first, (std::vector<std::string>{"own", "pub", "prot", "NamedBase+priv", "NamedBase+prot"}));
  // Five names but four numbers, because own is a text. The rest line up as pub 1, prot 3,
  // NamedBase+priv 2 and NamedBase+prot 3, so both copies of prot carry the same value.
  EXPECT_EQ(derived.second, (std::vector<std::int32_t>{1, 3, 2, 3}));
  // One level deeper, prot is written three times: plain, and once for each of the two base
  // classes. The private field keeps a single prefixed entry, that of the class declaring it.
  EXPECT_EQ(names(Engine::ToValue(NamedLeaf{})).first,
            (std::vector<std::string>{"leaf", "own", "pub", "prot", "NamedDerived+prot", "NamedBase+priv",
                                      "NamedBase+prot"}));

  // Each name reads back into its field, and so do the names older files
  // gave them (every base field prefixed).
  NamedLeaf leaf;
  // The values differ from the defaults 1, 2 and 3, so a name that failed to match on reading
  // would leave a default behind and be noticed.
  leaf.pub = 10;
  leaf.priv = 20;
  leaf.prot = 30;
  const auto back = Engine::FromValue<NamedLeaf>(RoundTrip(Engine::ToValue(leaf)));
  EXPECT_EQ(std::make_tuple(back.pub, back.priv, back.prot), std::make_tuple(10, 20, 30));
  const auto int32 = N::TypeSpec::Primitive(N::PrimitiveType::Int32);
  const auto older = Stream(N::MakeClass(
      N::MakeClassType("Tarnwick.Saving.Tests.NamedDerived", kTestsLibrary,
                       {{"own", N::TypeSpec::String()}, {"NamedBase+pub", int32}, {"NamedBase+priv", int32}, {"NamedBase+prot", int32}}),
      {N::MakeString("o"), N::MakePrimitive(std::int32_t{7}), N::MakePrimitive(std::int32_t{8}), N::MakePrimitive(std::int32_t{9})}));
  const auto old = Engine::FromValue<NamedDerived>(Shared().Deserialize(older));
  // The file has prot only as "NamedBase+prot", without the plain form the current writer adds,
  // and that one name must be enough.
  EXPECT_EQ(std::make_tuple(old.own, old.pub, old.priv, old.prot), std::make_tuple(std::string("o"), 7, 8, 9));
}

TEST(SaveSerializer, ListsAreRecordedAsBinaryFormatterRecordsThem) {
  const N::Document doc = N::Read(Shared().Serialize(Value::List(&Engine::TypeOf<std::int32_t>(), {5, 6, 7})));
  const N::ClassData& list = doc.Root()->AsClass();
  // The type argument is spelled with its full assembly name inside double brackets. The reader
  // goes by this text, so it has to be exact.
  EXPECT_EQ(list.type->name,
            "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
  EXPECT_TRUE(list.type->IsSystem());
  ASSERT_EQ(list.type->members.size(), 3u);
  EXPECT_EQ(list.type->members[0].name, "_items");
  EXPECT_EQ(list.type->members[0].type, N::TypeSpec::PrimitiveArray(N::PrimitiveType::Int32));
  EXPECT_EQ(list.type->members[1].name, "_size");
  EXPECT_EQ(std::get<std::int32_t>(list.values[1]->AsPrimitive()), 3);
  // A .NET list may keep spare capacity in its array; our writer sizes the array to the items, so
  // count and _size agree at 3.
  EXPECT_EQ(list.values[0]->AsArray().Count(), 3u) << "no tail beyond the items";

  // Read: the first _size items of an array that may be longer, or shared.
  const auto listType = list.type;
  // Only the first two elements belong to the list; the two 9s stand for leftover capacity and
  // must not appear in any result.
  const auto capacity = N::MakePrimitiveArray(N::PrimitiveType::Int32, {std::int32_t{1}, std::int32_t{2}, std::int32_t{9}, std::int32_t{9}});
  // The values follow the order of listType's members: the array, the size, and a filler for the
  // third member. Passing the same array node to several calls makes the lists share it.
  const auto make = [&](N::NodePtr items, std::int32_t size) {
    return N::MakeClass(listType, {std::move(items), N::MakePrimitive(size), N::MakePrimitive(std::int32_t{4})});
  };
  // Two lists over one array with sizes 2 and 0 must come out as [1, 2] and empty, each cut by its
  // own size.
  const Value read = Shared().Deserialize(Stream(N::MakeObjectArray({make(capacity, 2), make(capacity, 0)})));
  EXPECT_EQ(read.array().items[0], Value::List(&Engine::TypeOf<std::int32_t>(), {1, 2}));
  EXPECT_EQ(read.array().items[1], Value::List(&Engine::TypeOf<std::int32_t>()));
  EXPECT_EQ(Engine::FromValue<std::vector<std::int32_t>>(read.array().items[0]), (std::vector<std::int32_t>{1, 2}));

  // A size beyond the array, a negative size or no array at all is refused.
  for (const auto& bad : {make(capacity, 5), make(capacity, -1), make(nullptr, 0)}) {
    // A size of 5 would run past the four elements. The null array is refused even with size 0, so
    // a missing array is not taken for an empty list.
    EXPECT_THROW(Shared().Deserialize(Stream(N::MakeObjectArray({bad}))), SerializationError);
  }
}

}  // namespace

namespace {

// A Dictionary<string,int> of one pair as BinaryFormatter records it.
N::NodePtr Dictionary(N::NodePtr value, N::TypeSpec valueType, const std::string& valueName) {
  // The value's node, type and name come from the caller, so the same helper also makes
  // dictionaries of records; the key is the text "a" each time.
  const std::string core = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  const std::string args = "[[System.String" + core + "],[" + valueName + "]]";
  const auto pairType = N::MakeClassType("System.Collections.Generic.KeyValuePair`2" + args, "",
                                         {{"key", N::TypeSpec::String()}, {"value", valueType}});
  N::ArrayData pairs;
  pairs.element = N::TypeSpec::SystemClass(pairType->name);
  // The pair is a struct, written inline in the array, and takes over the value node handed in.
  pairs.items = {N::MakeStruct(pairType, {N::MakeString("a"), std::move(value)})};
  const auto int32 = N::TypeSpec::Primitive(N::PrimitiveType::Int32);
  const auto comparer = N::MakeClass(
      N::MakeClassType("System.Collections.Generic.GenericEqualityComparer`1[[System.String" + core + "]]", "", {}), {});
  // The pairs member is typed by the pair's name with "[]" appended, so this name and the array's
  // element type must both come from pairType.
  const auto type = N::MakeClassType("System.Collections.Generic.Dictionary`2" + args, "",
                                     {{"Version", int32},
                                      {"Comparer", N::TypeSpec::SystemClass(comparer->AsClass().type->name)},
                                      {"HashSize", int32},
                                      {"KeyValuePairs", N::TypeSpec::SystemClass(pairType->name + "[]")}});
  return N::MakeClass(type, {N::MakePrimitive(std::int32_t{1}), comparer, N::MakePrimitive(std::int32_t{3}),
                             N::MakeArray(std::move(pairs))});
}

// Some .NET values have no counterpart among our types. They are carried along as nodes, and the
// test demands the same bytes back, so loading and saving loses nothing of them.
TEST(SaveSerializer, ValuesWithoutAFormHereAreKeptAndWrittenBackAsTheyWere) {
  const std::string int32Name = "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  N::ArrayData grid;
  grid.arrayType = N::BinaryArrayType::Rectangular;
  grid.element = N::TypeSpec::Primitive(N::PrimitiveType::Int32);
  // Two rows of one column: the product of the lengths, 2 x 1, must equal the number of primitives
  // in the next line.
  grid.lengths = {2, 1};
  grid.primitives = {std::int32_t{1}, std::int32_t{2}};
  const auto dateType = N::MakeClassType("System.DateTime", "", {{"ticks", N::TypeSpec::Primitive(N::PrimitiveType::Int64)},
                                                                {"dateData", N::TypeSpec::Primitive(N::PrimitiveType::UInt64)}});
  const std::vector<std::pair<const char*, N::NodePtr>> cases = {
      {"decimal", N::MakePrimitive(N::Decimal{"-1.50"})},
      {"UTC date", N::MakePrimitive(N::DateTime::FromTicks(637135310450000000, 1))},
      {"local date in the repeated hour", N::MakePrimitive(N::DateTime::FromTicks(637397478000000000, 3))},
      {"time span", N::MakePrimitive(N::TimeSpan{-15000000})},
      {"dates", N::MakePrimitiveArray(N::PrimitiveType::DateTime, {N::DateTime::FromTicks(1, 2)})},
      {"rectangular array", N::MakeArray(grid)},
      {"date record", N::MakeClass(dateType, {N::MakePrimitive(std::int64_t{5}), N::MakePrimitive(std::uint64_t{5} | (1ull << 62))})},
      {"dictionary", Dictionary(N::MakePrimitive(std::int32_t{7}), N::TypeSpec::Primitive(N::PrimitiveType::Int32), int32Name)},
      {"dictionary of records", Dictionary(N::MakeClass(N::MakeClassType("Tarnwick.Saving.Tests.Cell", kTestsLibrary,
                                                                             {{"x", N::TypeSpec::Primitive(N::PrimitiveType::Int32)},
                                                                              {"tag", N::TypeSpec::String()}}),
                                                        {N::MakePrimitive(std::int32_t{1}), N::MakeString("c")}),
                                           N::TypeSpec::Object(), "Tarnwick.Saving.Tests.Cell, " + kTestsLibrary)},
  };
  // One type object serves both entries, as in a real save, where the second entry refers back to
  // the first one's description.
  const auto entryType = N::MakeClassType(kEntryName, kSavingLibrary, {{"key", N::TypeSpec::String()}, {"value", N::TypeSpec::Object()}});
  for (const auto& [name, node] : cases) {
    SCOPED_TRACE(name);
    // As an entry's value beside a plain one, and (records only) as the root.
    const auto file = Stream(N::MakeClassArray(kEntryName, kSavingLibrary,
                                               {N::MakeStruct(entryType, {N::MakeString("kept"), node}),
                                                N::MakeStruct(entryType, {N::MakeString("plain"), N::MakePrimitive(std::int32_t{3})})}));
    const Value read = Shared().Deserialize(file);
    const auto entries = Engine::FromValue<std::vector<AdaptableSave::Entry>>(read);
    // A kept neighbour must not affect ordinary entries: this one is still converted to a plain
    // integer.
    EXPECT_EQ(entries[1].value, Value(std::int32_t{3}));
    // Compared as bytes, not as values, so a change in ids, member order or type names would count
    // as a difference too.
    EXPECT_EQ(Shared().Serialize(read), file);
    if (node->Kind() != N::NodeKind::Primitive) {
      const auto root = Stream(node);
      EXPECT_EQ(Shared().Serialize(Shared().Deserialize(root)), root);
    }
  }
  // A cycle is kept as its records, from the first object of it met, and so
  // is an object whose typed field leads to it.
  const auto ringType = N::MakeClassType("Tarnwick.Saving.Tests.RingNode", kTestsLibrary,
                                         {{"label", N::TypeSpec::String()},
                                          {"next", N::TypeSpec::Class("Tarnwick.Saving.Tests.RingNode", kTestsLibrary)}});
  N::Document graph;
  // The ring has to be made in two steps: r0 starts with a null next because r1 does not exist
  // yet, and assigning r1 two lines below closes it as r0 to r1 to r0.
  const N::NodePtr r0 = graph.Own(N::MakeClass(ringType, {N::MakeString("r0"), nullptr}));
  const N::NodePtr r1 = graph.Own(N::MakeClass(ringType, {N::MakeString("r1"), r0}));
  r0->AsClass().values[1] = r1;
  // This node is not part of the ring but points into it. A typed RingNode cannot hold a kept
  // record as its next, so lead has to be kept as well.
  const N::NodePtr lead = graph.Own(N::MakeClass(ringType, {N::MakeString("lead"), r0}));
  const N::NodePtr selfArray = graph.Own(N::MakeObjectArray({}));
  // The shortest possible cycle, an array whose one element is itself; a reader that simply
  // followed elements would not come to an end.
  selfArray->AsArray().items.push_back(selfArray);
  for (const N::NodePtr& root : {lead, selfArray}) {
    const auto bytes = Stream(N::MakeObjectArray({root}));
    const Value read = Shared().Deserialize(bytes);
    EXPECT_EQ(Shared().Serialize(read), bytes);
  }
  const auto single = Stream(N::MakeObjectArray({graph.Own(N::MakeClass(ringType, {N::MakeString("one"), nullptr}))}));
  // The same type without a cycle does convert to a typed object, so it is the cycle and not the
  // type that causes the records above to be kept.
  EXPECT_EQ(Engine::FromValue<std::shared_ptr<RingNode>>(Shared().Deserialize(single).array().items[0])->label, "one");

  // Kept records hold only types saves may hold.
  const auto unknown = Dictionary(N::MakeClass(N::MakeClassType("Game.Unknown", kTestsLibrary, {}), {}), N::TypeSpec::Object(),
                                  "Game.Unknown, " + kTestsLibrary);
  // Keeping a dictionary as nodes does not lift the type check: the unknown class inside it is
  // refused as it would be on its own.
  EXPECT_THROW(Shared().Deserialize(Stream(N::MakeObjectArray({unknown}))), N::FormatError);
  std::vector<std::string> dropped;
  // Where Deserialize fails as a whole, this call leaves out the entry it cannot build and reports
  // it. The file's single entry is the bad one, so an empty array remains.
  const Value rest = Shared().DeserializeEntries(
      Stream(N::MakeClassArray(kEntryName, kSavingLibrary, {N::MakeStruct(entryType, {N::MakeString("d"), unknown})})), dropped);
  EXPECT_EQ(rest.array().items.size(), 0u);
  ASSERT_EQ(dropped.size(), 1u);
  // The report begins with the entry's key, which tells the reader of a log what was lost from the
  // save.
  EXPECT_TRUE(dropped[0].starts_with("d: ")) << dropped[0];
}

}  // namespace
