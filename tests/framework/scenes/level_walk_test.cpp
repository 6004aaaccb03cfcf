// The bundled level content end to end: boot with preloading, play levels
// through the level overlay, quit, and boot again where the last run stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/content.hpp"
#include "engine/imgui.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/scenes/preloading.hpp"
#include "framework/scenes/scene_manager.hpp"
#include "framework/scenes/world_graph_manager.hpp"

using namespace Tarnwick::SceneManagement::Runtime;
using Tarnwick::Scripts::Runtime::LinerPreloadingConstructor;

namespace {

using Manager = WorldGraphManager;

// Stands in for saved properties: values that outlive a run.
std::map<std::string, std::string> g_texts;
// Like the texts, these are ordinary globals outside the engine's statics, so they survive
// Statics::ResetAll and the test has to clear them itself.
std::map<std::string, std::int32_t> g_numbers;

// Holds a key and no value, so objects made with the same key read and write the same stored
// entry. That is how the sources created by the second Boot see what the first run left.
template <typename T>
class Stored final : public IValueSource<T> {
 public:
  explicit Stored(std::string key) : key_(std::move(key)) {}
  // Reading a key that was never written inserts an empty string or 0. The returned reference
  // stays valid as other keys are added, since std::map does not move its elements.
  const T& Value() const override { return Map()[key_]; }
  void SetValue(const T& value) override { Map()[key_] = value; }

 private:
  static auto& Map() {
    if constexpr (std::is_same_v<T, std::string>)
      return g_texts;
    else
      return g_numbers;
  }
  std::string key_;
};

std::string Fixtures() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  // Falls back to the working directory when the variable is unset; building a std::string from
  // the null pointer would be undefined.
  return std::string(root ? root : ".") + "/tests/framework/scenes/fixtures";
}

void Boot() {
  // The sources are attached inside the boot callback, once the project content can be loaded, so
  // the manager is wired to the stored values during boot.
  Engine::Player::Current().Boot([] {
    Engine::Content::LoadProject(Fixtures());
    auto* manager = Engine::Content::Load<Manager>("levels/level_manager");
    // The manager tells its sources apart by position, so the order has to stay: next level,
    // completed count, level number.
    manager->_references = {std::make_shared<Stored<std::string>>("next"),
                            std::make_shared<Stored<std::int32_t>>("completed"),
                            std::make_shared<Stored<std::int32_t>>("number")};
  });
}

// Tests the condition before each frame, so one that already holds costs no frame, and once more
// after the last frame, so a change made by that frame still counts. The limit turns a hang into a
// failed check.
bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Engine::Player::Current().RunFrame();
  }
  return done();
}

// Both halves are needed: just after a load is requested the old level may still count as loaded,
// and PlayLevels would then complete it a second time.
bool LevelReady() { return Manager::Level().Loaded() && !Manager::IsLoading(); }

// What `game --levels N` does: complete the current level, then move on,
// through the overlay's buttons.
void PlayLevels(int count) {
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(RunUntil(LevelReady));
    Engine::GUIRecord::QueueClick("Complete");
    Engine::Player::Current().RunFrame();
    // The last level is completed but not left. A count of 2 therefore clicks Complete, Load next,
    // Complete.
    if (i + 1 == count) break;
    Engine::GUIRecord::QueueClick("Load next");
    Engine::Player::Current().RunFrame();
  }
}

// The handlers capture this and are not removed, so the object must stay in place for as long as
// events can fire.
class EventLog {
 public:
  EventLog() {
    Add(Manager::Level(), "level");
    Add(Manager::Environment(), "environment");
    Manager::BeforeLevelCompletion().Add(
        [this](Manager*, SceneHandle* h, Engine::Scene) { Push("BeforeLevelCompletion", h); });
    Manager::AfterLevelCompletion().Add(
        [this](Manager*, SceneHandle* h, Engine::Scene) { Push("AfterLevelCompletion", h); });
  }
  std::vector<std::string> lines;

 private:
  void Add(Manager::SceneWorkflow& slot, const std::string& name) {
    // The name is captured by value, because the reference passed to Add ends with the
    // constructor.
    slot.BeforeUnload.Add([this, name](Manager*, SceneHandle* h) { Push(name + ".BeforeUnload", h); });
    slot.BeforeLoad.Add([this, name](Manager*, SceneHandle* h) { Push(name + ".BeforeLoad", h); });
    slot.AfterLoad.Add([this, name](Manager*, SceneHandle* h, Engine::Scene) { Push(name + ".AfterLoad", h); });
  }
  // Lines read like "level.BeforeLoad level_1", the form that PlayedLevel builds for comparison.
  void Push(const std::string& what, SceneHandle* h) { lines.push_back(what + " " + h->name()); }
};

