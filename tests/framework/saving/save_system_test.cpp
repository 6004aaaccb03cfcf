// The save system: start-up, the load and save passes with their reports,
// files and slot folders, damaged files, and names that must not become paths.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace SavingTest;
using Engine::LogLevel;
using Engine::Value;
using Saving::SaveSystem;
using Saving::StaticContainer;

std::string Pdp() { return Engine::Application::persistentDataPath(); }
// The expected path is put together by hand instead of asked from the system, so the tests do not
// check GetFilePath against itself. SlotFile("save", "a") gives saves/save/a.save under the data
// path; "save" is the name of the first slot.
std::string SlotFile(const std::string& slot, const std::string& id) { return Pdp() + "/saves/" + slot + "/" + id + ".save"; }

// With the error_code form a missing folder gives an empty list instead of an exception, so "no
// folder" and "empty folder" look the same here. Dot files and subfolders are listed too, but not
// what lies inside them. The iterator has no fixed order, hence the sort; it compares bytes, which
// puts STATIC_CONTAINER.save before a.save.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(folder, ec)) out.push_back(file.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// After a Restart the tests build new saves and a new system and leave the old pointers alone.
// What the second world knows can then only have come from the files.
class SaveSystemTest : public ::testing::Test {
 protected:
  // A new world, as after a restart; files stay.
  static void Restart() { Engine::Statics::ResetAll(); }

  // Collects from the start of the test, so a check that a text is absent covers start-up as well.
  // A test that looks for a line of one particular step clears it or opens a capture of its own.
  Engine::LogCapture log;
};

TEST_F(SaveSystemTest, StartUpRegistersTheContainerFirstLoadsEverythingAndSavesNothing) {
  auto* a = MakeSave<KeyValueSave>("a");
  auto* b = MakeSave<KeyValueSave>("b");
  SaveSystem* system = MakeSystem({a, b});
  system->Init();

  StaticContainer* container = SaveSystem::Container();
  ASSERT_NE(container, nullptr);
  // MakeSystem was given just a and b. Init puts the container in front of them, and the report
  // below follows the same order.
  EXPECT_EQ(system->GetTopLevelSaves(), (std::vector<Saving::SaveableBase*>{container, a, b}));
  for (const char* id : {"STATIC_CONTAINER", "a", "b"}) EXPECT_TRUE(system->ContainsSave(id)) << id;
  EXPECT_EQ(a->SaveSystem(), system);
  // Counts the calls of LoadDefault. With no file on disk one load pass makes exactly one call.
  EXPECT_EQ(a->defaults, 1);
  EXPECT_FALSE(a->SuccessfulyLoaded());
  EXPECT_TRUE(log.Contains("SaveSystem: Next Saves is loaded: \nSTATIC_CONTAINER WITH DEFAULT VALUE\n"
                           "a WITH DEFAULT VALUE\nb WITH DEFAULT VALUE\n",
                           LogLevel::Info));
  EXPECT_FALSE(fs::exists(Pdp() + "/saves")) << "start-up saves nothing";

  ASSERT_NE(system->AutoSaver(), nullptr);
  EXPECT_EQ(system->AutoSaver()->gameObject()->name(), "autosaver");
  EXPECT_EQ(system->AutoSaver()->gameObject()->scene(), Engine::SceneManager::PersistentScene());
}

