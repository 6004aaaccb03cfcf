// The save system as authored content: the asset the game lists among its
// subsystems, and a run counter kept in the static container across runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_package.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace SavingTest;
using Saving::SaveSystem;

// Without TW_SOURCE_DIR the path is relative, so the test must then be started from the source
// root.
fs::path Fixtures() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return fs::path(root ? root : ".") / "tests" / "framework" / "saving" / "content";
}

// One run of the headless game: boot, count the run, play, quit.
int PlayOnce(int frames) {
  auto& player = Engine::Player::Current();
  player.Boot([] { Engine::Content::LoadProject(Fixtures()); });
  Saving::StaticContainer* container = SaveSystem::Container();
  EXPECT_NE(container, nullptr);
  // A fatal ASSERT cannot be used in a function that returns a value. Returning 0 matches none of
  // the expected counts, which start at 1.
  if (!container) return 0;
  const int runs = container->GetInt("runs", 0) + 1;
  // The new count must be stored before Quit, because the quit save is what carries it to the next
  // run.
  container->SetInt("runs", runs);
  player.RunFrames(frames);
  player.Quit();  // the autosaver saves on quit
  return runs;
}

TEST(SaveContent, TheGameCountsItsRunsAcrossRestarts) {
  EXPECT_EQ(PlayOnce(10), 1);
  EXPECT_TRUE(fs::exists(Engine::Application::persistentDataPath() + "/saves/save/STATIC_CONTAINER.save"));
  // Stands in for a restart of the process: the next count has to come from the file. Each run
  // reads the previous total and adds one, so 2 and then 3 prove that the run before was saved.
  Engine::Statics::ResetAll();
  EXPECT_EQ(PlayOnce(10), 2);
  Engine::Statics::ResetAll();
  EXPECT_EQ(PlayOnce(0), 3);
}

TEST(SaveContent, AuthoredFieldsReachTheSystem) {
  Engine::Content::SetFolder(Fixtures());
  auto* system = Engine::Content::Load<SaveSystem>("settings/save_system_full");
  EXPECT_TRUE(system->_enabled) << "an unlisted field keeps its default";
  EXPECT_FALSE(system->_logEvents);
  EXPECT_EQ(system->_directorySettings.extension, ".dat");
  ASSERT_EQ(system->subFolders().size(), 2u);
  EXPECT_EQ(system->CurrentSubFolderId(), 1);
  // Switching the interval off does not lose its value: the 30 seconds are still read.
  EXPECT_FALSE(system->_autosavingSettings.autosaveInterval.Enabled);
  EXPECT_EQ(system->_autosavingSettings.autosaveInterval.Value, 30.f);
  EXPECT_TRUE(system->_autosavingSettings.onApplicationQuit);
  EXPECT_TRUE(system->_autosavingSettings.onApplicationPause);
  ASSERT_EQ(system->_saves.size(), 2u);
  // The list holds saves by a base type, so the cast checks that the asset was created as the
  // authored class.
  auto* package = dynamic_cast<Saving::SavePackage*>(system->_saves[0].Get());
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->ID(), "6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8") << "a GUID id";
  ASSERT_EQ(package->SubSaves().size(), 1u);
  EXPECT_EQ(system->_saves[1]->ID(), "progress");
  ASSERT_NE(system->_serializationBinder.Get(), nullptr);

  system->Init();
  // Neither of the two listed saves has this id, so the lookup must reach beyond the top-level
  // list.
  EXPECT_TRUE(system->ContainsSave("inside"));
  auto* progress = dynamic_cast<KeyValueSave*>(system->_saves[1].Get());
  progress->Set("level", std::int32_t{4});
  system->SaveAll();
  // The path joins three authored choices: the current sub folder, the save's id and the ".dat"
  // extension.
  EXPECT_TRUE(fs::exists(Engine::Application::persistentDataPath() + "/saves/second/progress.dat"));
  EXPECT_TRUE(fs::exists(Engine::Application::persistentDataPath() +
                         "/saves/second/6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8.dat"));
  // The settings must also reach the autosaver that the system runs, not only the asset's own
  // fields.
  EXPECT_EQ(system->AutoSaver()->settings().onApplicationPause, true);
}

}  // namespace
