// Key/value saves: the static container, save packages, and save identities.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/application.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_package.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace SavingTest;
using Engine::Value;
using Saving::AdaptableSave;
using Saving::SavePackage;
using Saving::SaveSystem;
using Saving::StaticContainer;

// The path where a save with this id has its own file. The package test uses it to tell which
// saves were written separately.
std::string SlotFile(const std::string& id) {
  return Engine::Application::persistentDataPath() + "/saves/save/" + id + ".save";
}

TEST(StaticContainer, ValuesAreTypedExactly) {
  auto* c = Engine::Asset::CreateInstance<StaticContainer>();
  EXPECT_FALSE(c->GetBool("tutorial", false));
  EXPECT_TRUE(c->GetBool("tutorial", true)) << "absent: the given default";
  c->SetBool("tutorial", true);
  EXPECT_TRUE(c->HasValue("tutorial"));
  EXPECT_TRUE(c->GetBool("tutorial", false));
  EXPECT_TRUE(c->DeleteValue("tutorial"));
  EXPECT_FALSE(c->GetBool("tutorial", false));
  EXPECT_FALSE(c->DeleteValue("tutorial")) << "absent: nothing to delete";

  // Another type reads as absent, with an error logged (values come from files).
  Engine::LogCapture log;
  // The float replaces the integer under the same key. Reading it as an integer does not convert
  // 2.5; it logs an error and gives the caller's default of 7.
  c->SetInt("n", 3);
  c->SetFloat("n", 2.5f);
  EXPECT_EQ(c->GetInt("n", 7), 7);
  EXPECT_TRUE(log.Contains("SaveSystem: The value \"n\" of the static container cannot be read: Unable to cast object of "
                           "type 'System.Single' to type 'System.Int32'. The default is used.",
                           Engine::LogLevel::Error));
  EXPECT_EQ(c->GetFloat("n", 0.f), 2.5f);
  c->SetString("s", "text");
  EXPECT_EQ(c->GetString("s", ""), "text");
  // The value is a text, so this is the second mismatch, and the given default of true comes back.
  EXPECT_TRUE(c->GetBool("s", true));

  // A stored missing value: empty for a text, absent for a value type.
  c->runtimeData().Set("none", Value());
  EXPECT_EQ(c->GetString("none", "default"), "");
  EXPECT_EQ(c->GetInt("none", 1), 1);
  // The three errors come from reading "n" as an integer, "s" as a bool and "none" as an integer.
  // Reading the missing value as a text is allowed and logs nothing.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3u);

  c->SetValue("progress", Progress{});
  EXPECT_NO_THROW(c->GetValue<Progress>("progress", Progress{}));
  // The four keys are n, s, none and progress. n was written twice but counts once, and tutorial
  // was deleted.
  EXPECT_EQ(c->runtimeData().Count(), 4u) << "replacing keeps one entry per key";
}

TEST(StaticContainer, IdIsFixedAndAMissingFileKeepsItsValues) {
  auto* c = Engine::Asset::CreateInstance<StaticContainer>();
  // The authored id is ignored, so the container's file does not depend on what was typed into the
  // asset.
  c->_saveID = Saving::SaveID("typed by an author");
  EXPECT_EQ(c->ID(), "STATIC_CONTAINER");
  c->SetInt("kept", 1);
  // LoadDefault runs when there is no file to read. It must not clear the container, or values set
  // before loading would be lost.
  c->LoadDefault();
  EXPECT_EQ(c->GetInt("kept", 0), 1);
}

