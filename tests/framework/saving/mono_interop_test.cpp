// Save files against a real BinaryFormatter (Mono's). The C# program in mono/
// is compiled once per test run into a temporary folder; it writes save files
// as the game would, reads the ones our save system writes, and prints both in
// the canonical text of saving_test_support.hpp.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/process.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "engine/log.hpp"
#include "framework/saving/save_package.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"


namespace {

using TestSupport::Execute;
using TestSupport::Outcome;
using TestSupport::ParseLines;
using TestSupport::ReadText;

namespace fs = std::filesystem;
using namespace SavingTest;
using Engine::Value;
using Binder = Game::Scripts::Runtime::Saving::SerializationBinder;
using Saving::SavePackage;
using Saving::SaveSystem;




// The search resumes after the inserted text, so a replacement that itself contains the pattern is
// not replaced again. The pattern must not be empty: an empty string is found at every position,
// and the loop would not end. With an empty replacement it deletes, as "a,b,c" without "," gives
// "abc".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

const std::string kLegacyLibrary = "Game.Legacy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// GoogleTest builds a new fixture object for each test, so what the tests share is static: the
// folder, the first compile error and the texts Mono printed. The tests only read from the folder
// and write their own saves under the save system's path.
class SaveMonoInterop : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::random_device random;
    // The process id and a random number keep test processes that run side by side out of each
    // other's folders.
    folder_ = fs::temp_directory_path() / ("save_mono_" + std::to_string(getpid()) + "_" + std::to_string(random()));
    fs::create_directories(folder_ / "mono");
    const char* root = std::getenv("TW_SOURCE_DIR");
    const fs::path sources = fs::path(root ? root : ".") / "tests" / "framework" / "saving" / "mono";
    const auto lib = [&](const char* name) { return (folder_ / name).string(); };
    // Once a step has failed the remaining ones are skipped, so the message kept is that of the
    // first failure and not of a later step that lacked its library.
    const auto compile = [&](std::vector<std::string> argv) {
      if (!error_.empty()) return;
      const Outcome run = Execute(argv, folder_);
      if (run.status != 0) error_ = "mcs failed (is Mono installed? scripts/setup.sh): " + run.err + run.out;
    };
    // Order matters here: a library must exist before a compile that names it with -r. The tests
    // library needs the first two, and the program needs all four.
    compile({"mcs", "-target:library", "-out:" + lib("Engine.dll"), (sources / "Engine.cs").string()});
    compile({"mcs", "-target:library", "-out:" + lib("Tarnwick.Saving.Runtime.dll"), (sources / "Saving.cs").string()});
    compile({"mcs", "-target:library", "-out:" + lib("Tarnwick.Saving.Tests.dll"), "-r:" + lib("Engine.dll"),
             "-r:" + lib("Tarnwick.Saving.Runtime.dll"), (sources / "SavingTests.cs").string()});
    compile({"mcs", "-target:library", "-out:" + lib("Game.Legacy.dll"), (sources / "Legacy.cs").string()});
    compile({"mcs", "-out:" + Program(), "-r:" + lib("Engine.dll"), "-r:" + lib("Tarnwick.Saving.Runtime.dll"),
             "-r:" + lib("Tarnwick.Saving.Tests.dll"), "-r:" + lib("Game.Legacy.dll"), (sources / "Program.cs").string()});
    // Without a program there is nothing to run. The maps stay empty and SetUp reports the error
    // for each test.
    if (!error_.empty()) return;
    const Outcome written = Execute({"mono", Program(), "write", (folder_ / "mono").string()}, folder_);
    if (written.status != 0) error_ = "writing the Mono files failed: " + written.err;
    // The program writes the files into the folder and prints their canonical text. That text, by
    // file name, is what the tests compare with.
    monoFiles_ = ParseLines(written.out);
    fs::create_directories(folder_ / "shapes");
    const Outcome shapes = Execute({"mono", Program(), "shapes", (folder_ / "shapes").string()}, folder_);
    if (shapes.status != 0) error_ = "writing the Mono shapes failed: " + shapes.err;
    shapeFiles_ = ParseLines(shapes.out);
  }

  static void TearDownTestSuite() {
    std::error_code ignored;
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    fs::remove_all(folder_, ignored);
  }

  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
    // missing files.
    if (!error_.empty()) GTEST_FAIL() << error_;
  }

  // Worked out at each call, since folder_ is empty until SetUpTestSuite has run.
  static std::string Program() { return (folder_ / "SaveInterop.exe").string(); }

  // What Mono reads back from the files, by file name.
  static std::map<std::string, std::string> MonoReads(const std::vector<std::string>& files) {
    // One Mono process reads all the files. The results carry no folder, so files passed together
    // need different names, as with shapes.save and STATIC_CONTAINER.save below.
    std::vector<std::string> argv = {"mono", Program(), "read"};
    for (const std::string& file : files) argv.push_back(file);
    const Outcome run = Execute(argv, folder_);
    // A fatal assertion needs a function returning void, so a failed run is recorded here and the
    // caller goes on with whatever was printed.
    EXPECT_EQ(run.status, 0) << run.err;
    return ParseLines(run.out);
  }

  static inline fs::path folder_;
  static inline std::string error_;
  static inline std::map<std::string, std::string> monoFiles_;
  static inline std::map<std::string, std::string> shapeFiles_;
};

