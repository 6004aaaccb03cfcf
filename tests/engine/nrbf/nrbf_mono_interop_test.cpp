// Interop with a real BinaryFormatter (Mono's). The C# program in mono/ is
// compiled once per test run into a temporary folder; it writes the test graphs,
// prints them in the canonical text, and reads back the files we write.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/application.hpp"
#include "tests/support/process.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/nrbf/engine_type_names.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "tests/engine/nrbf/nrbf_test_support.hpp"


namespace {

using TestSupport::Execute;
using TestSupport::Outcome;
using TestSupport::ParseLines;
using TestSupport::ReadText;

namespace fs = std::filesystem;
using namespace Engine::Nrbf;
using NrbfTest::Canonical;

// These names go into the records as they stand. BinaryFormatter looks its classes up by them, so
// they must match the types and assemblies built from the C# sources or Mono cannot read our
// files.
const std::string kSaving(NrbfTest::kSavingLibrary);
const std::string kMvvm(NrbfTest::kMvvmLibrary);
const std::string kEntry(NrbfTest::kEntryTypeName);
const std::string kMemberSave(NrbfTest::kMemberSaveTypeName);
const std::string kEngine(kEngineLibrary);
const std::string kLegacyLibrary = "Game.Legacy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The C# program is itself the library of Pose, Holder and SEntry, so this name follows from its
// output file NrbfInterop.exe.
const std::string kInteropLibrary = "NrbfInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The cases the C# program knows, but "legacy", which only Mono writes.
const std::vector<std::string> kCases = {"entries", "member_saves", "vectors", "primitives", "shapes",
                                         "cycle",   "pose",         "structs", "legacy_bound"};

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  Engine::ReadFileInto(path, bytes);
  return bytes;
}

// The stream is closed when the function returns, so the bytes are flushed before a Mono process
// opens the file.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}




// The graphs of the C# cases, built here from nothing.
class Graphs {
 public:
  // The names are those in kCases, and each graph must equal the one the C# program builds under
  // the same name, since both are compared as canonical text.
  NodePtr Build(const std::string& name) {
    if (name == "entries") return BuildEntries();
    if (name == "member_saves") return BuildMemberSaves();
    if (name == "vectors") return BuildVectors();
    if (name == "primitives") return BuildPrimitives();
    if (name == "shapes") return BuildShapes();
    if (name == "cycle") return BuildCycle();
    if (name == "pose") return BuildPose();
    if (name == "structs") return BuildStructs();
    // What the "legacy" file must look like once BindLegacy has renamed its types: ordinary
    // entries under the current names, with no trace of the old ones.
    if (name == "legacy_bound") {
      return Entries({E("coins", I32(250)), E("name", S("Tarn")), E("nested", E("inner", P(1.5f)))});
    }
    // The caller asserts on null, so a case added to kCases without a builder here fails under its
    // own name.
    return nullptr;
  }

 private:
  // The C++ type of the argument picks the recorded primitive type, so suffixes and casts at the
  // calls matter: P(1.5f) is a Single, while P(-2.25) is a Double.
  static NodePtr P(PrimitiveValue value) { return MakePrimitive(std::move(value)); }
  static NodePtr I32(std::int32_t value) { return P(value); }
  static NodePtr S(std::string text) { return MakeString(std::move(text)); }

  // The key is value 0 and the payload value 1, in the member order of entry_; BuildCycle relies
  // on that index. Entries and entry lists go through document_.Own, and they are the nodes that
  // BuildCycle ties into loops.
  NodePtr E(std::string key, NodePtr value) {
    return document_.Own(MakeClass(entry_, {S(std::move(key)), std::move(value)}));
  }
  // The root of each case except "structs", and also usable as a value inside an entry, as
  // "package" shows.
  NodePtr Entries(std::vector<NodePtr> items) {
    return document_.Own(MakeClassArray(kEntry, kSaving, std::move(items)));
  }
  // The Engine types are value types in C#, hence MakeStruct and not MakeClass. The values must
  // follow the member order of the matching class type below.
  NodePtr Vector3(float x, float y, float z) { return MakeStruct(vector3_, {P(x), P(y), P(z)}); }
  NodePtr Vector3Int(std::int32_t x, std::int32_t y, std::int32_t z) { return MakeStruct(vector3Int_, {I32(x), I32(y), I32(z)}); }
  NodePtr Quaternion(float x, float y, float z, float w) { return MakeStruct(quaternion_, {P(x), P(y), P(z), P(w)}); }