// The block is the first run and what follows Restart is the second. An int, a string and a value
// in the container are stored, so the second run also shows that the kinds of the values survive.
TEST_F(SaveSystemTest, SaveAllWritesOneFilePerSaveAndTheNextRunReadsThem) {
  {
    auto* a = MakeSave<KeyValueSave>("a");
    auto* b = MakeSave<KeyValueSave>("b");
    SaveSystem* system = MakeSystem({a, b});
    system->Init();
    SaveSystem::Container()->SetInt("runs", 1);
    a->Set("coins", std::int32_t{250});
    b->Set("name", "Tarn");
    // Starts as true so that the check fails if the handler is not called at all, as well as when
    // the folder is already there.
    bool filesBefore = true;
    // The handler holds a reference to a local of this block. That works because the second run
    // loads but does not save, so nothing raises the event once the block is left.
    SaveSystem::onBeforeSave().Add([&] { filesBefore = fs::exists(Pdp() + "/saves"); });
    system->SaveAll();
    EXPECT_FALSE(filesBefore) << "onBeforeSave comes before any file";
    EXPECT_TRUE(log.Contains("SaveSystem: Next Saves is saved: \nSTATIC_CONTAINER\na\nb\n", LogLevel::Info));
    EXPECT_EQ(FilesIn(Pdp() + "/saves/save"),
              (std::vector<std::string>{"STATIC_CONTAINER.save", "a.save", "b.save"}));
  }
  Restart();
  auto* a = MakeSave<KeyValueSave>("a");
  auto* b = MakeSave<KeyValueSave>("b");
  SaveSystem* system = MakeSystem({a, b});
  system->Init();
  EXPECT_EQ(SaveSystem::Container()->GetInt("runs", 0), 1);
  EXPECT_EQ(*a->Get("coins"), Value(std::int32_t{250}));
  EXPECT_EQ(*b->Get("name"), Value("Tarn"));
  EXPECT_TRUE(a->SuccessfulyLoaded());
  // A save read from its file does not pass through LoadDefault on the way.
  EXPECT_EQ(a->defaults, 0);
  EXPECT_TRUE(log.Contains("Next Saves is loaded: \nSTATIC_CONTAINER\na\nb\n", LogLevel::Info));
}

// The seed run leaves a real file behind. Without it a disabled system would have nothing to read,
// and the checks below would prove little.
TEST_F(SaveSystemTest, DisabledSystemRegistersButNeverReadsOrWrites) {
  SaveSystem* seed = MakeSystem({MakeSave<KeyValueSave>("a")});
  seed->Init();
  seed->SaveAll();
  Restart();

  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  // Has to be set before Init, since Init runs the load pass.
  system->_enabled = false;
  bool raised = false;
  SaveSystem::onBeforeSave().Add([&] { raised = true; });
  // Taken before Init, so the comparison at the end spans start-up and the three ways of writing
  // below.
  const auto before = fs::last_write_time(SlotFile("save", "a"));
  system->Init();
  EXPECT_TRUE(system->ContainsSave("a"));
  EXPECT_NE(system->AutoSaver(), nullptr);
  EXPECT_EQ(a->defaults, 0) << "no saveable gets its defaults either";
  EXPECT_FALSE(a->SuccessfulyLoaded());
  // The file exists, yet a disabled system answers with null. An enabled one throws IOError for a
  // key without a file, so null here is not the sign of a missing file.
  EXPECT_TRUE(system->LoadFile("a").IsNull());
  a->Set("x", std::int32_t{1});
  // A whole pass, a single save and an explicit file are separate ways in, and each has to respect
  // the switch.
  system->SaveAll();
  system->Save(*a);
  system->SaveFile(Value("y"), "other");
  EXPECT_FALSE(raised);
  EXPECT_EQ(fs::last_write_time(SlotFile("save", "a")), before);
  EXPECT_FALSE(fs::exists(SlotFile("save", "other")));
}

TEST_F(SaveSystemTest, WithoutLogEventsOnlyTheExplicitSaveLineIsLogged) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  // Set before Init so that the report of the start-up load is silenced too.
  system->_logEvents = false;
  system->Init();
  system->SaveAll();
  system->Save(*a);
  system->Load(*a);
  system->SaveFile(Value("loose"), "loose");
  system->DeleteCurrentSave();
  EXPECT_FALSE(log.Contains("Next Saves"));
  // The capital letter matters: the explicit line checked below contains "is saved" and must not
  // count as a match.
  EXPECT_FALSE(log.Contains(" Saved"));
  EXPECT_FALSE(log.Contains("was deleted"));
  EXPECT_TRUE(log.Contains(
      "SaveSystem: Save with key loose is saved explicitly, and not contained in SaveSystem Saves list", LogLevel::Info));
  EXPECT_FALSE(fs::exists(Pdp() + "/saves/save")) << "deleting still happens";
}

