// Save passes whose file work runs on the writer thread: the state saved is
// the state at the pass, later saves and loads see the newest files, the
// save on quit is on disk when the quit ends, and a write that fails keeps
// the old file and is logged.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

using namespace SavingTest;
using Engine::LogLevel;
using Saving::SaveSystem;

std::string SlotFile(const std::string& id) {
  return Engine::Application::persistentDataPath() + "/saves/save/" + id + ".save";
}

// What a new run reads for the key in the save "a".
std::int32_t ReadBack(const char* key) {
  Engine::Statics::ResetAll();
  auto* a = MakeSave<KeyValueSave>("a");
  MakeSystem({a})->Init();
  const Engine::Value* value = a->Get(key);
  return value ? value->As<std::int32_t>() : -1;
}

TEST(BackgroundSave, TheFilesHoldTheStateOfThePassAndTheFolderIsSyncedOnce) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  a->Set("x", std::int32_t{1});
  const std::size_t syncs = Engine::FolderSyncCount();
  system->SaveAllInBackground();
  a->Set("x", std::int32_t{2});  // after the snapshot: not in this pass
  system->WaitForWrites();
  EXPECT_FALSE(system->WritesPending());
  EXPECT_EQ(Engine::FolderSyncCount() - syncs, 1u) << "two files, one folder sync";
  EXPECT_EQ(SaveSystem::FailedSaveCount(), 0u);
  EXPECT_EQ(ReadBack("x"), 1);
}

TEST(BackgroundSave, LaterSavesAndLoadsSeeTheNewestFiles) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  a->Set("x", std::int32_t{1});
  system->SaveAllInBackground();
  a->Set("x", std::int32_t{2});
  system->SaveAll();  // never overwritten by the older pass
  a->Set("x", std::int32_t{3});
  system->SaveAllInBackground();
  system->LoadAll();  // reads what the pass wrote
  ASSERT_NE(a->Get("x"), nullptr);
  EXPECT_EQ(a->Get("x")->As<std::int32_t>(), 3);
  EXPECT_EQ(ReadBack("x"), 3);
}

TEST(BackgroundSave, TheTimedSaveGoesToTheWriterAndTheQuitSaveIsOnDiskAtOnce) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->_autosavingSettings.autosaveInterval = {true, 1.f};
  system->Init();
  a->Set("x", std::int32_t{1});
  Engine::Player::Current().RunFrames(61);
  system->WaitForWrites();
  ASSERT_TRUE(std::filesystem::exists(SlotFile("a"))) << "the timed save";
  // A pass still waiting on the writer when the game quits.
  a->Set("x", std::int32_t{2});
  system->SaveAllInBackground();
  a->Set("x", std::int32_t{3});
  Engine::Player::Current().Quit();  // the save system goes with the quit
  EXPECT_EQ(ReadBack("x"), 3);
}

TEST(BackgroundSave, AFailedWriteKeepsTheOldFileAndIsLoggedAndCounted) {
  auto* a = MakeSave<KeyValueSave>("a");
  SaveSystem* system = MakeSystem({a});
  system->Init();
  a->Set("x", std::int32_t{1});
  system->SaveAll();
  const auto before = ReadBytes(SlotFile("a"));

  // Files may grow no larger than 4 KB for the pass: the big save cannot be written.
  a->Set("big", std::string(64 * 1024, 'b'));
  Engine::LogCapture log;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  system->SaveAllInBackground();
  system->WaitForWrites();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(log.Contains("SaveSystem: Cannot save a: Cannot write " + SlotFile("a") + ": File too large",
                           LogLevel::Error));
  EXPECT_EQ(SaveSystem::FailedSaveCount(), 1u);
  EXPECT_EQ(ReadBytes(SlotFile("a")), before) << "the old file is whole";
  for (const auto& file : std::filesystem::directory_iterator(system->CurrentSavePath())) {
    EXPECT_FALSE(Engine::IsTemporaryFileName(file.path().filename().string())) << "no leftover " << file.path();
  }
  EXPECT_EQ(ReadBack("x"), 1);
}

}  // namespace
