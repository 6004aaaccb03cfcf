// Saves against what goes wrong outside the program: values of the wrong
// type, files that cannot be read for a while, things in place of a file,
// failed saves, and save ids that look like temporary files.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace SavingTest;
using Engine::LogLevel;
using Engine::Value;
using Saving::SaveSystem;

std::string Pdp() { return Engine::Application::persistentDataPath(); }
std::string SlotFile(const std::string& id) { return Pdp() + "/saves/save/" + id + ".save"; }
void Restart() { Engine::Statics::ResetAll(); }

// A static container file holding these entries, written by our serializer.
void WriteContainer(const std::vector<Saving::AdaptableSave::Entry>& entries) {
  WriteBytes(SlotFile("STATIC_CONTAINER"), Saving::SaveSystemCore::Serializer().Serialize(Engine::ToValue(entries)));
}

TEST(SaveValues, AWrongTypedValueReadsAsAbsentAndTheFileStays) {
  const std::pair<const char*, Value> cases[] = {
      {"a string", Value("12")},
      {"an Int64", Value(std::int64_t{12})},
      {"a Single", Value(12.f)},
      {"null", Value()},
      {"a Boolean", Value(true)},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    Restart();
    WriteContainer({{"runs", stored}, {"other", Value(std::int32_t{5})}});
    const auto before = ReadBytes(SlotFile("STATIC_CONTAINER"));
    Engine::LogCapture log;
    SaveSystem* system = MakeSystem();
    system->Init();
    Saving::StaticContainer* container = SaveSystem::Container();
    EXPECT_TRUE(container->SuccessfulyLoaded()) << "the file itself is sound";
    EXPECT_EQ(container->GetInt("runs", 0), 0);
    EXPECT_TRUE(log.Contains("SaveSystem: The value \"runs\" of the static container cannot be read: ", LogLevel::Error));
    EXPECT_EQ(container->GetInt("other", 0), 5);
    EXPECT_EQ(ReadBytes(SlotFile("STATIC_CONTAINER")), before) << "not moved aside, not rewritten";
    // What the game does with it: counts on from the default and saves.
    container->SetInt("runs", container->GetInt("runs", 0) + 1);
    system->SaveAll();
    Restart();
    MakeSystem()->Init();
    EXPECT_EQ(SaveSystem::Container()->GetInt("runs", 0), 1);
  }
}

// Something at a save's path that cannot be read, made there, and undone.
struct Unreadable {
  const char* name;
  void (*make)(const fs::path&);
  void (*undo)(const fs::path&);
};

// The healthy file waits next to the thing put in its place.
void PutAside(const fs::path& p) { fs::rename(p, p.string() + ".real"); }
void PutBack(const fs::path& p) {
  fs::remove_all(p);
  fs::rename(p.string() + ".real", p);
}

const Unreadable kUnreadable[] = {
    {"no permission to read", [](const fs::path& p) { fs::permissions(p, fs::perms::none); },
     [](const fs::path& p) { fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write); }},
    {"a folder in its place",
     [](const fs::path& p) {
       PutAside(p);
       fs::create_directories(p / "inside");
     },
     PutBack},
    {"a FIFO in its place",
     [](const fs::path& p) {
       PutAside(p);
       ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
     },
     PutBack},
    {"a link that loops",
     [](const fs::path& p) {
       PutAside(p);
       fs::create_symlink(p.filename(), p);
     },
     PutBack},
    {"a link to nothing",
     [](const fs::path& p) {
       PutAside(p);
       fs::create_symlink(p.filename().string() + ".gone", p);
     },
     PutBack},
};

TEST(SaveFiles, AFileThatCannotBeReadIsLeftInPlaceAndNotSavedOver) {
  {
    auto* a = MakeSave<KeyValueSave>("a");
    auto* b = MakeSave<KeyValueSave>("b");
    MakeSystem({a, b})->Init();
    a->Set("coins", std::int32_t{300});
    b->Set("coins", std::int32_t{4});
    SaveSystem::Container()->SetInt("runs", 8);
    a->SaveSystem()->SaveAll();
  }
  const auto healthy = ReadBytes(SlotFile("a"));
  std::int32_t coins = 4;
  for (const Unreadable& kind : kUnreadable) {
    SCOPED_TRACE(kind.name);
    kind.make(SlotFile("a"));
    if (std::string(kind.name) == "no permission to read" && ::access(SlotFile("a").c_str(), R_OK) == 0) {
      kind.undo(SlotFile("a"));
      continue;  // root reads it anyway
    }
    Restart();
    Engine::LogCapture log;
    auto* a = MakeSave<KeyValueSave>("a");
    auto* b = MakeSave<KeyValueSave>("b");
    SaveSystem* system = MakeSystem({a, b});
    system->Init();  // neither throws nor waits
    EXPECT_EQ(a->defaults, 1);
    EXPECT_FALSE(a->SuccessfulyLoaded());
    EXPECT_TRUE(b->SuccessfulyLoaded()) << "the others load";
    EXPECT_EQ(*b->Get("coins"), Value(coins));
    EXPECT_TRUE(log.Contains("SaveSystem: Cannot load file " + SlotFile("a") +
                                 " (left in place, and not saved over in this run): Cannot ",
                             LogLevel::Error));
    EXPECT_FALSE(fs::exists(SlotFile("a") + ".bad")) << "nothing is moved aside";

    // Saving the defaults over it is refused; the other saves are written.
    b->Set("coins", ++coins);
    EXPECT_THROW(system->SaveAll(), Engine::IOError);
    EXPECT_TRUE(log.Contains("SaveSystem: Cannot save a: Not saving over " + SlotFile("a"), LogLevel::Error));
    EXPECT_EQ(SaveSystem::FailedSaveCount(), 1u);
    EXPECT_THROW(system->Save(*a), Engine::IOError);
    EXPECT_EQ(SaveSystem::FailedSaveCount(), 2u);

    // Once the error has passed, the progress is all there.
    kind.undo(SlotFile("a"));
    Restart();
    auto* again = MakeSave<KeyValueSave>("a");
    auto* otherAgain = MakeSave<KeyValueSave>("b");
    MakeSystem({again, otherAgain})->Init();
    EXPECT_TRUE(again->SuccessfulyLoaded());
    EXPECT_EQ(*again->Get("coins"), Value(std::int32_t{300}));
    EXPECT_EQ(*otherAgain->Get("coins"), Value(coins));
    EXPECT_EQ(ReadBytes(SlotFile("a")), healthy);
  }
}

