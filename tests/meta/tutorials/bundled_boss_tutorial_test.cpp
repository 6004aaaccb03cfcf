// The boss tutorial prefab in the bundled game: opened at a level start it
// shows its stages until three shots, stores the completed levels count, and
// a later run past that level no longer shows it.
#include <gtest/gtest.h>

#include "binding/components/menu.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/static_container.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "meta/tutorials/aim_tutorials.hpp"
#include "meta/tutorials/gameplay_tutorials.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

using namespace Game::Scripts::Runtime::Tutorials;
using Tarnwick::Components::Runtime::Menu;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Gives null when the prefab cannot be instantiated or holds no tutorial, so callers assert on the
// result before using it.
BossTutorial* PlaceBossTutorial() {
  Engine::SceneObject* root = Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/tutorials/boss_tutorial"));
  return root ? root->GetComponentInChildren<BossTutorial>(true) : nullptr;
}

void Frames(int count) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame();
}

TEST(BundledBossTutorial, ItsStagesRunUntilThreeShotsAndALaterRunPastTheLevelSkipsIt) {
  TestSupport::BootBundledGame();
  Engine::LogCapture log;
  BossTutorial* tutorial = PlaceBossTutorial();
  ASSERT_NE(tutorial, nullptr);
  Menu* menu = tutorial->_menu.Get();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(tutorial->_stages.size(), 3u);
  // Taken before the tutorial runs, since later checks are relative to it: the stored value must
  // equal it, and the second boot must show one more.
  const int completed = WorldGraphManager::CurrentManager()->Data().CompletedLevelsCount->Value();

  menu->Open();
  ASSERT_TRUE(tutorial->Running());
  EXPECT_EQ(tutorial->CurrentStage()->name(), "BossStage");
  Frames(60);
  EXPECT_EQ(Engine::Time::timeScale(), 0.f) << "stopped after the activation delay";

  const char* next[] = {"LeftAnchorStage", "RightAnchorStage"};
  for (const char* stage : next) {
    // The shot swaps the stage and restores the time scale within the call, so both are checked
    // before a frame runs. The frames after it let the next delay pass and the game stop again.
    Game::Scripts::Runtime::Hero::PlayerWeaponController::ShootRequested.Raise();
    EXPECT_EQ(tutorial->CurrentStage()->name(), stage);
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    Frames(60);
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  }
  // The third shot finds no further stage. It ends the tutorial, closes the menu, lets the game
  // run and stores the completed levels count.
  Game::Scripts::Runtime::Hero::PlayerWeaponController::ShootRequested.Raise();
  EXPECT_FALSE(tutorial->Running());
  EXPECT_FALSE(menu->_opened());
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  EXPECT_EQ(Tarnwick::Saving::Runtime::SaveSystem::Container()->GetInt(tutorial->GetSaveID(), -1), completed);

  // A replay of the same level shows it again.
  menu->Open();
  // The stored count equals the current one, and only a greater current count makes the tutorial
  // skip itself.
  EXPECT_TRUE(tutorial->Running());
  menu->Close();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  // Raises the completed count by one. The quit and the second boot then prove that both this
  // count and the tutorial's stored value survive in the save.
  WorldGraphManager::TryCompleteLevel();
  Frames(2);
  TestSupport::QuitBundledGame();

  TestSupport::BootBundledGame();
  ASSERT_EQ(WorldGraphManager::CurrentManager()->Data().CompletedLevelsCount->Value(), completed + 1);
  // The tutorial of the first run went with that boot, so a new one is placed before the pointer
  // is used again.
  tutorial = PlaceBossTutorial();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(Tarnwick::Saving::Runtime::SaveSystem::Container()->GetInt(tutorial->GetSaveID(), -1), completed)
      << "the completion came back from the save";
  // Now completed + 1 is past the stored count, so the tutorial refuses to start and closes the
  // menu that opened it.
  tutorial->_menu->Open();
  EXPECT_FALSE(tutorial->Running());
  EXPECT_FALSE(tutorial->_menu->_opened());
  TestSupport::QuitBundledGame();
}

}  // namespace
