// Type binding: renamings and library conversions applied to recorded names
// before the reader resolves them.

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/serialization_binder.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace N = Engine::Nrbf;
using namespace SavingTest;
using Binder = Game::Scripts::Runtime::Saving::SerializationBinder;

// The full form of the library name, which the binder is expected to return when it is given only
// the simple name before the first comma.
const std::string kTests = "Tarnwick.Saving.Tests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kLegacy = "Game.Legacy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// All old keys of one renaming share a single new key; different replacements need separate
// renamings.
Binder::RenamingData Renaming(std::vector<std::string> oldKeys, std::string newKey) {
  Binder::RenamingData data;
  data.oldKeys = std::move(oldKeys);
  data.newKey = std::move(newKey);
  return data;
}

Binder::AssemblyConversion Conversion(std::vector<std::string> oldAssemblies, std::string newAssembly) {
  Binder::AssemblyConversion conversion;
  conversion.oldAssemblies = std::move(oldAssemblies);
  conversion.newAssembly = std::move(newAssembly);
  return conversion;
}

TEST(RenamingData, ReplacesEveryOccurrenceOfEachKeyInOrder) {
  struct Case {
    std::vector<std::string> oldKeys;
    std::string newKey, input, expected;
  };
  // In the third case "a" to "b" turns "aab" into "bbb", then "bb" to "b" replaces the first two
  // letters and leaves "bb". In the fourth, "aaaa" gives "aa" and not "a", because replaced text
  // is not scanned again for the same key.
  const std::vector<Case> cases = {
      {{"Old"}, "New", "Game.OldSave+OldEntry", "Game.NewSave+NewEntry"},
      {{"old"}, "New", "Game.OldSave", "Game.OldSave"},  // case-sensitive
      {{"a", "bb"}, "b", "aab", "bb"},                     // later keys see earlier results
      {{"aa"}, "a", "aaaa", "aa"},                         // no overlapping matches
      {{""}, "X", "Game.Save", "Game.Save"},               // an empty key matches nothing
      {{"", "Save"}, "Data", "Game.Save", "Game.Data"},
      {{}, "X", "Game.Save", "Game.Save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Renaming(c.oldKeys, c.newKey).Process(c.input), c.expected);
  }
}

TEST(SerializationBinder, DefaultBindingResolvesRegisteredNamesOnly) {
  const Saving::DefaultSerializationBinder binder;
  const N::TypeName entry{"Tarnwick.Saving.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                          "Tarnwick.Saving.Runtime.AdaptableSave+Entry"};
  EXPECT_EQ(binder.BindToType("Tarnwick.Saving.Runtime", entry.name), entry) << "by the library's simple name";
  // The array suffix does not hide the element type: the library is still completed and the suffix
  // stays on the name.
  EXPECT_EQ(binder.BindToType("Tarnwick.Saving.Runtime", entry.name + "[]"),
            (N::TypeName{entry.library, entry.name + "[]"}));
  // A name that cannot be resolved comes back exactly as given, without an error, and so does an
  // empty library.
  EXPECT_EQ(binder.BindToType(kLegacy, "Game.Unknown"), (N::TypeName{kLegacy, "Game.Unknown"}));
  EXPECT_EQ(binder.BindToType("", "System.Int32"), (N::TypeName{"", "System.Int32"}));

  // A custom binder with no conversions and no renamings must act just like the default one, for
  // known and unknown names alike.
  const Binder::CustomBinder empty;
  for (const auto& [library, name] : std::vector<std::pair<std::string, std::string>>{
           {"Tarnwick.Saving.Runtime", entry.name}, {kLegacy, "Game.Unknown"}, {"", "System.Single"}}) {
    EXPECT_EQ(empty.BindToType(library, name), binder.BindToType(library, name)) << name;
  }
}

TEST(SerializationBinder, ConvertsByTheFirstMatchingConversionThenRenames) {
  Engine::LogCapture log;
  Binder::CustomBinder binder;
  // The first conversion does not match, and both others match kLegacy, so the result shows that
  // list order decides.
  binder._conversions = {Conversion({"Other"}, "Unused"), Conversion({kLegacy}, "Tarnwick.Saving.Tests"),
                         Conversion({kLegacy}, "Second")};
  binder._keysReplayser = {Renaming({"Old"}, "New")};
  // The conversion gives the simple library name, the renaming changes both "Old" parts of the
  // type name, and only then can the lookup find the registered type and complete the library to
  // kTests.
  EXPECT_EQ(binder.BindToType(kLegacy, "Tarnwick.Saving.Tests.OldSave+OldRecord"),
            (N::TypeName{kTests, "Tarnwick.Saving.Tests.NewSave+NewRecord"}));
  EXPECT_TRUE(log.Contains(kLegacy, Engine::LogLevel::Info));
  const std::string& line = log.entries().back().message;
  EXPECT_LT(line.find(kLegacy), line.find("Tarnwick.Saving.Tests.OldSave+OldRecord"));
  // The type name itself contains "Tarnwick.Saving.Tests", so the search for the new library has
  // to start after "OldRecord" or it would find the type instead.
  EXPECT_LT(line.find("OldSave+OldRecord"), line.find("Tarnwick.Saving.Tests", line.find("OldRecord")))
      << "old library, type, new library: " << line;
  EXPECT_EQ(line.find("Second"), std::string::npos) << "only the first conversion applies";

  // Renamings rewrite the library too; a library matches only as a whole text.
  binder._conversions.clear();
  // With no conversion left, the library gets there by renaming alone: "Game.Legacy" becomes
  // "Game.Saving.Tests", then "Tarnwick.Saving.Tests", which the lookup completes to kTests. The
  // last renaming changes only the type name.
  binder._keysReplayser = {Renaming({"Legacy"}, "Saving.Tests"), Renaming({"Game."}, "Tarnwick."),
                           Renaming({"OldSave+OldRecord"}, "NewSave+NewRecord")};
  EXPECT_EQ(binder.BindToType("Game.Legacy", "Tarnwick.Saving.Tests.OldSave+OldRecord"),
            (N::TypeName{kTests, "Tarnwick.Saving.Tests.NewSave+NewRecord"}));
  binder._conversions = {Conversion({"Game.Legacy"}, "Tarnwick.Saving.Tests")};
  // Renamings are cleared so that only the conversion could change the library. Its old name is
  // just the start of kLegacy, which is not a match.
  binder._keysReplayser.clear();
  EXPECT_EQ(binder.BindToType(kLegacy, "X").library, kLegacy);
}

TEST(SerializationBinder, TheSaveSystemReadsRenamedRecordsThroughItsBinderAsset) {
  // A file of an older build: its record and library had other names.
  const auto oldRecord = N::MakeClassType("Tarnwick.Saving.Tests.OldSave+OldRecord", kLegacy,
                                          {{"coins", N::TypeSpec::Primitive(N::PrimitiveType::Int32)},
                                           {"title", N::TypeSpec::String()}});
  const auto entry = N::MakeClassType("Tarnwick.Saving.Runtime.AdaptableSave+Entry",
                                      "Tarnwick.Saving.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                                      {{"key", N::TypeSpec::String()}, {"value", N::TypeSpec::Object()}});
  // The file is an array with one entry, whose key is "record" and whose value is an instance of
  // the old class, built as nodes because no such type needs to exist in the program.
  const auto bytes = N::Write(N::MakeClassArray(
      entry->name, entry->library,
      {N::MakeStruct(entry, {N::MakeString("record"),
                             N::MakeClass(oldRecord, {N::MakePrimitive(std::int32_t{250}), N::MakeString("old")})})}));

  // The same bytes are loaded with and without the binder, so the binder alone accounts for the
  // difference.
  for (const bool withBinder : {true, false}) {
    SCOPED_TRACE(withBinder);
    Engine::Statics::ResetAll();
    auto* legacy = MakeSave<KeyValueSave>("legacy");
    Saving::SaveSystem* system = MakeSystem({legacy});
    // The file and the binder must both be in place before Init, since the load result is checked
    // straight after it.
    WriteBytes(system->GetFilePath("legacy"), bytes);
    if (withBinder) {
      auto* asset = Engine::Asset::CreateInstance<Binder>();
      asset->_binder._conversions = {Conversion({kLegacy}, "Tarnwick.Saving.Tests")};
      // The empty key must match nothing; otherwise "ignored" would end up in the names and the
      // record would not resolve.
      asset->_binder._keysReplayser = {Renaming({""}, "ignored"), Renaming({"Old"}, "New")};
      system->_serializationBinder = Engine::Ref<Saving::SerializationBinderObject>(asset);
    }
    system->Init();
    if (withBinder) {
      ASSERT_TRUE(legacy->SuccessfulyLoaded());
      const auto record = Engine::FromValue<NewRecord>(*legacy->Get("record"));
      EXPECT_EQ(record.coins, 250);
      EXPECT_EQ(record.title, "old");
    } else {
      // Refusing the record's type fails the load of the whole save, not just of that entry.
      EXPECT_FALSE(legacy->SuccessfulyLoaded()) << "the old name is no type saves may hold";
      EXPECT_EQ(legacy->defaults, 1);
    }
  }
}

}  // namespace