  NodePtr BuildEntries() {
    // One node placed under two keys below. Building the entry twice would give two equal objects,
    // which is a different graph from one object referenced twice.
    const NodePtr shared = E("shared", I32(5));
    // Several values are here because a careless conversion loses them: the sign of -0.0f, the
    // exact bits of the NaN, and 1 << 40, which does not fit in 32 bits. The "unicode" text takes
    // 15 bytes in UTF-8 but 10 UTF-16 units, because its last character is a surrogate pair in C#,
    // so byte and character counts cannot be mixed up unnoticed.
    return Entries({
        E("int", I32(42)), E("int_min", I32(std::numeric_limits<std::int32_t>::min())), E("float", P(1.5f)),
        E("float_neg_zero", P(-0.0f)), E("float_nan", P(NrbfTest::FloatFromBits(0xFFC00001))), E("double", P(-2.25)),
        E("bool", P(true)), E("bool_false", P(false)), E("string", S("text")),
        E("unicode", S("h\xC3\xA9llo \xE2\x82\xAC \xF0\x9D\x84\x9E")), E("empty", S("")),
        E("long", P(std::int64_t{1} << 40)), E("floats", MakePrimitiveArray(PrimitiveType::Single, {0.5f, -1.f, 3.25f})),
        E("ints", MakePrimitiveArray(PrimitiveType::Int32, {std::int32_t{1}, std::int32_t{-2}, std::int32_t{3}})),
        E("strings", MakeStringArray({S("a"), nullptr, S("c")})), E("nested", E("inner", I32(7))),
        E("package", Entries({E("inner_int", I32(-7)), E("inner_text", S("deep"))})), E("shared_a", shared),
        E("shared_b", shared), E("null", nullptr),
    });
  }

  NodePtr BuildMemberSaves() {
    // The object member takes an int, a string, an array, null and a float in turn. The second
    // list below is empty, so its element type is known only from the array record itself.
    const auto save = [&](const char* guid, NodePtr data) { return MakeClass(memberSave_, {S(guid), std::move(data)}); };
    return Entries({
        E("6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8",
          MakeClassArray(kMemberSave, kMvvm,
                         {save("0b1c2d3e-0001-4000-8000-000000000001", I32(120)),
                          save("0b1c2d3e-0002-4000-8000-000000000002", S("Tarn")),
                          save("0b1c2d3e-0003-4000-8000-000000000003",
                               MakePrimitiveArray(PrimitiveType::Int32, {std::int32_t{3}, std::int32_t{1}, std::int32_t{2}})),
                          save("0b1c2d3e-0004-4000-8000-000000000004", nullptr),
                          save("0b1c2d3e-0005-4000-8000-000000000005", P(0.75f))})),
        E("a0b1c2d3-e4f5-4a6b-8c7d-8e9fa0b1c2d3", MakeClassArray(kMemberSave, kMvvm, {})),
    });
  }

  NodePtr BuildVectors() {
    // The same sharing as in BuildEntries, but with a struct held in an object member, which is a
    // boxed value in C#.
    const NodePtr shared = Vector3(4.f, 5.f, 6.f);
    return Entries({E("position", Vector3(1.5f, -2.f, 0.f)), E("cell", Vector3Int(1, -2, 3)),
                    E("rotation", Quaternion(0.f, 0.f, 0.70710677f, 0.70710677f)), E("shared_a", shared),
                    E("shared_b", shared)});
  }