TEST_F(SaveMonoInterop, MonosFilesLoadAndGoBackToMonoUnchanged) {
  // Fatal, because operator[] on the map below would quietly add an empty text for a missing file.
  ASSERT_EQ(monoFiles_.size(), 3u);
  auto* subA = MakeSave<KeyValueSave>("sub_a");
  auto* subB = MakeSave<KeyValueSave>("sub_b");
  auto* package = MakeSave<SavePackage>("package");
  package->_subSaves = {Engine::Ref<Saving::SaveableBase>(subA), Engine::Ref<Saving::SaveableBase>(subB)};
  auto* legacy = MakeSave<KeyValueSave>("legacy");
  // The sub-saves are not listed: they live inside the package's file and are loaded and saved
  // through it.
  SaveSystem* system = MakeSystem({package, legacy});
  auto* binder = Engine::Asset::CreateInstance<Binder>();
  // The two rules work together: the conversion moves the type to the new assembly, and the
  // renaming changes its key, so OldSave+OldRecord from the legacy library becomes
  // NewSave+NewRecord from the tests library.
  Binder::AssemblyConversion conversion;
  conversion.oldAssemblies = {kLegacyLibrary};
  conversion.newAssembly = "Tarnwick.Saving.Tests";
  Binder::RenamingData renaming;
  renaming.oldKeys = {"OldSave+OldRecord"};
  renaming.newKey = "NewSave+NewRecord";
  binder->_binder._conversions = {conversion};
  binder->_binder._keysReplayser = {renaming};
  system->_serializationBinder = Engine::Ref<Saving::SerializationBinderObject>(binder);
  // The binder and Mono's files have to be in place before Init, which loads them.
  fs::create_directories(system->CurrentSavePath());
  for (const auto& [file, text] : monoFiles_) {
    fs::copy_file(folder_ / "mono" / file, system->CurrentSavePath() + file, fs::copy_options::overwrite_existing);
  }

  system->Init();
  for (Saving::SaveableBase* save : std::vector<Saving::SaveableBase*>{SaveSystem::Container(), package, subA, subB, legacy}) {
    EXPECT_TRUE(save->SuccessfulyLoaded()) << save->ID();
  }
  // The type name is the one difference expected in the legacy save; every value has to stay as
  // Mono wrote it.
  const std::string renamed = Replaced(monoFiles_["legacy.save"], "OldSave+OldRecord", "NewSave+NewRecord");
  EXPECT_EQ(CanonicalEntries(SaveSystem::Container()->Serialize()), monoFiles_["STATIC_CONTAINER.save"]);
  EXPECT_EQ(CanonicalEntries(package->Serialize()), monoFiles_["package.save"]);
  EXPECT_EQ(CanonicalEntries(legacy->Serialize()), renamed);
  EXPECT_EQ(*subA->Get("coins"), Value(std::int32_t{5}));
  // Shared in Mono's graph, shared in ours.
  EXPECT_EQ(SaveSystem::Container()->runtimeData().Find("shared_a")->As<std::shared_ptr<Engine::ArrayValue>>(),
            SaveSystem::Container()->runtimeData().Find("shared_b")->As<std::shared_ptr<Engine::ArrayValue>>());
  const auto progress = SaveSystem::Container()->GetValue<Progress>("progress", Progress{});
  EXPECT_EQ(progress.hidden, 9);
  EXPECT_EQ(progress.position.z, -6.f);

  // Written again by us, Mono reads the same values (the legacy record under
  // its new name).
  system->SaveAll();
  std::vector<std::string> ours;
  // Taking the names from Mono's own map gives the results the same keys, so both sides can be
  // compared entry by entry.
  for (const auto& [file, text] : monoFiles_) ours.push_back(system->CurrentSavePath() + file);
  // Same records, ids and metadata reuse as BinaryFormatter's own file (the
  // container differs where C# shares one string instance for equal literals).
  EXPECT_EQ(ReadBytes(system->CurrentSavePath() + "package.save"), ReadBytes(folder_ / "mono" / "package.save"));
  auto read = MonoReads(ours);
  EXPECT_EQ(read["STATIC_CONTAINER.save"], monoFiles_["STATIC_CONTAINER.save"]);
  EXPECT_EQ(read["package.save"], monoFiles_["package.save"]);
  EXPECT_EQ(read["legacy.save"], renamed);
}