TEST(RuntimeData, KeepsInsertionOrderAndRefusesRepeatedKeys) {
  AdaptableSave::RuntimeData data;
  data.Set("a", std::int32_t{1});
  data.Set("b", std::int32_t{2});
  data.Set("c", std::int32_t{3});
  // Writing an existing key changes its value but not its place, so a stays first.
  data.Set("a", std::int32_t{4});
  EXPECT_TRUE(data.Remove("b"));
  // A new key goes to the end and not into the gap that b left. The lookups of a and d below show
  // that the keys still lead to the right entries after the removal.
  data.Set("d", std::int32_t{5});
  std::vector<std::string> keys;
  for (const auto& entry : data.ToSave()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(*data.Find("a"), Value(std::int32_t{4}));
  EXPECT_EQ(*data.Find("d"), Value(std::int32_t{5}));

  // The load stops at the second x, but the first one is already in. That is why the Add on the
  // next line finds x taken and throws as well.
  EXPECT_THROW(data.FromSave({{"x", 1}, {"x", 2}}), Engine::ArgumentError);
  EXPECT_THROW(data.Add("x", 3), Engine::ArgumentError);
  EXPECT_TRUE(AdaptableSave::IsValueDefault(0));
  EXPECT_FALSE(AdaptableSave::IsValueDefault(std::string("x")));
}

// A file's entries become the dictionary's storage: every key is found, and
// a repeated key leaves the entries before it, as adding one by one would.
TEST(RuntimeData, TakesAFilesEntriesWholeAndIndexesThem) {
  AdaptableSave::RuntimeData data;
  data.Set("old", std::int32_t{1});
  // Each pass replaces all that the one before left, including its "after" entry, so the count
  // must equal the number of new entries exactly. The count of 0 shows that an empty file empties
  // the data.
  for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{200}}) {
    std::vector<AdaptableSave::Entry> entries;
    for (std::size_t i = 0; i < count; ++i) entries.emplace_back("k" + std::to_string(i), Value(static_cast<std::int32_t>(i)));
    data.FromSave(std::move(entries));
    EXPECT_EQ(data.Count(), count);
    EXPECT_FALSE(data.ContainsKey("old"));
    for (std::size_t i = 0; i < count; ++i) {
      const Value* value = data.Find("k" + std::to_string(i));
      ASSERT_NE(value, nullptr) << i;
      EXPECT_EQ(*value, Value(static_cast<std::int32_t>(i)));
    }
    // Adding after a load checks that the storage taken over can still grow and that its index
    // grows with it.
    data.Set("after", std::int32_t{7});
    EXPECT_EQ(*data.Find("after"), Value(std::int32_t{7}));
  }

  // Loading stops at the third entry. a keeps its first value of 1 and b stays, while c is lost
  // although its own key is not repeated.
  std::vector<AdaptableSave::Entry> repeated{{"a", 1}, {"b", 2}, {"a", 3}, {"c", 4}};
  EXPECT_THROW(data.FromSave(std::move(repeated)), Engine::ArgumentError);
  std::vector<std::string> keys;
  for (const auto& entry : data.ToSave()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*data.Find("a"), Value(std::int32_t{1}));
  EXPECT_FALSE(data.ContainsKey("c"));
}

class SavePackageTest : public ::testing::Test {
 protected:
  // Lists the sub-saves in the given order without registering them; registration follows from the
  // package.
  SavePackage* MakePackage(const std::string& id, std::vector<Saving::SaveableBase*> subs) {
    auto* package = MakeSave<SavePackage>(id);
    for (auto* sub : subs) package->_subSaves.emplace_back(sub);
    return package;
  }
};

TEST_F(SavePackageTest, SubSavesLiveInThePackagesOneFile) {
  auto* a = MakeSave<KeyValueSave>("a");
  auto* inner = MakeSave<KeyValueSave>("inner");
  // A package inside a package: inner is two levels down, and it too must end up in the one file
  // of the outermost package.
  auto* nested = MakePackage("nested", {inner});
  auto* counter = MakeSave<CounterSave>("counter");
  SavePackage* package = MakePackage("package", {a, nested, counter});
  SaveSystem* system = MakeSystem({package});
  system->Init();
  for (const char* id : {"package", "a", "nested", "inner", "counter"}) EXPECT_TRUE(system->ContainsSave(id)) << id;
  EXPECT_EQ(system->GetTopLevelSaves().size(), 2u) << "sub-saves are not top-level";
  EXPECT_EQ(counter->File(), -1);

  a->Set("coins", std::int32_t{10});
  inner->Set("deep", "yes");
  counter->SetFile(5);
  system->SaveAll();
  EXPECT_TRUE(fs::exists(SlotFile("package")));
  for (const char* id : {"a", "nested", "inner", "counter"}) EXPECT_FALSE(fs::exists(SlotFile(id))) << id;

  // The values in memory are wiped or changed first, so what is read back after LoadAll can come
  // from the file alone.
  a->runtimeData().Clear();
  inner->runtimeData().Clear();
  counter->SetFile(0);
  system->LoadAll();
  EXPECT_EQ(*a->Get("coins"), Value(std::int32_t{10}));
  EXPECT_EQ(*inner->Get("deep"), Value("yes"));
  EXPECT_EQ(counter->File(), 5);
  for (Saving::SaveableBase* save : std::vector<Saving::SaveableBase*>{package, a, nested, inner, counter}) {
    EXPECT_TRUE(save->SuccessfulyLoaded()) << save->ID();
  }
}