  NodePtr BuildPrimitives() {
    // Many values sit where a wrong width or sign would show: 4000000000 is above the Int32
    // maximum, and 18000000000000000000 is above the Int64 maximum. The largest decimal is 2^96 -
    // 1, more digits than a double can hold. A TimeSpan counts ticks of 100 ns, so 15000000 is 1.5
    // seconds. The second argument of FromTicks is the kind, 1 for UTC.
    return Entries({
        E("byte", P(std::uint8_t{200})), E("sbyte", P(std::int8_t{-100})), E("short", P(std::int16_t{-30000})),
        E("ushort", P(std::uint16_t{60000})), E("uint", P(std::uint32_t{4000000000u})),
        E("ulong", P(std::uint64_t{18000000000000000000ull})), E("char", P(char16_t{'A'})),
        E("char_e", P(char16_t{0xE9})), E("char_euro", P(char16_t{0x20AC})), E("decimal", P(Decimal{"-12.345"})),
        E("decimal_max", P(Decimal{"79228162514264337593543950335"})),
        E("datetime_utc", P(DateTime::FromTicks(637135310450000000, 1))), E("datetime", P(DateTime::FromTicks(1, 0))),
        E("timespan", P(TimeSpan{15000000})), E("double_tiny", P(NrbfTest::DoubleFromBits(1))),
        E("long_min", P(std::numeric_limits<std::int64_t>::min())),
    });
  }

  NodePtr BuildShapes() {
    // Filling slots 0, 4 and 309 leaves null runs of 3 (slots 1 to 3) and 304 (slots 5 to 308).
    // The second is over 255, so its count does not fit the one-byte null run record and needs the
    // one with a 32-bit count.
    std::vector<NodePtr> objects(310);
    objects[0] = I32(1);
    objects[4] = S("x");
    objects[309] = P(2.5);
    ArrayData grid;
    grid.arrayType = BinaryArrayType::Rectangular;
    grid.element = TypeSpec::Primitive(PrimitiveType::Int32);
    // Two rows of three, stored flat with the last index running fastest: 1 2 3, then 4 5 6. The
    // number of primitives must equal the product of the lengths.
    grid.lengths = {2, 3};
    for (std::int32_t i = 1; i <= 6; ++i) grid.primitives.push_back(i);
    ArrayData jagged;
    jagged.arrayType = BinaryArrayType::Jagged;
    jagged.element = TypeSpec::PrimitiveArray(PrimitiveType::Int32);
    // The rows are nodes of their own and go into items, not primitives. Their lengths differ and
    // the middle one is null, which a rectangular array could not express.
    jagged.items = {MakePrimitiveArray(PrimitiveType::Int32, {std::int32_t{1}}), nullptr,
                    MakePrimitiveArray(PrimitiveType::Int32, {std::int32_t{2}, std::int32_t{3}})};
    // Used for both items of "same_strings", so the second is a reference to the first string and
    // not another copy of it.
    const NodePtr twice = S("twice");
    return Entries({
        E("objects", MakeObjectArray(objects)), E("grid", MakeArray(grid)), E("jagged", MakeArray(jagged)),
        E("empty_floats", MakePrimitiveArray(PrimitiveType::Single, {})), E("empty_objects", MakeObjectArray({})),
        E("bytes", MakePrimitiveArray(PrimitiveType::Byte, {std::uint8_t{0}, std::uint8_t{255}, std::uint8_t{7}})),
        E("bools", MakePrimitiveArray(PrimitiveType::Boolean, {true, false})),
        E("doubles", MakePrimitiveArray(PrimitiveType::Double, {1e300, -0.5})),
        E("chars", MakePrimitiveArray(PrimitiveType::Char, {char16_t{'a'}, char16_t{0x20AC}})),
        E("decimals", MakePrimitiveArray(PrimitiveType::Decimal, {Decimal{"1.5"}, Decimal{"-1"}})),
        E("longs", MakePrimitiveArray(PrimitiveType::Int64, {std::int64_t{-1}, std::numeric_limits<std::int64_t>::max()})),
        E("same_strings", MakeStringArray({twice, twice})),
    });
  }