TEST_F(SaveSystemTest, SingleReportsAndExplicitFiles) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  // Load, Save and Load again on the same object: the first load finds no file and reports
  // defaults, the second finds the one written in between, and the report loses its suffix.
  system->Load(*a);
  EXPECT_TRUE(log.Contains("SaveSystem: a Loaded WITH DEFAULT VALUE\n", LogLevel::Info));
  system->Save(*a);
  EXPECT_TRUE(log.Contains("SaveSystem: a Saved\n", LogLevel::Info));
  system->Load(*a);
  EXPECT_TRUE(log.Contains("SaveSystem: a Loaded\n", LogLevel::Info));

  // A key outside the registry is written anyway, and can be read back.
  system->SaveFile(Engine::ToValue(std::vector<std::int32_t>{4, 5}), "loose");
  EXPECT_TRUE(system->SaveExists("loose"));
  // Writing under a key does not register it. SaveExists asks about the file, ContainsSave about
  // the registry.
  EXPECT_FALSE(system->ContainsSave("loose"));
  EXPECT_EQ(system->LoadFile("loose"), Engine::ToValue(std::vector<std::int32_t>{4, 5}));
  EXPECT_THROW(system->LoadFile("absent"), Engine::IOError);
}

// The payload is a bare int, which has no class record of its own. In the file it must appear as
// the System.Int32 class with its m_value member, the form a boxed int has in .NET.
TEST_F(SaveSystemTest, AValueTypePayloadIsWrittenBoxed) {
  auto* counter = MakeSave<CounterSave>("counter");
  SaveSystem* system = MakeSystem({counter});
  system->Init();
  EXPECT_EQ(counter->File(), -1) << "defaults";
  counter->SetFile(41);
  system->SaveAll();
  // Reads the bytes with the format reader and not through the system, so the layout itself is
  // checked and not just that writing and reading agree.
  const Engine::Nrbf::Document doc = Engine::Nrbf::Read(ReadBytes(SlotFile("save", "counter")));
  EXPECT_EQ(doc.Root()->AsClass().type->name, "System.Int32");
  EXPECT_EQ(doc.Root()->AsClass().type->members[0].name, "m_value");
  // Overwrites the value in memory, so the 41 below can only come from the file.
  counter->SetFile(0);
  system->LoadAll();
  EXPECT_EQ(counter->File(), 41);
  EXPECT_TRUE(counter->SuccessfulyLoaded());
}

TEST_F(SaveSystemTest, RewritingAFileReplacesItWhole) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  // The strings alone come to more than 1000 bytes, which leaves a wide gap to the file with a
  // single int written later. The limit of a tenth does not depend on exact sizes.
  for (int i = 0; i < 50; ++i) a->Set("key" + std::to_string(i), std::string(20, 'x') + std::to_string(i));
  system->SaveAll();
  const auto longSize = fs::file_size(SlotFile("save", "a"));
  // Set adds to what is there, so without this the 50 keys would be written again and the file
  // would not shrink.
  a->runtimeData().Clear();
  a->Set("only", std::int32_t{1});
  system->SaveAll();
  EXPECT_LT(fs::file_size(SlotFile("save", "a")), longSize / 10) << "no trailing bytes of the older file";
  system->LoadAll();
  EXPECT_EQ(a->runtimeData().Count(), 1u);
  EXPECT_EQ(FilesIn(Pdp() + "/saves/save"), (std::vector<std::string>{"STATIC_CONTAINER.save", "a.save"}))
      << "no temporary files left";
}