TEST_F(SaveMonoInterop, MonoReadsTheFilesOurSaveSystemWrites) {
  auto* subA = MakeSave<KeyValueSave>("sub_a");
  auto* inner = MakeSave<KeyValueSave>("inner");
  auto* nested = MakeSave<SavePackage>("nested");
  // A package inside a package, so that the nesting is checked at two levels.
  nested->_subSaves = {Engine::Ref<Saving::SaveableBase>(inner)};
  auto* package = MakeSave<SavePackage>("package");
  package->_subSaves = {Engine::Ref<Saving::SaveableBase>(subA), Engine::Ref<Saving::SaveableBase>(nested)};
  SaveSystem* system = MakeSystem({package});
  system->Init();

  Progress progress;
  progress.hidden = -1;
  progress.level = 12;
  progress.name = "\"quoted\" \\ \xE2\x82\xAC";
  progress.scores = {0.25f};
  // Negative zero equals zero under ==, so a comparison by number would not notice a lost sign.
  progress.position = {0.f, -0.f, 1e-3f};
  progress.difficulty = Difficulty::Easy;
  progress.cell = {3, ""};
  auto* c = SaveSystem::Container();
  c->SetInt("runs", 2);
  c->SetFloat("volume", 0.8f);
  c->SetBool("tutorial", false);
  // The last character takes four bytes in UTF-8 and a surrogate pair in the UTF-16 of C# strings,
  // so its length differs on the two sides.
  c->SetString("name", "h\xC3\xA9llo \xF0\x9D\x84\x9E");
  c->SetValue("long", std::int64_t{-5});
  c->SetValue("double", 1e300);
  c->SetValue("char", char16_t{'A'});
  c->SetValue("ints", std::vector<std::int32_t>{7, 8});
  c->SetValue("strings", std::vector<std::string>{"", "b"});
  // An object array has no common element type: null, a Boolean, a string and a byte must each
  // keep their own.
  c->runtimeData().Set("objects", Value::Array(&Engine::TypeOf<Value>(), {Value(), true, "s", std::uint8_t{1}}));
  c->runtimeData().Set("none", Value());
  c->SetValue("position", Engine::Vector3(1.5f, -2.f, 0.f));
  c->SetValue("cell", Engine::Vector3Int(-1, 0, 1));
  c->SetValue("rotation", Engine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
  c->SetValue("difficulty", Difficulty::Hard);
  c->SetValue("progress", progress);
  c->SetValue("cells", std::vector<Cell>{{1, "a"}, {2, "b"}});
  c->SetValue("record", NewRecord{});
  subA->Set("coins", std::int32_t{5});
  inner->Set("deep", Engine::ToValue(std::vector<float>{1.f}));
  system->SaveAll();

  // Two files hold everything: the values of sub_a, nested and inner are all in the package's.
  auto read = MonoReads({system->GetFilePath("STATIC_CONTAINER"), system->GetFilePath("package")});
  EXPECT_EQ(read["STATIC_CONTAINER.save"], CanonicalEntries(c->Serialize()));
  EXPECT_EQ(read["package.save"], CanonicalEntries(package->Serialize()));
}

TEST_F(SaveMonoInterop, MonosCollectionsDatesAndInheritedFieldsComeBackUnchanged) {
  // The container's file holds lists, enum arrays, dictionaries, dates with
  // their kinds, time spans, decimals, a grid, inherited fields of every
  // access, and one entry of a type this build does not know.
  ASSERT_EQ(shapeFiles_.size(), 2u);
  // Has to exist before Init, as the error for the unknown entry is logged during the load.
  Engine::LogCapture log;
  SaveSystem* system = MakeSystem();
  fs::create_directories(system->CurrentSavePath());
  const std::string path = system->CurrentSavePath() + "STATIC_CONTAINER.save";
  // The file takes the static container's name because the container is loaded by that id.
  fs::copy_file(folder_ / "shapes" / "shapes_future.save", path, fs::copy_options::overwrite_existing);
  system->Init();
  auto* c = SaveSystem::Container();
  EXPECT_TRUE(c->SuccessfulyLoaded());
  EXPECT_EQ(c->GetValue<std::vector<std::int32_t>>("list_ints", {}), (std::vector<std::int32_t>{2, 3, 4, 5}));
  // Compared as a Value, since the null element has no counterpart in a std::string.
  EXPECT_EQ(*c->runtimeData().Find("list_strings"), Value::List(&Engine::TypeOf<std::string>(), {"a", Value()}));
  EXPECT_EQ(c->GetValue<std::vector<Cell>>("list_cells", {}), (std::vector<Cell>{{1, "a"}}));
  EXPECT_EQ(c->GetValue<std::vector<Difficulty>>("enums", {}), (std::vector<Difficulty>{Difficulty::Hard, Difficulty(5)}));
  const auto named = c->GetValue<NamedDerived>("named", NamedDerived{});
  EXPECT_EQ(std::make_tuple(named.own, named.pub, named.priv, named.prot), std::make_tuple(std::string("d"), 10, 20, 30));
  const auto alone = c->GetValue<std::shared_ptr<RingNode>>("self", nullptr);
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->label, "alone");
  EXPECT_TRUE(c->HasValue("ring")) << "a cycle is kept as its records";
  EXPECT_FALSE(c->HasValue("future"));
  EXPECT_TRUE(log.Contains("Cannot load the entry future", Engine::LogLevel::Error));
  // The entry that cannot be loaded costs neither the others nor the data: the container counts as
  // loaded, and the original file is kept byte for byte beside it under .bad.
  EXPECT_EQ(ReadBytes(path + ".bad"), ReadBytes(folder_ / "shapes" / "shapes_future.save"));

  // Written back by us, Mono reads every value as it reads its own file, and
  // as it wrote it but for the default comparer, which a dictionary built in
  // memory holds as none and a dictionary read back holds as itself.
  system->SaveAll();
  // shapes.save stands for the same content without the unknown entry, which the container dropped
  // at load. Mono reads both files, so both sides hold their comparers in the same form.
  auto read = MonoReads({path, (folder_ / "shapes" / "shapes.save").string()});
  EXPECT_EQ(read["STATIC_CONTAINER.save"], read["shapes.save"]);
  // Removes both forms of the field, the default comparer for string or int keys and null, so that
  // a dictionary built in memory and one read back give the same text.
  const auto withoutComparers = [](std::string text) {
    for (const char* key : {"System.String", "System.Int32"}) {
      text = Replaced(text,
                      std::string("_comparer=System.Collections.Generic.GenericEqualityComparer`1[[") + key +
                          ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]{}",
                      "");
    }
    return Replaced(text, "_comparer=null", "");
  };
  EXPECT_EQ(withoutComparers(read["shapes.save"]), withoutComparers(shapeFiles_["shapes.save"]));
}