  NodePtr BuildCycle() {
    // A loop cannot be built in one expression, because a node must exist before something can
    // point to it. The root therefore starts empty and gets its items last.
    const NodePtr root = Entries({});
    const NodePtr a = E("a", nullptr);
    // Value 1 is the entry's value. It was null until now and closes the loop a -> b -> a.
    a->AsClass().values[1] = E("b", a);
    // The root also holds itself through "self", so a walk over this graph ends only if it
    // remembers the nodes it has visited.
    root->AsArray().items = {E("self", root), E("loop", a)};
    return root;
  }

  NodePtr BuildPose() {
    // The first three members are declared with struct types, unlike the object members of an
    // entry, so these structs sit in typed fields and are not boxed.
    const auto pose = [&](NodePtr position, NodePtr rotation, NodePtr cell, NodePtr name) {
      return MakeClass(pose_, {std::move(position), std::move(rotation), std::move(cell), std::move(name)});
    };
    // Two records of one class: the second can reuse the metadata of the first, and its null name
    // puts a null in a String member.
    return Entries({
        E("pose", pose(Vector3(1.f, 2.f, 3.f), Quaternion(0.f, 0.f, 0.f, 1.f), Vector3Int(7, 8, 9), S("spawn"))),
        E("pose_again", pose(Vector3(-1.f, 0.f, 0.5f), Quaternion(0.5f, 0.5f, 0.5f, 0.5f), Vector3Int(0, 0, -1), nullptr)),
    });
  }

  NodePtr BuildStructs() {
    const auto entry = MakeClassType("NrbfInterop.SEntry", kInteropLibrary,
                                     {{"key", TypeSpec::String()}, {"value", TypeSpec::Object()}});
    const auto holder = MakeClassType("NrbfInterop.Holder", kInteropLibrary,
                                      {{"inner", TypeSpec::Class("NrbfInterop.SEntry", kInteropLibrary)}});
    // A struct whose only member is another struct, so one array item nests two levels of inline
    // values.
    const auto hold = [&](const char* key, NodePtr value) {
      return MakeStruct(holder, {MakeStruct(entry, {S(key), std::move(value)})});
    };
    // The array's items are structs themselves. The second holds a class instance in the inner
    // object member, so a referenced object hangs below two levels of structs.
    return MakeClassArray("NrbfInterop.Holder", kInteropLibrary,
                          {hold("a", I32(1)), hold("b", MakeClass(memberSave_, {S("g"), I32(2)}))});
  }

  static TypeSpec Single() { return TypeSpec::Primitive(PrimitiveType::Single); }
  static TypeSpec Int32() { return TypeSpec::Primitive(PrimitiveType::Int32); }

  Document document_;
  // The order of the members in these types is the order in which the builders above pass their
  // values; a change in one place needs the same change in the other.
  ClassTypePtr entry_ = MakeClassType(kEntry, kSaving, {{"key", TypeSpec::String()}, {"value", TypeSpec::Object()}});
  ClassTypePtr memberSave_ =
      MakeClassType(kMemberSave, kMvvm, {{"guid", TypeSpec::String()}, {"data", TypeSpec::Object()}});
  ClassTypePtr vector3_ =
      MakeClassType(std::string(kVector3TypeName), kEngine, {{"x", Single()}, {"y", Single()}, {"z", Single()}});
  ClassTypePtr vector3Int_ =
      MakeClassType(std::string(kVector3IntTypeName), kEngine, {{"x", Int32()}, {"y", Int32()}, {"z", Int32()}});
  ClassTypePtr quaternion_ = MakeClassType(std::string(kQuaternionTypeName), kEngine,
                                           {{"x", Single()}, {"y", Single()}, {"z", Single()}, {"w", Single()}});
  // The type and library named for each struct member must agree with vector3_, quaternion_ and
  // vector3Int_, whose instances BuildPose puts there.
  ClassTypePtr pose_ = MakeClassType("NrbfInterop.Pose", kInteropLibrary,
                                     {{"position", TypeSpec::Class(std::string(kVector3TypeName), kEngine)},
                                      {"rotation", TypeSpec::Class(std::string(kQuaternionTypeName), kEngine)},
                                      {"cell", TypeSpec::Class(std::string(kVector3IntTypeName), kEngine)},
                                      {"name", TypeSpec::String()}});
};