TEST_F(SavePackageTest, SubSavesMissingFromTheFileGetDefaultsYetReportLoaded) {
  {
    // The first run saves a package of two sub-saves. Neither has a file yet, so what gets written
    // for them includes their default entries.
    auto* a = MakeSave<KeyValueSave>("a");
    auto* b = MakeSave<KeyValueSave>("b");
    SaveSystem* system = MakeSystem({MakePackage("package", {a, b})});
    system->Init();
    system->SaveAll();
  }
  // Drops the static state so that the second run starts from the file on disk, with newly made
  // saves under the same ids.
  Engine::Statics::ResetAll();
  auto* a = MakeSave<KeyValueSave>("a");
  auto* b = MakeSave<KeyValueSave>("b");
  auto* c = MakeSave<KeyValueSave>("c");
  SaveSystem* system = MakeSystem({MakePackage("package", {a, b, c})});
  system->Init();
  EXPECT_EQ(a->defaults, 0) << "read from the file";
  EXPECT_NE(a->Get("default"), nullptr) << "the first run's defaults were saved";
  // The defaults counter of a is 0 in this run, so this entry cannot come from LoadDefault and
  // must have been read back.
  EXPECT_EQ(c->defaults, 1);
  // c had no entry in the file and fell back to defaults, yet it reports success like the others:
  // for a sub-save the flag follows the loading of the package. It does not prove that the
  // sub-save's own data was found.
  for (auto* save : {a, b, c}) EXPECT_TRUE(save->SuccessfulyLoaded()) << save->ID();
}

TEST_F(SavePackageTest, WithoutAFileEverySubSaveDefaults) {
  auto* a = MakeSave<KeyValueSave>("a");
  auto* b = MakeSave<KeyValueSave>("b");
  SavePackage* package = MakePackage("package", {a, b});
  package->runtimeData().Set("own", true);
  SaveSystem* system = MakeSystem({package});
  system->Init();
  EXPECT_EQ(a->defaults, 1);
  EXPECT_EQ(b->defaults, 1);
  // Here the package itself has no file, so neither it nor its sub-saves report a load, in
  // contrast to a sub-save that is merely missing from an existing file.
  EXPECT_FALSE(a->SuccessfulyLoaded());
  EXPECT_FALSE(package->SuccessfulyLoaded());
  EXPECT_TRUE(package->runtimeData().ContainsKey("own")) << "its own dictionary is left alone";
}

TEST_F(SavePackageTest, AFailedSubRegistrationStillRegistersTheRest) {
  auto* taken = MakeSave<KeyValueSave>("taken");
  auto* dup = MakeSave<KeyValueSave>("taken");
  auto* rest = MakeSave<KeyValueSave>("rest");
  SavePackage* package = MakePackage("package", {dup, rest});
  package->_subSaves.emplace_back(package);  // listed inside itself: no endless registration
  // The system starts without these saves, so that they are registered by hand below and the
  // results of Register can be checked.
  SaveSystem* system = MakeSystem();
  system->Init();
  // taken claims the id first, so dup, which has the same one, is the registration that fails
  // inside the package.
  EXPECT_TRUE(taken->Register(*system));
  // False reports that some sub-save failed, but it does not undo the work: rest, listed after
  // dup, and the package itself are registered all the same.
  EXPECT_FALSE(package->Register(*system));
  EXPECT_TRUE(system->ContainsSave("rest"));
  EXPECT_TRUE(system->ContainsSave("package"));

  // Two sub-saves with one id cannot be written.
  SavePackage* twice = MakePackage("twice", {taken, dup});
  // The sub-saves are stored by id, so a second entry under "taken" is a repeated key. It throws,
  // since otherwise one of the two saves would be lost without notice.
  EXPECT_THROW(twice->Serialize(), Engine::ArgumentError);
}

TEST(SaveID, TextFormFollowsTheIdType) {
  Saving::SaveID fresh;
  EXPECT_EQ(fresh.idType, Saving::SaveID::IDType::SaveID);
  EXPECT_EQ(fresh.ToString(), "");
  // A GUID is made at construction even though the id type does not use it yet: lower-case hex
  // digits in groups of 8, 4, 4, 4 and 12.
  EXPECT_TRUE(std::regex_match(fresh._GUID, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  fresh.idType = Saving::SaveID::IDType::GUID;
  // Switching the type changes which of the two stored texts is returned; the GUID stays the one
  // made at construction.
  EXPECT_EQ(fresh.ToString(), fresh._GUID);
  const std::string old = fresh._GUID;
  // Generating again replaces the GUID, so a save identified by it would from then on have another
  // identity.
  fresh.GenerateGUID();
  EXPECT_NE(fresh._GUID, old);

  Saving::SaveID named("level");
  // The conversion to a string reference lets an id be used where a text is expected.
  EXPECT_EQ(static_cast<const std::string&>(named), "level");
  EXPECT_EQ(named._GUID, "") << "made from a text: no GUID";
  Saving::SaveID copy(named);
  EXPECT_EQ(copy._saveID, "level");
}

}  // namespace