TEST_F(SaveSystemTest, ADamagedFileIsMovedAsideAndItsSaveStartsFromDefaults) {
  // Files of a run, valid ones to damage.
  {
    auto* a = MakeSave<KeyValueSave>("a");
    auto* b = MakeSave<KeyValueSave>("b");
    SaveSystem* system = MakeSystem({a, b});
    system->Init();
    a->Set("coins", std::int32_t{3});
    b->Set("coins", std::int32_t{4});
    system->SaveAll();
  }
  // Read before the loop, because every round overwrites this file with damaged bytes. The
  // truncated case is the first half of it.
  const auto valid = ReadBytes(SlotFile("save", "a"));
  const auto boxedInt = Saving::SaveSystemCore::Serializer().Serialize(Value(std::int32_t{7}));
  const auto unknownType = Engine::Nrbf::Write(Engine::Nrbf::MakeClass(
      Engine::Nrbf::MakeClassType("Game.Removed", "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", {}), {}));
  // The first three are not complete files. The last two are well formed but unusable: one holds
  // an int where the save's own data belongs, the other names a type the program does not have.
  // The order counts, as the position of a case decides the name its copy gets.
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"truncated", std::vector<std::uint8_t>(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2))},
      {"garbage", {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01}},
      {"another root type", boxedInt},
      {"a type that no longer exists", unknownType},
  };
  // Restart keeps the files, so the copies pile up from round to round: case 0 ends as a.save.bad,
  // case 1 as a.save.bad.2 and case 4 as a.save.bad.5. There is no a.save.bad.1.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [name, bytes] = cases[i];
    SCOPED_TRACE(name);
    // Each damage is kept under a name of its own; earlier copies stay.
    const std::string aside = SlotFile("save", "a") + (i == 0 ? ".bad" : ".bad." + std::to_string(i + 1));
    Restart();
    // A capture for this round alone; otherwise the messages of an earlier case could satisfy the
    // checks below.
    Engine::LogCapture capture;
    WriteBytes(SlotFile("save", "a"), bytes);
    auto* a = MakeSave<KeyValueSave>("a");
    auto* b = MakeSave<KeyValueSave>("b");
    SaveSystem* system = MakeSystem({a, b});
    system->Init();  // does not throw

    EXPECT_EQ(a->defaults, 1);
    EXPECT_FALSE(a->SuccessfulyLoaded());
    EXPECT_TRUE(b->SuccessfulyLoaded()) << "the saves after it still load";
    EXPECT_EQ(*b->Get("coins"), Value(std::int32_t{4}));
    // Compared byte for byte: the damaged file is moved as it was, not written anew.
    EXPECT_EQ(ReadBytes(aside), bytes) << "kept for inspection";
    if (i > 0) {
      EXPECT_EQ(ReadBytes(SlotFile("save", "a") + ".bad"), cases[0].second) << "the first copy stays";
    }
    EXPECT_FALSE(fs::exists(SlotFile("save", "a")));
    EXPECT_TRUE(capture.Contains("SaveSystem: Cannot load file " + SlotFile("save", "a") + " (moved aside to " + aside + ")",
                                 LogLevel::Error));
    EXPECT_TRUE(capture.Contains("a WITH DEFAULT VALUE\nb\n", LogLevel::Info));
    // The name is free again after the move, so the next pass writes a good file there. The next
    // round then damages that one.
    system->SaveAll();
    EXPECT_TRUE(fs::exists(SlotFile("save", "a")));
  }
}

// The broken save stands before the other, so the file of the second shows that the pass went on
// after the error. SaveAll logs the failure at once and throws when the rest is done.
TEST_F(SaveSystemTest, AFailingSaveDoesNotStopTheOthers) {
  auto* broken = MakeSave<BrokenSave>("broken");
  auto* after = MakeSave<KeyValueSave>("after");
  SaveSystem* system = MakeSystem({broken, after});
  system->Init();
  EXPECT_THROW(system->SaveAll(), std::runtime_error);
  EXPECT_TRUE(fs::exists(SlotFile("save", "after")));
  EXPECT_TRUE(log.Contains("SaveSystem: Cannot save broken: disk on fire", LogLevel::Error));
  EXPECT_FALSE(log.Contains("Next Saves is saved")) << "a failed pass has no report";
}

// Takes the save folder away when its turn comes in a pass.
class FolderThief final : public Saving::Saveable<std::int32_t> {
  ENGINE_OBJECT(FolderThief, Saving::SaveableBase)
 public:
  void LoadDefault() override {}
  // Writes no file of its own. It must come last in the pass: a save after it could create the
  // folder again, and the sync at the end would then find one.
  void Save() override { fs::remove_all(Pdp() + "/saves/save"); }
};
ENGINE_REGISTER(FolderThief, "Tarnwick.Saving.Tests.FolderThief", "Tarnwick.Saving.Tests")