// Renames the legacy record the way the save system's binder is set up to.
TypeName BindLegacy(const TypeName& recorded) {
  // Library and type name are checked separately, so another type from the legacy library would
  // move to the current library but keep its own name. The old record passes both checks and
  // becomes kEntry in kSaving. The '+' is how .NET writes a nested type.
  TypeName bound = recorded;
  if (bound.library == kLegacyLibrary) bound.library = kSaving;
  if (bound.name == "Game.OldSave+OldEntry") bound.name = kEntry;
  return bound;
}

// Compiling and running Mono is slow, so the suite does it once and keeps the results in static
// members. Setup stops at its first failure and stores the text in error_, which SetUp then
// reports for each test.
class NrbfMonoInterop : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id and a random number keep parallel runs out of each other's folders.
    std::random_device random;
    folder_ = fs::temp_directory_path() /
              ("nrbf_mono_" + std::to_string(getpid()) + "_" + std::to_string(random()));
    // Opening an output file does not create its folder, so both must exist before anything is
    // written.
    fs::create_directories(folder_ / "mono");
    fs::create_directories(folder_ / "ours");
    const char* root = std::getenv("TW_SOURCE_DIR");
    const fs::path sources = fs::path(root ? root : ".") / "tests" / "engine" / "nrbf" / "mono";
    const auto compile = [&](std::vector<std::string> argv) {
      // After one failure the later compile calls do nothing, so error_ keeps the first cause and
      // not an error that follows from it.
      if (!error_.empty()) return;
      const Outcome run = Execute(argv, folder_);
      if (run.status != 0) error_ = "mcs failed (is Mono installed? scripts/setup.sh): " + run.err + run.out;
    };
    const auto lib = [&](const char* name) { return (folder_ / name).string(); };
    // Each library is its own assembly because its name is recorded with the types. The libraries
    // must be built before the program, which refers to all four.
    compile({"mcs", "-target:library", "-out:" + lib("Engine.dll"), (sources / "EngineTypes.cs").string()});
    compile({"mcs", "-target:library", "-out:" + lib("Tarnwick.Saving.Runtime.dll"), (sources / "Saving.cs").string()});
    compile({"mcs", "-target:library", "-out:" + lib("Tarnwick.MVVM.Runtime.dll"), (sources / "Mvvm.cs").string()});
    compile({"mcs", "-target:library", "-out:" + lib("Game.Legacy.dll"), (sources / "Legacy.cs").string()});
    compile({"mcs", "-out:" + Program(), "-r:" + lib("Engine.dll"), "-r:" + lib("Tarnwick.Saving.Runtime.dll"),
             "-r:" + lib("Tarnwick.MVVM.Runtime.dll"), "-r:" + lib("Game.Legacy.dll"),
             (sources / "Program.cs").string()});
    // Without a program there is nothing to run, and error_ already holds the reason.
    if (!error_.empty()) return;
    const Outcome written = Execute({"mono", Program(), "write", (folder_ / "mono").string()}, folder_);
    if (written.status != 0) {
      error_ = "writing the Mono files failed: " + written.err;
      return;
    }
    if (std::getenv("TW_WRITE_FUZZ_CORPUS") != nullptr) {
      // Mono's files are the fuzz target's main seeds.
      const fs::path corpus = fs::path(root ? root : ".") / "fuzz" / "corpus" / "nrbf";
      fs::create_directories(corpus);
      for (const fs::directory_entry& file : fs::directory_iterator(folder_ / "mono")) {
        // The prefix keeps these files apart from the hand-made seeds in the same folder, and
        // overwriting lets the corpus be written again.
        fs::copy_file(file.path(), corpus / ("mono_" + file.path().filename().string()),
                      fs::copy_options::overwrite_existing);
      }
    }
    // The dump is the C# program's own view of its graphs. It becomes expected_, keyed by case
    // name, and the tests measure both our reader and our graphs against it.
    const Outcome dumped = Execute({"mono", Program(), "dump"}, folder_);
    if (dumped.status != 0) error_ = "dumping the Mono graphs failed: " + dumped.err;
    expected_ = ParseLines(dumped.out);
  }

  static void TearDownTestSuite() {
    // With an error code remove_all reports a failed deletion without throwing, so leftover files
    // cannot fail the suite.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
    // missing files.
    if (!error_.empty()) GTEST_FAIL() << error_;
  }

  static std::string Program() { return (folder_ / "NrbfInterop.exe").string(); }
  static fs::path MonoFile(const std::string& name) { return folder_ / "mono" / (name + ".nrbf"); }

  // What Mono reads back from the files, by file name.
  static std::map<std::string, std::string> MonoReads(const std::vector<fs::path>& files) {
    // One Mono process reads the whole list, which saves starting the runtime once per file.
    std::vector<std::string> argv = {"mono", Program(), "read"};
    for (const fs::path& file : files) argv.push_back(file.string());
    const Outcome run = Execute(argv, folder_);
    // This has to be EXPECT: the ASSERT macros return without a value, and this function returns a
    // map.
    EXPECT_EQ(run.status, 0) << run.err;
    return ParseLines(run.out);
  }

  static inline fs::path folder_;
  static inline std::string error_;
  static inline std::map<std::string, std::string> expected_;
};

