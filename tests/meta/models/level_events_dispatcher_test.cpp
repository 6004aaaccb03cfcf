// The scene-manager model's events following the bundled game's level
// manager through the dispatcher in the main scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/models/data_model.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/models/level_events_dispatcher.hpp"
#include "meta/models/scene_manager_model_interface.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Game::Scripts::Runtime::LevelEventsDispatcher;

// Runs the bundled game and checks that its level manager's steps reach the progress model as
// events, once each. Set-up subscribes a recorder to the four events; each raise adds a line with
// the event's name and the completed count and level number at that moment. Tests complete and
// load levels through the static manager, run frames until the load ends, then compare the lines.
// Since the first load is recorded too, they clear the lines before the steps they measure.
class BundledLevelEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // No frames are run at boot, so the recorders are subscribed before UntilLoaded starts running
    // them.
    TestSupport::BootBundledGame(TestSupport::BundledGameOptions().Playing(false).Frames(0));
    model = MVVM::SceneManagerModelInterface(Engine::Content::Load<MVVM::DataModel>("models/progress"));
    Record("BeforeLevelLoaded", model.BeforeLevelLoaded());
    Record("AfterLevelLoaded", model.AfterLevelLoaded());
    Record("BeforeLevelCompletion", model.BeforeLevelCompletion());
    Record("AfterLevelCompletion", model.AfterLevelCompletion());
  }
  // Quits the game before the fixture is destroyed, since the recorders hold a pointer to it.
  void TearDown() override { TestSupport::QuitBundledGame(); }

  // Reads the model inside the callback, not afterwards, so a line shows whether a value had
  // already changed when the event was raised.
  void Record(const std::string& name, MVVM::Event<>& event) {
    event.Invoked().Add([this, name] {
      lines.push_back(name + " completed=" + std::to_string(model.CompletedLevelsCount().Value()) +
                      " level=" + std::to_string(model.CurrentLevelNumber().Value()));
    });
  }
  static void UntilLoaded() {
    // Waits until no load is running and the level reports itself loaded. The limit of 600 frames
    // turns a load that does not finish into a failure instead of an endless loop.
    for (int i = 0; i < 600 && (Manager::IsLoading() || !Manager::Level().Loaded()); ++i)
      Engine::Player::Current().RunFrame();
    // A failed ASSERT returns from this helper only, not from the calling test.
    ASSERT_TRUE(Manager::Level().Loaded());
  }

  MVVM::SceneManagerModelInterface model;
  std::vector<std::string> lines;
};

TEST_F(BundledLevelEvents, FollowTheLevelManagerWithOneRaisePerEvent) {
  UntilLoaded();
  EXPECT_EQ(model.CurrentLevelNumber().Value(), 0) << "the first level of a new game";
  lines.clear();

  Manager::TryCompleteLevel();
  // The count goes from 0 to 1 between the two events, while the level number stays at 0 until the
  // next level is loaded.
  EXPECT_EQ(lines, (std::vector<std::string>{"BeforeLevelCompletion completed=0 level=0",
                                             "AfterLevelCompletion completed=1 level=0"}));
  lines.clear();
  Manager::TryLoadNextLevel();
  UntilLoaded();
  // Here the level number is what changes between the events, from 0 to 1; the completed count was
  // settled earlier.
  EXPECT_EQ(lines, (std::vector<std::string>{"BeforeLevelLoaded completed=1 level=0",
                                             "AfterLevelLoaded completed=1 level=1"}));

  // Disabled and enabled again: still one raise each.
  LevelEventsDispatcher* dispatcher = nullptr;
  for (Engine::SceneObject* root : Engine::SceneManager::GetSceneByPath("scenes/main").GetRootGameObjects())
    if (!dispatcher) dispatcher = root->GetComponent<LevelEventsDispatcher>();
  ASSERT_NE(dispatcher, nullptr);
  dispatcher->SetEnabled(false);
  lines.clear();
  // The level is still completed while the dispatcher is off; only the events are missing. That is
  // why the lines further down read completed=2.
  Manager::TryCompleteLevel();
  EXPECT_TRUE(lines.empty()) << "disabled, the model's events stay quiet";
  // On, off and on again: a subscription left behind by disabling would show up as repeated lines
  // after the next load.
  dispatcher->SetEnabled(true);
  dispatcher->SetEnabled(false);
  dispatcher->SetEnabled(true);
  Manager::TryLoadNextLevel();
  UntilLoaded();
  EXPECT_EQ(lines, (std::vector<std::string>{"BeforeLevelLoaded completed=2 level=1",
                                             "AfterLevelLoaded completed=2 level=2"}));
}

TEST_F(BundledLevelEvents, AModelWithoutTheEventsLeavesTheLevelManagerUntouched) {
  UntilLoaded();
  auto* host = Engine::SceneObject::Create("Dispatcher");
  host->SetActive(false);
  auto* dispatcher = host->AddComponent<LevelEventsDispatcher>();
  // Set while the host is inactive, so the dispatcher is first enabled with a model that lacks the
  // events.
  dispatcher->_sceneManagerModel.SetModel(Engine::Content::Load<MVVM::DataModel>("models/player"));
  host->SetActive(true);
  lines.clear();
  Manager::TryCompleteLevel();
  Manager::TryLoadNextLevel();
  UntilLoaded();
  // Two completion events and two load events, all from the dispatcher in the main scene; the
  // second one adds none.
  EXPECT_EQ(lines.size(), 4u) << "the bundled dispatcher still raises each event once";
  EXPECT_EQ(model.CurrentLevelNumber().Value(), 1);
}

}  // namespace