TEST_F(SaveSystemTest, APassSyncsTheFolderOnceAndItsFailureIsTheSavesFailure) {
  std::vector<Saving::SaveableBase*> saves;
  for (const char* id : {"a", "b", "c", "d"}) saves.push_back(MakeSave<KeyValueSave>(id));
  SaveSystem* system = MakeSystem(saves);
  system->Init();
  // The count is a running total, so just the differences to this value mean anything.
  const std::size_t before = Engine::FolderSyncCount();
  system->SaveAll();
  EXPECT_EQ(Engine::FolderSyncCount() - before, 1u) << "five files, one folder sync";
  EXPECT_EQ(FilesIn(Pdp() + "/saves/save").size(), 5u);
  system->Save(*saves[0]);
  EXPECT_EQ(Engine::FolderSyncCount() - before, 2u) << "a save of its own syncs at once";

  // The folder cannot be synced at the end of the pass: the pass failed.
  Restart();
  Engine::LogCapture pass;
  SaveSystem* robbed = MakeSystem({MakeSave<KeyValueSave>("a"), MakeSave<FolderThief>("thief")});
  robbed->Init();
  EXPECT_THROW(robbed->SaveAll(), Engine::IOError);
  // No saveable threw here. The failed sync counts as one failed save by itself.
  EXPECT_EQ(SaveSystem::FailedSaveCount(), 1u);
  // No key follows "Cannot save", unlike the line for a single broken save, because the failure
  // belongs to the folder.
  EXPECT_TRUE(pass.Contains("SaveSystem: Cannot save: Cannot sync the save folder " + Pdp() + "/saves/save/: ",
                            LogLevel::Error));
  EXPECT_FALSE(pass.Contains("Next Saves is saved")) << "a failed pass has no report";
}

TEST_F(SaveSystemTest, PathsFollowTheSlotAndTheExtension) {
  SaveSystem* system = MakeSystem();
  system->Init();
  EXPECT_EQ(system->RootSavePath(), Pdp() + "/saves/");
  // Folder paths end with a separator, so a file name can be appended directly.
  EXPECT_EQ(system->CurrentSavePath(), Pdp() + "/saves/save/");
  EXPECT_EQ(system->GetFilePath("STATIC_CONTAINER"), SlotFile("save", "STATIC_CONTAINER"));
  EXPECT_EQ(system->GetSubFolderPath("slot/"), Pdp() + "/saves/slot/") << "no second separator";
  EXPECT_EQ(system->GetSubFolderPath("slot"), Pdp() + "/saves/slot/");
  // The settings are read on each call: a change after Init takes effect at once.
  system->_directorySettings.extension = ".dat";
  EXPECT_EQ(system->GetFilePath("x"), Pdp() + "/saves/save/x.dat");
  EXPECT_EQ(Saving::SaveSystemPath::GetPath("/data"), "/data/saves/");

  // The cast gives a value the serializer choice does not support. The error comes when a file is
  // to be written, not when the setting changes. try and catch are used because the text is
  // checked too, and ADD_FAILURE covers the case that nothing is thrown.
  system->_directorySettings.serializationType = static_cast<Saving::SaveSystemCore::SerializationType>(3);
  try {
    system->SaveFile(Value("x"), "x");
    ADD_FAILURE();
  } catch (const Engine::NotSupportedError& e) {
    EXPECT_STREQ(e.what(), "Invalid serialization type");
  }
  // Done last, since from here on the root path can no longer be built.
  system->_directorySettings.path._type = static_cast<Saving::SaveSystemPath::PathType>(1);
  try {
    system->RootSavePath();
    ADD_FAILURE();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Save path not found");
  }
}