TEST_F(SaveMonoInterop, MonoReadsTheListsEnumArraysAndInheritedFieldsWeWrite) {
  SaveSystem* system = MakeSystem();
  system->Init();
  auto* c = SaveSystem::Container();
  c->runtimeData().Set("list_ints", Value::List(&Engine::TypeOf<std::int32_t>(), {1, 2}));
  c->runtimeData().Set("list_strings", Value::List(&Engine::TypeOf<std::string>(), {"a", Value()}));
  c->runtimeData().Set("list_cells", Value::List(&Cell::StaticType(), {Engine::ToValue(Cell{1, "a"})}));
  c->runtimeData().Set("list_enums", Value::List(&Engine::TypeOf<Difficulty>(), {Engine::ToValue(Difficulty::Hard)}));
  c->runtimeData().Set("list_objects", Value::List(&Engine::TypeOf<Value>(), {std::int32_t{1}, "x", Value()}));
  // With no elements to show it, the element type comes from the type argument alone.
  c->runtimeData().Set("list_empty", Value::List(&Engine::TypeOf<float>()));
  c->SetValue("enums", std::vector<Difficulty>{Difficulty::Hard, Difficulty::Easy});
  NamedDerived named;
  named.own = "d";
  named.pub = 10;
  named.priv = 20;
  named.prot = 30;
  c->SetValue("named", named);
  // The base class is also stored by itself, next to the derived object that inherits its fields.
  c->SetValue("base", NamedBase{});
  system->SaveAll();
  auto read = MonoReads({system->GetFilePath("STATIC_CONTAINER")});
  // The expected text comes from the values in memory and the other from Mono's reading of the
  // file, so a mistake in our writer cannot cancel itself out in our own reader.
  EXPECT_EQ(read["STATIC_CONTAINER.save"], CanonicalEntries(c->Serialize()));
}

}  // namespace