std::vector<std::string> LoadedScenes() { return SceneManager::GetLoadedScenesPaths(); }

// Gives the events expected for level n. With unloadBefore they start with the unloading of level
// n - 1 and its environment, which applies to any level but the first of a run: PlayedLevel(2,
// true) begins with "level.BeforeUnload level_1".
std::vector<std::string> PlayedLevel(int n, bool unloadBefore) {
  const std::string i = std::to_string(n), p = std::to_string(n - 1);
  std::vector<std::string> out;
  if (unloadBefore) out = {"level.BeforeUnload level_" + p, "environment.BeforeUnload environment_" + p};
  for (const std::string& line : {"environment.BeforeLoad environment_" + i, "environment.AfterLoad environment_" + i,
                                  "level.BeforeLoad level_" + i, "level.AfterLoad level_" + i,
                                  "BeforeLevelCompletion level_" + i, "AfterLevelCompletion level_" + i})
    out.push_back(line);
  return out;
}

TEST(LevelWalkTest, LevelsPlayInOrderAndTheNextRunResumesAtTheStoredLevel) {
  g_texts.clear();
  g_numbers.clear();
  Engine::LogCapture log;

  Boot();
  // Created after Boot but before any level event, since only the preloading scene is loaded at
  // this point.
  EventLog first;
  const auto* preloading = Engine::Content::Load<LinerPreloadingConstructor>("levels/preloading_modules");
  EXPECT_EQ(preloading->_activePurpose->Value(), "Starting");
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"scenes/preloading"})) << "the first scene was replaced";
  // Polled, because the purpose moves through several texts and this one holds only for a while.
  ASSERT_TRUE(RunUntil([&] { return preloading->_activePurpose->Value() == "Warming up"; }));
  ASSERT_TRUE(RunUntil(LevelReady));
  EXPECT_GE(Engine::Time::time(), 0.5f) << "the level waited for the preloading module";
  EXPECT_EQ(preloading->_activePurpose->Value(), "Ready");
  EXPECT_EQ(LoadedScenes(),
            (std::vector<std::string>{"scenes/preloading", "scenes/main", "scenes/environment_1", "scenes/level_1"}));
  // The environment is the active scene, although the level was loaded after it.
  EXPECT_EQ(SceneManager::GetActiveScene().path(), "scenes/environment_1");

  PlayLevels(2);
  std::vector<std::string> expected = PlayedLevel(1, false);
  for (const auto& line : PlayedLevel(2, true)) expected.push_back(line);
  EXPECT_EQ(first.lines, expected);
  EXPECT_EQ(g_numbers["completed"], 2);
  // The number counts moves between levels from 0, so the second level has number 1 while the
  // completed count is already 2.
  EXPECT_EQ(g_numbers["number"], 1);
  EXPECT_TRUE(
      log.Contains("<b><color=yellow>level_manager</color></b>: After level completed. Handle level_2, scene level_2"));
  // Quitting before the log is searched includes whatever shutdown reports.
  Engine::Player::Current().Quit();
  // Other subsystems may miss their settings in this content; scenes and levels report nothing.
  for (const auto& e : log.entries())
    if (e.level == Engine::LogLevel::Exception ||
        (e.level == Engine::LogLevel::Error &&
         (e.message.find("Scene") != std::string::npos || e.message.find("WorldGraph") != std::string::npos)))
      ADD_FAILURE() << e.message;

  // The next run: a fresh engine, the same stored values.
  Engine::Statics::ResetAll();
  // From here on, only the two global maps connect this run with the first.
  Boot();
  EventLog second;
  PlayLevels(1);
  // No unload events come first, because level 3 is the first level this run loads.
  EXPECT_EQ(second.lines, PlayedLevel(3, false));
  EXPECT_EQ(g_numbers["number"], 2) << "the resumed level keeps its number";
  EXPECT_EQ(g_numbers["completed"], 3);
  // The graph is a circle: after the third level comes the first.
  const auto* level1 = Engine::Content::Load<SceneHandle>("levels/level_1");
  // Completing a level stores the GUID of the one after it, which is what the next boot would
  // start from.
  EXPECT_EQ(g_texts["next"], level1->GUID());
  Engine::Player::Current().Quit();
}

}  // namespace