TEST_F(SaveSystemTest, NamesThatWouldLeaveTheirFolderAreRefused) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  // The length is passed for the name with a zero byte; without it the string would end at that
  // byte and become "a", a valid name. Both kinds of slash are refused. One trailing slash is
  // accepted for a slot, as in "slot/", but "//" is not.
  const std::vector<std::string> bad = {"", ".", "..", "a/b", "a\\b", "../x", "..\\x", "/abs", std::string("a\0b", 3), "//"};
  for (const std::string& name : bad) {
    SCOPED_TRACE(name);
    EXPECT_THROW(system->AddSubFolder(name), Engine::ArgumentError);
    EXPECT_THROW(system->GetSubFolderPath(name), Engine::ArgumentError);
    EXPECT_THROW(system->GetFilePath(name), Engine::ArgumentError);
    EXPECT_THROW(system->SaveFile(Value(std::int32_t{1}), name), Engine::ArgumentError);
    EXPECT_THROW(system->SaveExists(name), Engine::ArgumentError);
  }
  // A refused AddSubFolder must not leave a slot behind, so the first one is still alone.
  EXPECT_EQ(system->subFolders().size(), 1u);
  EXPECT_EQ(FilesIn(Pdp()), std::vector<std::string>{}) << "nothing was written anywhere";

  // A saveable whose id cannot be a file name loads with defaults and does
  // not stop the others.
  Restart();
  // Listed before the good one, so an error that escaped its load would keep the other from
  // loading.
  auto* badId = MakeSave<KeyValueSave>("../escape");
  auto* good = MakeSave<KeyValueSave>("good");
  SaveSystem* again = MakeSystem({badId, good});
  again->Init();
  EXPECT_EQ(badId->defaults, 1);
  EXPECT_EQ(good->defaults, 1);
}

TEST_F(SaveSystemTest, ChangingSlotsClampsTheIndexAndReloads) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  // Slots can be added before Init. The list is then save, second, third, and index 0 stays the
  // current one.
  system->AddSubFolder("second");
  system->AddSubFolder("third");
  system->Init();
  SaveSystem::Container()->SetInt("slot", 0);
  a->Set("slot", std::int32_t{0});
  system->SaveAll();

  // 99 is clamped to the last index, 2, and -5 further down to 0. The first default load was at
  // Init, the second comes from this slot, which has no files yet.
  system->ChangeSubFolder(99);
  EXPECT_EQ(system->CurrentSubFolderId(), 2);
  EXPECT_EQ(a->defaults, 2) << "reloaded from the empty slot";
  // The container has no LoadDefault: a slot without its file keeps the old values.
  EXPECT_EQ(SaveSystem::Container()->GetInt("slot", -1), 0);
  SaveSystem::Container()->SetInt("slot", 2);
  system->SaveAll();

  system->ChangeSubFolder(-5);
  EXPECT_EQ(system->CurrentSubFolderId(), 0);
  // Memory held 2 until the change, so this 0 was read from the file of the first slot.
  EXPECT_EQ(SaveSystem::Container()->GetInt("slot", -1), 0);
  EXPECT_EQ(*a->Get("slot"), Value(std::int32_t{0}));
  EXPECT_TRUE(a->SuccessfulyLoaded());
  system->ChangeSubFolder(2);
  EXPECT_EQ(SaveSystem::Container()->GetInt("slot", -1), 2);
}