TEST_F(NrbfMonoInterop, OurReaderSeesWhatMonoWrote) {
  for (const std::string& name : kCases) {
    SCOPED_TRACE(name);
    // Checked first because operator[] below would quietly insert an empty text for a missing
    // case.
    ASSERT_EQ(expected_.count(name), 1u);
    const Document read = Read(ReadFile(MonoFile(name)));
    EXPECT_EQ(Canonical(read.Root()), expected_[name]);
  }
}

TEST_F(NrbfMonoInterop, RewritingMonoFilesGivesMonosBytes) {
  // Same record order, ids and metadata reuse as BinaryFormatter itself.
  for (const std::string& name : kCases) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = ReadFile(MonoFile(name));
    const Document read = Read(bytes);
    // The graph goes straight from the reader to the writer, so this also needs the reader to keep
    // whatever the bytes depend on, such as sharing and member types.
    EXPECT_EQ(Write(read.Root()), bytes);
  }
}

TEST_F(NrbfMonoInterop, MonoReadsWhatOurWriterWrites) {
  Graphs graphs;
  std::vector<fs::path> files;
  for (const std::string& name : kCases) {
    const NodePtr graph = graphs.Build(name);
    ASSERT_TRUE(graph) << name;
    // Comparing the graph before it is written separates the causes: a difference here lies in
    // Graphs, while one after MonoReads lies in what was written.
    EXPECT_EQ(Canonical(graph), expected_[name]) << "the C++ graph of " << name << " differs from the C# one";
    files.push_back(folder_ / "ours" / (name + ".nrbf"));
    WriteFile(files.back(), Write(graph));
  }
  std::map<std::string, std::string> read = MonoReads(files);
  for (const std::string& name : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read[name], expected_[name]);
  }
}

TEST_F(NrbfMonoInterop, RenamedTypeReadsThroughTheBinder) {
  const std::vector<std::uint8_t> bytes = ReadFile(MonoFile("legacy"));
  ReadOptions options;
  options.binder = BindLegacy;
  // The filter accepts only the new name and library, so the read succeeds only if the binder has
  // run before the filter is asked.
  options.acceptType = [](const TypeName& type) { return type.name == kEntry && type.library == kSaving; };
  const Document read = Read(bytes, options);
  EXPECT_EQ(Canonical(read.Root()), expected_["legacy_bound"]);

  // Written back under the new names, Mono reads it as the current record.
  const fs::path file = folder_ / "ours" / "legacy.nrbf";
  WriteFile(file, Write(read.Root()));
  // MonoReads goes by file name, so the key is "legacy", while the expected text is that of the
  // bound graph.
  EXPECT_EQ(MonoReads({file})["legacy"], expected_["legacy_bound"]);

  // Without the binder the old name is not a type the filter accepts.
  options.binder = nullptr;
  EXPECT_THROW(Read(bytes, options), FormatError);
}

}  // namespace
