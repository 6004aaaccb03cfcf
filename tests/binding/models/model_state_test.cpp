/*
 * Checks how a data model turns its saved members into records or JSON text, how it reads them
 * back, and which inputs it refuses. Most tests build a model with the shared helpers, write or
 * read its state, then compare member values, listener calls and captured error lines. Reading
 * goes by GUID text: a saved member without a usable record takes its default, while broken text
 * or a repeated record GUID throws. A LogCapture has to exist before the call whose errors it
 * counts. The last test covers a hash over the members' GUIDs, names and order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "binding/models/mvvm_hash_utility.hpp"
#include "binding/models/register_member_types.hpp"
#include "engine/log.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;
using Runtime::DataModel;
using Record = DataModel::MemberSave;

namespace {

// Boss is 7 rather than 1, so the JSON tests can tell the stored number from the position in the
// list.
enum class Stage : std::int32_t { Intro = 0, Boss = 7 };
ENGINE_ENUM_TYPE(Stage)
ENGINE_REGISTER_ENUM(Stage, "Tests.Models.Stage", "Tests", {"Intro", 0}, {"Boss", 7})
[[maybe_unused]] const bool stageRegistered = Runtime::RegisterMemberTypes<Stage>();

// Boxes exactly a 32-bit integer. The width matters, because an int member refuses a boxed 64-bit
// 3 instead of converting it.
Engine::Value I(std::int32_t v) { return Engine::Value(v); }

// Four members give two records: neither "speed" nor the event "died" has its save flag set, and
// the gap they leave does not disturb the order of the others.
TEST(ModelState, GetStateRecordsSavedMembersInOrder) {
  auto unsaved = Member<Members::FloatProperty>("speed");
  unsaved->SetValueWithoutNotify(2.f);
  DataModel* model = Model("M", {Saved<Members::IntProperty>("coins", 5, 0), unsaved,
                                 Saved<Members::StringProperty>("nick", std::string("Ann"), std::string()),
                                 Member<Runtime::VoidEvent>("died")});
  EXPECT_EQ(model->GetState(), (std::vector<Record>{{"coins", I(5)}, {"nick", Engine::Value("Ann")}}));
}

TEST(ModelState, SetStateRestoresRecordsAndDefaultsTheRest) {
  auto coins = Saved<Members::IntProperty>("coins", 5, 0);
  auto lives = Saved<Members::IntProperty>("lives", 3, 3);
  auto speed = Member<Members::FloatProperty>("speed");
  speed->SetValueWithoutNotify(2.f);
  DataModel* model = Model("M", {coins, lives, speed});
  Calls calls;
  coins->VoidValueChanged().Add([&] { calls("coins"); });
  lives->VoidValueChanged().Add([&] { calls("lives"); });

  // Going to the defaults changes coins from 5 to 0 but leaves lives at 3, so one call is logged.
  // Both start values were written without notification.
  model->SetDefaultState();
  EXPECT_EQ(coins->Value(), 0);
  EXPECT_EQ(lives->Value(), 3);
  EXPECT_EQ(speed->Value(), 2.f) << "unsaved members keep their values";
  EXPECT_EQ(calls.log, (std::vector<std::string>{"coins"})) << "only members whose value differed notify";

  calls.log.clear();
  // The records stand in the reverse of member order and "ghost" matches no member. Members, not
  // records, therefore decide the order of the writes: coins notifies before lives although its
  // record comes last.
  const std::vector<Record> records = {{"lives", I(1)}, {"ghost", I(9)}, {"coins", I(8)}};
  model->SetState(records);
  EXPECT_EQ(coins->Value(), 8);
  EXPECT_EQ(lives->Value(), 1);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"coins", "lives"})) << "in member order";
  EXPECT_EQ(model->GetState(), (std::vector<Record>{{"coins", I(8)}, {"lives", I(1)}}))
      << "a record of no member is not written back";
}

TEST(ModelState, RecordOfTheWrongTypeDefaultsThatMemberOnly) {
  // Start value, default and record value all differ for each member, so the result shows which
  // path was taken. For b, 1 would mean untouched, 3 restored and 20 defaulted.
  auto a = Saved<Members::IntProperty>("a", 1, 10);
  auto b = Saved<Members::IntProperty>("b", 1, 20);
  auto c = Saved<Members::StringProperty>("c", std::string("x"), std::string("d"));
  DataModel* model = Model("M", {a, b, c});
  Engine::LogCapture log;
  // The 3 for b would fit into 32 bits, but it is boxed as a 64-bit integer, and the type has to
  // match exactly.
  const std::vector<Record> records = {{"a", I(2)}, {"b", Engine::Value(std::int64_t{3})}, {"c", Engine::Value("y")}};
  model->SetState(records);
  EXPECT_EQ(a->Value(), 2);
  EXPECT_EQ(b->Value(), 20);
  EXPECT_EQ(c->Value(), "y") << "the members after the bad record are still restored";
  // Stops the test here if nothing was logged, since the next line reads the first entry.
  ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_NE(log.entries()[0].message.find("guid b"), std::string::npos) << log.entries()[0].message;
}

TEST(ModelState, DuplicateRecordGuidsFailBeforeAnyMemberChanges) {
  auto a = Saved<Members::IntProperty>("a", 1, 0);
  DataModel* model = Model("M", {a});
  const std::vector<Record> records = {{"a", I(2)}, {"a", I(3)}};
  EXPECT_THROW(model->SetState(records), Engine::ArgumentError);
  // The value is neither 2 from the first record nor the default 0, so the check for repeated
  // GUIDs has to run over all records before the first write.
  EXPECT_EQ(a->Value(), 1);
}

TEST(ModelState, DuplicateMemberGuidsAndSharedHashes) {
  auto first = Saved<Members::IntProperty>("same", 1, 0);
  first->SetName("First");
  auto second = Saved<Members::IntProperty>("same", 2, 0);
  second->SetName("Second");
  // These two GUID texts differ, but the test uses them as a pair that shares one hash. A lookup
  // by hash alone would mix up their records.
  auto x = Saved<Members::IntProperty>("coins-axky", 3, 0);
  auto y = Saved<Members::IntProperty>("coins-gx-y", 4, 0);
  DataModel* model = Model("M", {first, second, x, y});
  Engine::LogCapture log;
  // The first member with a GUID wins: "same" is recorded once with 1, and the 2 of the second
  // member is left out with one error line.
  EXPECT_EQ(model->GetState(), (std::vector<Record>{{"same", I(1)}, {"coins-axky", I(3)}, {"coins-gx-y", I(4)}}));
  ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(log.entries()[0].message,
            "Duplicate guid for member Second (Tarnwick.MVVM.Runtime.Members.IntProperty) with guid same. Its state "
            "won't be serialized");
  const std::vector<Record> records = {{"coins-axky", I(30)}, {"coins-gx-y", I(40)}};
  model->SetState(records);
  EXPECT_EQ(x->Value(), 30) << "records are keyed by the GUID text, not the hash";
  EXPECT_EQ(y->Value(), 40);
}

TEST(ModelState, MissingMemberEntryIsSkipped) {
  auto a = Saved<Members::IntProperty>("a", 1, 0);
  // The empty entry comes first, so a loop that stopped at it would never reach a.
  DataModel* model = Model("M", {nullptr, a});
  Engine::LogCapture log;
  EXPECT_EQ(model->GetState(), (std::vector<Record>{{"a", I(1)}}));
  model->SetDefaultState();
  EXPECT_EQ(a->Value(), 0);
  // The capture spans both GetState and SetDefaultState, so the test looks for the message instead
  // of fixing how often it appears.
  EXPECT_TRUE(log.Contains("Member on index 0 is missing in model M (Tarnwick.MVVM.Runtime.DataModel)",
                           Engine::LogLevel::Error));
}

TEST(ModelState, MemberSaveIsARegisteredRecord) {
  const Engine::TypeInfo* type = Engine::TypeRegistry::Find("Tarnwick.MVVM.Runtime.DataModel+MemberSave", "Tarnwick.MVVM.Runtime");
  ASSERT_NE(type, nullptr);
  // Compares addresses: looking the type up by name has to give the same TypeInfo object as
  // StaticType, not an equal copy.
  EXPECT_EQ(type, &Record::StaticType());
  EXPECT_EQ(type->kind, Engine::TypeKind::Struct);
  // The field count is asserted before the fields are read by index. The order, guid before data,
  // is the one the JSON text shows too.
  ASSERT_EQ(type->fields.size(), 2u);
  EXPECT_EQ(type->fields[0].name, "guid");
  EXPECT_EQ(type->fields[1].name, "data");
  const std::vector<Record> records = {{"coins", I(5)}};
  const Engine::Value boxed = Engine::ToValue(records);
  ASSERT_TRUE(boxed.IsArray());
  // This reference points into boxed, which has to live as long as r is used.
  const auto& r = boxed.array().items.at(0).record();
  EXPECT_EQ(r.type, type);
  EXPECT_EQ(*r.Find("guid"), Engine::Value("coins"));
  EXPECT_EQ(*r.Find("data"), I(5));
  // Boxing and unboxing a whole list has to give equal records, with the type inside each data
  // value kept.
  EXPECT_EQ(Engine::FromValue<std::vector<Record>>(boxed), records);
}

TEST(ModelStateJson, CompactAndPrettyForms) {
  auto flag = Saved<Members::BoolProperty>("flag", true, false);
  DataModel* one = Model("One", {flag});
  EXPECT_EQ(one->SerializeAsJSON(false), R"([{"guid":"flag","data":true}])");

  DataModel* empty = Model("Empty", {});
  // With no records the compact and the pretty form are the same two characters, without a line
  // break.
  EXPECT_EQ(empty->SerializeAsJSON(false), "[]");
  EXPECT_EQ(empty->SerializeAsJSON(true), "[]");

  // The three members cover a whole-number float, which keeps its point as 1.0, a filled list and
  // an empty one. In the pretty form a filled list takes one line per item, while an empty one
  // stays "[]".
  auto ratio = Saved<Members::FloatProperty>("ratio", 1.f, 0.f);
  auto list = Saved<Members::IntCollectionProperty>("list", std::vector<int>{1, 2}, std::vector<int>{});
  auto none = Saved<Members::StringCollectionProperty>("none", std::vector<std::string>{}, std::vector<std::string>{});
  DataModel* model = Model("M", {ratio, list, none});
  EXPECT_EQ(model->SerializeAsJSON(false),
            R"([{"guid":"ratio","data":1.0},{"guid":"list","data":[1,2]},{"guid":"none","data":[]}])");
  EXPECT_EQ(model->SerializeAsJSON(true),
            "[\n"
            "  {\n"
            "    \"guid\": \"ratio\",\n"
            "    \"data\": 1.0\n"
            "  },\n"
            "  {\n"
            "    \"guid\": \"list\",\n"
            "    \"data\": [\n"
            "      1,\n"
            "      2\n"
            "    ]\n"
            "  },\n"
            "  {\n"
            "    \"guid\": \"none\",\n"
            "    \"data\": []\n"
            "  }\n"
            "]");
}

TEST(ModelStateJson, NumbersAndTextForms) {
  struct Case {
    std::shared_ptr<Runtime::DataModelMember> member;
    const char* data;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 0.1f is written with the fewest digits that read back, not as 0.100000001, and -0 keeps its
  // sign. NaN and the infinities are quoted, because JSON has no numbers for them.
  // -9007199254740993 is one beyond what a double can hold exactly, so it would come out changed
  // if longs passed through a double. An enumeration is written as its number. Quotes, backslashes
  // and line breaks are escaped, while é stays as UTF-8.
  const std::vector<Case> cases = {
      {Saved<Members::FloatProperty>("m", 0.1f, 0.f), "0.1"},
      {Saved<Members::FloatProperty>("m", -0.f, 0.f), "-0.0"},
      {Saved<Members::FloatProperty>("m", nan, 0.f), "\"NaN\""},
      {Saved<Members::FloatProperty>("m", inf, 0.f), "\"Infinity\""},
      {Saved<Members::FloatProperty>("m", -inf, 0.f), "\"-Infinity\""},
      {Saved<Members::DoubleProperty>("m", 0.1, 0.), "0.1"},
      {Saved<Members::DoubleProperty>("m", 1e300, 0.), "1e+300"},
      {Saved<Members::LongProperty>("m", std::int64_t{-9007199254740993}, std::int64_t{0}), "-9007199254740993"},
      {Saved<Runtime::DataModelProperty<Stage>>("m", Stage::Boss, Stage::Intro), "7"},
      {Saved<Members::StringProperty>("m", std::string("a\"b\\\n\xC3\xA9"), std::string()), R"("a\"b\\\né")"},
  };
  for (const auto& c : cases) {
    // Each case gets a model of its own, so they can all use the GUID "m" and the same surrounding
    // text.
    DataModel* model = Model("M", {c.member});
    EXPECT_EQ(model->SerializeAsJSON(false), std::string(R"([{"guid":"m","data":)") + c.data + "}]") << c.data;
  }
}

TEST(ModelStateJson, ReadsBackWhatItWrites) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Builds the same list of members twice: with true they hold the values to be written, with
  // false their defaults. GUIDs, types and order match, so source and target can be compared by
  // index.
  auto make = [&](bool written) {
    auto pick = [written](auto a, auto b) { return written ? a : b; };
    // Some values sit at the edge of what text can carry: 1 << 60 is too large for exact steps of
    // one in a double, 3.4028235e38f is the largest float, and 0.1 + 0.2 needs 17 digits
    // (0.30000000000000004).
    return std::vector<std::shared_ptr<Runtime::DataModelMember>>{
        Saved<Members::BoolProperty>("bool", pick(true, false), false),
        Saved<Members::IntProperty>("int", pick(-123, 0), 0),
        Saved<Members::LongProperty>("long", pick(std::int64_t{1} << 60, std::int64_t{0}), std::int64_t{0}),
        Saved<Members::FloatProperty>("float", pick(3.4028235e38f, 0.f), 0.f),
        Saved<Members::FloatProperty>("nan", pick(nan, 0.f), 0.f),
        Saved<Members::DoubleProperty>("double", pick(0.1 + 0.2, 0.), 0.),
        Saved<Members::StringProperty>("text", pick(std::string("h\xC3\xA9llo \"x\""), std::string()), std::string()),
        Saved<Runtime::DataModelProperty<Stage>>("stage", pick(Stage::Boss, Stage::Intro), Stage::Intro),
        Saved<Members::IntCollectionProperty>("ints", pick(std::vector<int>{3, -1}, std::vector<int>{}), std::vector<int>{}),
        Saved<Members::StringCollectionProperty>("texts", pick(std::vector<std::string>{"a", ""}, std::vector<std::string>{}),
                                                 std::vector<std::string>{}),
        Saved<Runtime::DataModelCollectionProperty<float>>("floats",
                                                          pick(std::vector<float>{1.f, 0.3f}, std::vector<float>{}),
                                                          std::vector<float>{}),
        Saved<Runtime::DataModelCollectionProperty<Stage>>(
            "stages", pick(std::vector<Stage>{Stage::Boss, Stage::Intro}, std::vector<Stage>{}), std::vector<Stage>{}),
    };
  };
  DataModel* source = Model("Source", make(true));
  DataModel* target = Model("Target", make(false));
  for (bool pretty : {false, true}) {
    // Without this reset the pretty pass could succeed on values left behind by the compact pass.
    target->SetDefaultState();
    Engine::LogCapture log;
    target->DeserializedAsJSON(source->SerializeAsJSON(pretty));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    for (std::size_t i = 0; i < source->_members.size(); ++i) {
      const Engine::Value a = source->_members[i]->State();
      const Engine::Value b = target->_members[i]->State();
      // NaN is not equal to itself in floating-point comparison, so NaN on both sides is accepted
      // separately. The type checks come first, so As<float> is reached only for values that hold
      // a float.
      const bool bothNaN = a.Is<float>() && b.Is<float>() && std::isnan(a.As<float>()) && std::isnan(b.As<float>());
      EXPECT_TRUE(a == b || bothNaN) << source->_members[i]->GUID() << " pretty=" << pretty;
    }
  }
}

TEST(ModelStateJson, FloatsRoundTripBitForBit) {
  // A fixed seed gives the same 2000 bit patterns on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  auto member = Saved<Members::FloatProperty>("f", 0.f, 0.f);
  DataModel* model = Model("M", {member});
  for (int i = 0; i < 2000; ++i) {
    std::uint32_t bits = rng();
    float value;
    // Copies the bits as they are; a cast would convert the number instead.
    std::memcpy(&value, &bits, sizeof value);
    // NaN and infinity are left out. The text "NaN" cannot say which of the many NaN bit patterns
    // was written, so a bitwise comparison could not hold.
    if (!std::isfinite(value)) continue;
    member->SetValueWithoutNotify(value);
    const std::string json = model->SerializeAsJSON(false);
    // Clears the member first, so that the value compared below has to come from the text.
    member->SetValueWithoutNotify(0.f);
    model->DeserializedAsJSON(json);
    std::uint32_t back;
    const float read = member->Value();
    std::memcpy(&back, &read, sizeof back);
    // Compares bits rather than floats, because 0.f == -0.f is true and would hide a lost sign.
    ASSERT_EQ(back, bits) << json;
  }
}

TEST(ModelStateJson, BadInputIsReported) {
  auto a = Saved<Members::IntProperty>("a", 1, 10);
  auto b = Saved<Members::IntProperty>("b", 1, 20);
  DataModel* model = Model("M", {a, b});
  Engine::LogCapture log;
  // The text itself is valid JSON, so nothing is thrown: "many" costs a its record and one error
  // line, and b is still read.
  model->DeserializedAsJSON(R"([{"guid":"a","data":"many"},{"guid":"b","data":2}])");
  EXPECT_EQ(a->Value(), 10) << "a value of the wrong form gives that member its default";
  EXPECT_EQ(b->Value(), 2);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  // 4294967296 is 2^32. Cut down to 32 bits it would become 0, so the expected 10 also shows that
  // the number is refused and not truncated.
  model->DeserializedAsJSON(R"([{"guid":"a","data":4294967296}])");
  EXPECT_EQ(a->Value(), 10) << "out of range for a 32-bit integer";
  // These four inputs fail as a whole. Text that breaks off and an object in place of the outer
  // array are format errors, a record without a GUID is a null argument, and a repeated GUID is an
  // argument error. None of them changes a.
  EXPECT_THROW(model->DeserializedAsJSON("[{\"guid\":"), Engine::FormatError);
  EXPECT_THROW(model->DeserializedAsJSON(R"({"guid":"a"})"), Engine::FormatError);
  EXPECT_THROW(model->DeserializedAsJSON(R"([{"data":1}])"), Engine::ArgumentNullError);
  EXPECT_THROW(model->DeserializedAsJSON(R"([{"guid":"a","data":1},{"guid":"a","data":2}])"), Engine::ArgumentError);
  EXPECT_EQ(a->Value(), 10);
  model->DeserializedAsJSON("[]");
  EXPECT_EQ(b->Value(), 20) << "an empty array gives every saved member its default";
}

TEST(ModelStateJson, DataOutsideAMembersTypeGivesThatMemberItsDefault) {
  // Each is refused for that member alone, with one error line.
  struct Case {
    std::shared_ptr<Runtime::DataModelMember> member;
    const char* data;
  };
  // Every start value differs from its default, which the last check in the loop depends on. The
  // text "nan" is refused since only the spelling "NaN" is read, and an int takes neither form.
  // 2.5 is not rounded, 18446744073709551615 is 2^64 - 1 and too large for a signed long, and 1
  // does not count as true. In a list one bad item is enough: [1, 4294967296] gives the empty
  // default, not [1].
  const std::vector<Case> cases = {
      {Saved<Members::FloatProperty>("m", 1.f, 0.5f), "1e300"},  // beyond a Single
      {Saved<Members::FloatProperty>("m", 1.f, 0.5f), "\"nan\""},
      {Saved<Members::IntProperty>("m", 1, 4), "\"NaN\""},
      {Saved<Members::IntProperty>("m", 1, 4), "2.5"},
      {Saved<Members::LongProperty>("m", std::int64_t{1}, std::int64_t{4}), "18446744073709551615"},
      {Saved<Members::BoolProperty>("m", true, false), "1"},
      {Saved<Runtime::DataModelProperty<Stage>>("m", Stage::Boss, Stage::Intro), "\"Final\""},
      {Saved<Members::IntCollectionProperty>("m", std::vector<int>{1}, std::vector<int>{}), "[1, 4294967296]"},
      {Saved<Members::IntCollectionProperty>("m", std::vector<int>{1}, std::vector<int>{}), "{\"0\": 1}"},
  };
  for (const auto& c : cases) {
    DataModel* model = Model("M", {c.member});
    // Kept from before the read, to prove that the member really moved to its default and did not
    // just stay as it was.
    const Engine::Value written = c.member->State();
    Engine::LogCapture log;
    model->DeserializedAsJSON(std::string(R"([{"guid":"m","data":)") + c.data + "}]");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u) << c.data;
    EXPECT_EQ(c.member->State(), c.member->DefaultState()) << c.data;
    EXPECT_NE(c.member->State(), written) << c.data;
  }
  // Nesting too deep to read is a broken text, not a crash.
  auto member = Saved<Members::IntProperty>("m", 1, 4);
  DataModel* model = Model("M", {member});
  // 100000 nested arrays: a reader that called itself for each level without a limit could run out
  // of stack. Unlike the cases above, this refuses the whole text, not one member.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(model->DeserializedAsJSON(R"([{"guid":"m","data":)" + deep + "}]"), Engine::FormatError);
}

TEST(ModelHash, SumsUpGuidsNamesAndOrder) {
  // Builds a new model from (GUID, name) pairs for each call, so equal hashes can come only from
  // equal content, not from a shared object.
  auto hashOf = [](std::vector<std::pair<std::string, std::string>> members) {
    std::vector<std::shared_ptr<Runtime::DataModelMember>> made;
    for (auto& [guid, name] : members) made.push_back(Member<Members::IntProperty>(guid, name));
    return Runtime::MVVMHashUtility::ScriptGenerationSensitiveHash(*Model("M", made));
  };
  // A model without members hashes to zero, so zero can stand for "nothing in it"; the base model
  // below must not hit it.
  EXPECT_TRUE(hashOf({}).IsZero());
  const auto base = hashOf({{"a", "Coins"}, {"b", "Lives"}});
  EXPECT_FALSE(base.IsZero());
  EXPECT_EQ(base, hashOf({{"a", "Coins"}, {"b", "Lives"}}));
  EXPECT_NE(base, hashOf({{"b", "Lives"}, {"a", "Coins"}})) << "order";
  EXPECT_NE(base, hashOf({{"a", "Coins"}, {"b", "Live"}})) << "name";
  EXPECT_NE(base, hashOf({{"a", "Coins"}, {"c", "Lives"}})) << "guid";
  EXPECT_NE(base, hashOf({{"a", "Coins"}})) << "count";
  // Both pairs join to "abc". The hash therefore has to mark where the GUID ends and the name
  // begins.
  EXPECT_NE(hashOf({{"ab", "c"}}), hashOf({{"a", "bc"}})) << "text boundaries";
  EXPECT_EQ(base.ToString().size(), 32u);

  Engine::LogCapture log;
  DataModel* withHole = Model("Holes", {Member<Members::IntProperty>("a", "Coins"), nullptr});
  // Only the log matters here. The hole sits at index 1, after a real member, and the call has to
  // get past it without throwing.
  Runtime::MVVMHashUtility::ScriptGenerationSensitiveHash(*withHole);
  EXPECT_TRUE(log.Contains("Member on index 1 is missing in model Holes (Tarnwick.MVVM.Runtime.DataModel)",
                           Engine::LogLevel::Error));
}

}  // namespace