TEST_F(SaveSystemTest, DeletingASlotRemovesItsFilesAndReloadsTheSlotAtTheIndex) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->AddSubFolder("second");
  system->AddSubFolder("third");
  system->Init();
  // Each slot stores its own index, so a later value tells which slot was loaded. The change comes
  // first because it reloads the save and would undo a Set made before it.
  for (int slot = 0; slot < 3; ++slot) {
    system->ChangeSubFolder(slot);
    a->runtimeData().Clear();
    a->Set("slot", std::int32_t{slot});
    system->SaveAll();
  }
  system->ChangeSubFolder(1);
  log.Clear();
  // The slot before the current one goes, so the others move down: second is now 0 and third is 1.
  // The kept index points at another slot, which has to be loaded; its value is 2.
  system->DeleteSubFolder(0);
  EXPECT_FALSE(fs::exists(Pdp() + "/saves/save"));
  EXPECT_TRUE(log.Contains("SaveSystem: Next save files was deleted:\n", LogLevel::Info));
  EXPECT_TRUE(log.Contains(SlotFile("save", "a") + "\n", LogLevel::Info));
  // The index stays 1, which is now "third".
  EXPECT_EQ(system->CurrentSubFolderId(), 1);
  EXPECT_EQ(system->subFolders()[1]._name, "third");
  EXPECT_EQ(*a->Get("slot"), Value(std::int32_t{2}));

  // Now the current slot is the last in the list and goes. Index 1 no longer exists, so it drops
  // to 0, which is "second" with the value 1.
  system->DeleteSubFolder(1);
  EXPECT_EQ(system->CurrentSubFolderId(), 0);
  EXPECT_EQ(*a->Get("slot"), Value(std::int32_t{1}));
  EXPECT_THROW(system->DeleteSubFolder(0), Engine::InvalidOperationError) << "the last slot stays";
  EXPECT_EQ(system->subFolders().size(), 1u);
  EXPECT_TRUE(fs::exists(SlotFile("second", "a")));

  // One slot is left: -1 lies below the range, 1 just past it and 7 far beyond. For the delete the
  // range is checked before the rule about the last slot, or the error would be
  // InvalidOperationError.
  for (const int index : {-1, 1, 7}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(system->DeleteSubFolder(index), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(system->CopySubFolder(index), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(system->GetSubFolderPath(index), Engine::ArgumentOutOfRangeError);
  }
}

TEST_F(SaveSystemTest, CopyingASlotCopiesItsTopLevelFilesIntoANewGuidSlot) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  // Nothing is saved while this slot is current, so it has no folder on disk.
  system->AddSubFolder("empty");
  system->Init();
  system->SaveAll();
  // Two things a copy must leave behind: a subfolder with a file in it and the temporary file of a
  // write. Either would show in the listing of the new slot.
  fs::create_directories(Pdp() + "/saves/save/nested");
  WriteBytes(Pdp() + "/saves/save/nested/deep.save", {1});
  WriteBytes(Pdp() + "/saves/save/.a.save.tmpAbC123", {1});

  EXPECT_TRUE(system->CopySubFolder(0));
  ASSERT_EQ(system->subFolders().size(), 3u);
  const std::string name = system->subFolders()[2]._name;
  EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << name;
  EXPECT_EQ(system->subFolders()[2]._oldName, name);
  EXPECT_EQ(FilesIn(Pdp() + "/saves/" + name), (std::vector<std::string>{"STATIC_CONTAINER.save", "a.save"}));
  EXPECT_EQ(system->CurrentSubFolderId(), 0);

  // The result tells whether there was a folder to copy, not whether a slot was added.
  EXPECT_FALSE(system->CopySubFolder(1)) << "a slot without a folder";
  EXPECT_EQ(system->subFolders().size(), 4u) << "still appends a slot";

  // Without an argument the slot gets a name of its own, different from that of the copy before
  // it.
  system->AddSubFolder();
  EXPECT_EQ(system->subFolders().size(), 5u);
  EXPECT_NE(system->subFolders()[4]._name, system->subFolders()[3]._name);
}

TEST_F(SaveSystemTest, DeletesStayInsideTheSaveFolder) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  a->Set("kept", true);
  system->SaveAll();
  WriteBytes(Pdp() + "/precious.txt", {1});
  // The data folder with and without a slash, a path that climbs back out through "..", a sibling
  // whose name merely begins like the save folder, and the root of the file system. Comparing just
  // the first characters would let the third and the fourth pass.
  for (const std::string& outside : {Pdp(), Pdp() + "/", Pdp() + "/saves/../", Pdp() + "/savesX", std::string("/")}) {
    SCOPED_TRACE(outside);
    EXPECT_THROW(system->DeleteSavesAt(outside), Engine::ArgumentError);
  }
  EXPECT_TRUE(fs::exists(Pdp() + "/precious.txt"));
  EXPECT_TRUE(fs::exists(SlotFile("save", "a")));

  system->DeleteCurrentSave();
  EXPECT_FALSE(fs::exists(Pdp() + "/saves/save"));
  EXPECT_EQ(*a->Get("kept"), Value(true)) << "in-memory state stays; nothing reloads";
  // Writes into a folder that was just deleted, so the pass has to create it again.
  system->SaveAll();
  system->DeleteAllSaves();
  EXPECT_FALSE(fs::exists(Pdp() + "/saves"));
  EXPECT_TRUE(fs::exists(Pdp() + "/precious.txt"));
  system->DeleteAllSaves();  // nothing there: nothing to do
}