// Both kinds of save tell "no file" from a file they cannot open by the one
// open: nothing there gives the defaults; a link to nothing is a file left in
// place, as for any unreadable file.
TEST(SaveFiles, NoFileGivesDefaultsAndALinkToNothingIsUnreadable) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link to nothing" : "no file");
    Restart();
    fs::create_directories(fs::path(SlotFile("counter")).parent_path());
    if (linked) {
      fs::create_symlink("counter.gone", SlotFile("counter"));
      fs::create_symlink("a.gone", SlotFile("a"));
    }
    Engine::LogCapture log;
    auto* counter = MakeSave<CounterSave>("counter");
    auto* a = MakeSave<KeyValueSave>("a");
    MakeSystem({counter, a})->Init();
    EXPECT_EQ(counter->File(), -1);
    EXPECT_EQ(a->defaults, 1);
    EXPECT_FALSE(counter->SuccessfulyLoaded());
    EXPECT_FALSE(a->SuccessfulyLoaded());
    for (const char* id : {"counter", "a"}) {
      EXPECT_EQ(log.Contains("SaveSystem: Cannot load file " + SlotFile(id) + " (left in place", LogLevel::Error), linked)
          << id;
      EXPECT_EQ(fs::is_symlink(SlotFile(id)), linked) << id;
    }
    fs::remove(SlotFile("counter"));
    fs::remove(SlotFile("a"));
  }
}

TEST(SaveFiles, APathFreedDuringTheRunIsSavedAgain) {
  auto* a = MakeSave<KeyValueSave>("a");
  MakeSystem({a})->Init();
  a->SaveSystem()->SaveAll();
  Restart();
  fs::rename(SlotFile("a"), SlotFile("a") + ".real");
  fs::create_directories(SlotFile("a"));
  auto* again = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({again});
  system->Init();
  EXPECT_THROW(system->SaveAll(), Engine::IOError);
  fs::remove(SlotFile("a"));
  system->SaveAll();  // nothing left to keep
  EXPECT_TRUE(fs::is_regular_file(SlotFile("a")));
}

TEST(SaveFiles, AFailedSaveIsCounted) {
  auto* broken = MakeSave<BrokenSave>("broken");
  SaveSystem* system = MakeSystem({broken, MakeSave<KeyValueSave>("fine")});
  system->Init();
  EXPECT_EQ(SaveSystem::FailedSaveCount(), 0u);
  EXPECT_THROW(system->SaveAll(), std::runtime_error);
  EXPECT_EQ(SaveSystem::FailedSaveCount(), 1u);
  EXPECT_THROW(system->Save(*broken), std::runtime_error);
  EXPECT_EQ(SaveSystem::FailedSaveCount(), 2u);
  Restart();
  EXPECT_EQ(SaveSystem::FailedSaveCount(), 0u) << "a new world starts over";
}

TEST(SaveIds, NoSaveIdNamesATemporaryFile) {
  SaveSystem* system = MakeSystem();
  system->Init();
  // The file name, extension included, is what the sweep looks at.
  const std::pair<const char*, const char*> refused[] = {
      {".a.save.tmpAbC123", ""}, {".a", ".tmpAbC123"}, {".STATIC_CONTAINER.save.tmpQwErTy", ""}};
  for (const auto& [id, extension] : refused) {
    SCOPED_TRACE(id);
    system->_directorySettings.extension = extension;
    EXPECT_THROW(system->GetFilePath(id), Engine::ArgumentError);
    EXPECT_THROW(system->SaveFile(Value(std::int32_t{1}), id), Engine::ArgumentError);
  }
  system->_directorySettings.extension = ".save";

  // Ids close to the form are saves like any other, and the sweep at load leaves them.
  Restart();
  std::vector<KeyValueSave*> saves;
  std::vector<Saving::SaveableBase*> list;
  for (const char* id : {".x.tmp", ".a.save.tmp", ".hidden", "x.tmpAbC123", ".tmpAbCdEf"}) {
    saves.push_back(MakeSave<KeyValueSave>(id));
    list.push_back(saves.back());
  }
  SaveSystem* first = MakeSystem(list);
  first->Init();
  for (KeyValueSave* save : saves) save->Set("kept", true);
  first->SaveAll();
  WriteBytes(Pdp() + "/saves/save/.x.tmp.save.tmpAbC123", {0});  // a real leftover
  first->LoadAll();
  EXPECT_FALSE(fs::exists(Pdp() + "/saves/save/.x.tmp.save.tmpAbC123"));
  for (KeyValueSave* save : saves) {
    SCOPED_TRACE(save->ID());
    EXPECT_TRUE(save->SuccessfulyLoaded());
    EXPECT_EQ(*save->Get("kept"), Value(true));
  }
}

}  // namespace