TEST_F(SaveSystemTest, TheRegistryRefusesTakenIdsAndLooksUpByType) {
  auto* first = MakeSave<KeyValueSave>("dup");
  auto* second = MakeSave<KeyValueSave>("dup");
  auto* counter = MakeSave<CounterSave>("counter");
  // The first holder of an id keeps it. The second is reported and left out of the lookup, but it
  // still learns its system.
  SaveSystem* system = MakeSystem({first, second, counter});
  system->Init();
  EXPECT_TRUE(log.Contains("SaveSystem: The saveID dup of dup (Tarnwick.Saving.Tests.KeyValueSave) are already exists, "
                           "it must be unique!",
                           LogLevel::Error));
  EXPECT_EQ(second->SaveSystem(), system) << "keeps its link";

  KeyValueSave* keyValue = nullptr;
  EXPECT_TRUE(system->GetSavedItem("dup", keyValue));
  EXPECT_EQ(keyValue, first);
  // Starts with a valid pointer to show that a failed lookup sets the result to null and does not
  // leave the old value.
  CounterSave* wrong = counter;
  EXPECT_FALSE(system->GetSavedItem("dup", wrong)) << "registered, but not a CounterSave";
  EXPECT_EQ(wrong, nullptr);
  // Asking for the base type matches whatever is registered under the id.
  Saving::SaveableBase* any = nullptr;
  EXPECT_TRUE(system->GetSavedItem("counter", any));
  EXPECT_FALSE(system->GetSavedItem("absent", keyValue));
  EXPECT_EQ(keyValue, nullptr);
  StaticContainer* container = nullptr;
  EXPECT_TRUE(system->GetSavedItem("STATIC_CONTAINER", container));
  EXPECT_EQ(container, SaveSystem::Container());
}

TEST_F(SaveSystemTest, LeftoversOfCutOffWritesAreRemovedAtLoad) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  WriteBytes(Pdp() + "/saves/save/.a.save.tmpQwErTy", {0x00, 0x01});
  // An ordinary file next to the leftover. The cleanup goes by the form of a temporary name and
  // must not touch other files.
  WriteBytes(Pdp() + "/saves/save/notes.txt", {0x00});
  system->Init();
  EXPECT_EQ(FilesIn(Pdp() + "/saves/save"), std::vector<std::string>{"notes.txt"});
}

// A folder found clean is not listed again until it changes: a leftover that
// turns up later (another process's cut-off write) still goes at the next load.
TEST_F(SaveSystemTest, LeftoversThatTurnUpAfterACleanLoadAreRemovedAtTheNextLoad) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  a->Set("k", 1);
  system->SaveAll();
  // Past the time within which a folder's change may not show yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // The first load finds the folder clean, the second can then skip the listing. The leftovers
  // below must be noticed from that state.
  system->LoadAll();
  system->LoadAll();
  // The second round starts after a cleanup, so the folder must be watched again from then on. Its
  // leftover belongs to a "b" that is not registered: the name decides, not the list of saves.
  for (const char* leftover : {"/saves/save/.a.save.tmpQwErTy", "/saves/save/.b.save.tmpAsDfGh"}) {
    SCOPED_TRACE(leftover);
    WriteBytes(Pdp() + leftover, {0x00});
    system->LoadAll();
    EXPECT_EQ(FilesIn(Pdp() + "/saves/save"), (std::vector<std::string>{"STATIC_CONTAINER.save", "a.save"}));
    EXPECT_EQ(*a->Get("k"), Value(std::int32_t{1}));
  }
}

}  // namespace
