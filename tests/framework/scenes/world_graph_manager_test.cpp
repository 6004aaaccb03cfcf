/*
 * Tests the manager that plays levels along a graph, each with an optional environment scene, and
 * keeps progress in three value sources. The fixture builds a chain of three levels, starts the
 * scene manager and runs frames until no load is under way. The tests then follow the level
 * events, the stored values and the log through loading, completing, reloading and failing. The
 * loading state and the current manager are shared by all managers, so one load blocks the others.
 * The last tests check the messages for content that lacks required fields.
 */
#include "framework/scenes/world_graph_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/scenes/scene_manager.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"

using namespace SceneTests;
using Engine::LogLevel;

namespace {

using Manager = WorldGraphManager;

void Frame() { Engine::Player::Current().RunFrame(); }

// Every level event, as "<slot>.<event> <handle>".
class EventLog {
 public:
  EventLog() {
    Add(Manager::Level(), "level");
    Add(Manager::Environment(), "environment");
    Manager::BeforeLevelCompletion().Add(
        [this](Manager*, SceneHandle* h, Engine::Scene) { Push("BeforeLevelCompletion", h); });
    Manager::AfterLevelCompletion().Add(
        [this](Manager*, SceneHandle* h, Engine::Scene) { Push("AfterLevelCompletion", h); });
    Manager::BeforeLevelReload().Add([this](Manager*, SceneHandle* h, Engine::Scene) { Push("BeforeLevelReload", h); });
  }
  // Hands over the lines and leaves the log empty, so the next check sees only what happened
  // since.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;

 private:
  void Add(Manager::SceneWorkflow& slot, std::string name) {
    // The handlers run long after Add has returned, so they keep their own copy of the slot name.
    slot.BeforeUnload.Add([this, name](Manager*, SceneHandle* h) { Push(name + ".BeforeUnload", h); });
    slot.BeforeLoad.Add([this, name](Manager*, SceneHandle* h) { Push(name + ".BeforeLoad", h); });
    slot.AfterLoad.Add([this, name](Manager*, SceneHandle* h, Engine::Scene s) {
      Push(name + ".AfterLoad", h);
      // The scene passed with the event must be the one the handle stands for, which is checked on
      // every load in every test that uses the log.
      EXPECT_EQ(s.path(), h->Path());
    });
  }
  void Push(const std::string& what, SceneHandle* h) { lines.push_back(what + " " + (h ? h->name() : "<none>")); }
};

class LevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  // The levels A -> B -> C (A and B with environments), with fixed GUIDs so
  // that a second run after a reset finds the same levels.
  void Build() {
    a = MakeHandle("A");
    b = MakeHandle("B");
    c = MakeHandle("C");
    ea = MakeHandle("EA");
    eb = MakeHandle("EB");
    // The stored progress names levels by GUID. A fixed text such as "guid-B" still matches after
    // Build has made new handles.
    for (SceneHandle* h : {a, b, c, ea, eb}) h->_guid._guid = "guid-" + h->name();
    a->_environment = ea;
    b->_environment = eb;
    SetBuild({a, b, c, ea, eb});
    // C has no follower, so the chain ends there and does not loop.
    graph = MakeGraph(a, {{a, {b}}, {b, {c}}, {c, {}}});
    settings = Engine::Asset::CreateInstance<WorldGraphProjectSettings>();
    settings->_executeInitSequence = true;
    settings->_useGraphManagers = true;
    manager = MakeManager("levels");
    settings->_managers = {manager};
  }

  Manager* MakeManager(const std::string& name) {
    auto* m = Engine::Asset::CreateInstance<Manager>();
    m->SetName(name);
    m->_worldGraph = graph;
    m->_loadFromSave = true;
    // Every manager made here shares the same three sources, so they all read and write the same
    // progress. The sources belong to the fixture and not to Build, which lets them stand in for a
    // save across a reset.
    m->_references = {next, completed, number};
    return m;
  }

  // Runs frames until no level load runs.
  void Settle(int maxFrames = 20) {
    // At least one frame runs even when nothing loads, since a load may only start in the next
    // frame. The limit keeps a load that hangs from blocking the test, and the check below then
    // reports it.
    for (int i = 0; i < maxFrames && (i == 0 || Manager::IsLoading()); ++i) Frame();
    ASSERT_FALSE(Manager::IsLoading());
  }

  void StartUp() {
    SceneManager::Init();
    Frame();  // the start-up's one frame, then the saved level's load
    Settle();
  }

  SceneHandle *a, *b, *c, *ea, *eb;
  WorldGraph* graph;
  WorldGraphProjectSettings* settings;
  Manager* manager;
  std::shared_ptr<ConstantValueSource<std::string>> next = Constant<std::string>("");
  std::shared_ptr<ConstantValueSource<std::int32_t>> completed = Constant<std::int32_t>(0);
  // Starts at -1, which is no level number, so a 0 in a test shows that the manager wrote it.
  std::shared_ptr<ConstantValueSource<std::int32_t>> number = Constant<std::int32_t>(-1);
};

TEST_F(LevelManagerTest, FirstRunLoadsTheEntryWithItsEnvironmentInTheFixedOrder) {
  EventLog events;
  std::vector<std::string> numberAtLevelLoad;
  // The values are read inside the event to show that the level number and GUID are already stored
  // when AfterLoad is raised, not just some time later.
  Manager::Level().AfterLoad.Add([&](Manager*, SceneHandle*, Engine::Scene) {
    numberAtLevelLoad.push_back(std::to_string(number->Value()) + " " + next->Value());
  });
  StartUp();
  // The environment is fully loaded before the level starts, so a level can count on its
  // environment being there.
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"environment.BeforeLoad EA", "environment.AfterLoad EA",
                                                     "level.BeforeLoad A", "level.AfterLoad A"}));
  EXPECT_EQ(numberAtLevelLoad, (std::vector<std::string>{"0 " + a->GUID()}));
  EXPECT_EQ(Manager::CurrentManager(), manager);
  EXPECT_TRUE(Manager::Level().Loaded());
  EXPECT_TRUE(Manager::Environment().Loaded());
  EXPECT_EQ(SceneManager::GetActiveScene().path(), ea->Path()) << "the environment becomes the active scene";

  // Loading B while A and EA are loaded: the fixed order, and the old scenes gone.
  std::vector<std::string> order;
  // These handlers take snapshots at two points. When the unload is announced there is still a
  // current manager; by the time the new environment is about to load, B is stored as the next
  // level, the current manager is cleared and A is gone.
  Manager::Level().BeforeUnload.Add([&](Manager*, SceneHandle*) {
    order.push_back(std::string("current=") + (Manager::CurrentManager() ? "set" : "none"));
  });
  Manager::Environment().BeforeLoad.Add([&](Manager*, SceneHandle*) {
    order.push_back("next=" + std::string(next->Value() == b->GUID() ? "B" : "?"));
    order.push_back(std::string("current=") + (Manager::CurrentManager() ? "set" : "none"));
    order.push_back(std::string("A loaded=") + (SceneManager::GetSceneFromHandle(a).isLoaded() ? "yes" : "no"));
  });
  ASSERT_TRUE(manager->LoadLevel(b));
  // LoadLevel only starts the work. True means the load was accepted, not that the level is there.
  EXPECT_TRUE(Manager::IsLoading());
  Settle();
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"level.BeforeUnload A", "environment.BeforeUnload EA",
                                                     "environment.BeforeLoad EB", "environment.AfterLoad EB",
                                                     "level.BeforeLoad B", "level.AfterLoad B"}));
  EXPECT_EQ(order, (std::vector<std::string>{"current=set", "next=B", "current=none", "A loaded=no"}));
  EXPECT_FALSE(SceneManager::GetSceneFromHandle(ea).isLoaded());
  EXPECT_EQ(SceneManager::GetActiveScene().path(), eb->Path());
}

TEST_F(LevelManagerTest, CompletingStoresTheNextLevelAndARestartResumesThere) {
  StartUp();
  EventLog events;
  // Completing is done when the call returns: both events are raised, the count goes from 0 to 1
  // and B is stored, while A stays loaded as the current level.
  manager->CompleteLevel();
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"BeforeLevelCompletion A", "AfterLevelCompletion A"}));
  EXPECT_EQ(completed->Value(), 1);
  EXPECT_EQ(next->Value(), b->GUID());
  EXPECT_FALSE(Manager::IsLoading()) << "completing loads nothing";
  EXPECT_EQ(Manager::Level().Handle(), a);

  // A new run with the same stored values resumes B as level number 1.
  Engine::Statics::ResetAll();
  Build();
  StartUp();
  EXPECT_EQ(Manager::Level().Handle(), b);
  // The level number is taken from the completed count, which is 1 after one finished level.
  EXPECT_EQ(number->Value(), 1);
  EXPECT_EQ(next->Value(), b->GUID()) << "while B is played it is the level to resume";
}

TEST_F(LevelManagerTest, TheLastLevelOfAChainThatEndsResumesAtTheEntry) {
  // Stands for a save made at the last level with five levels completed.
  next->SetValue(c->GUID());
  completed->SetValue(5);
  StartUp();
  ASSERT_EQ(Manager::Level().Handle(), c);
  EXPECT_EQ(number->Value(), 5);
  SceneHandle* none = nullptr;
  // C has no follower in the graph, so the lookup reports false, and LoadNextLevel only logs it
  // and loads nothing.
  EXPECT_FALSE(manager->TryGetNextLevel(none));
  Engine::LogCapture log;
  manager->LoadNextLevel();
  EXPECT_TRUE(log.Contains("WorldGraphManager (levels): Next level not found", LogLevel::Info));
  manager->CompleteLevel();
  EXPECT_EQ(next->Value(), "");
  EXPECT_EQ(completed->Value(), 6);
  // Called by hand to repeat the step that loads the saved level at start-up, this time with the
  // values just written by CompleteLevel.
  manager->AfterAllStartScenesLoaded();
  Settle();
  EXPECT_EQ(Manager::Level().Handle(), a) << "an empty GUID names the entry";
  EXPECT_EQ(number->Value(), 6);
  SceneHandle* previous = nullptr;
  // A is the entry and no level leads to it, so there is no previous level, even though C was
  // played just before. The lookup follows the graph and not the history.
  EXPECT_FALSE(manager->TryGetPreviousLevel(previous));
  manager->LoadPreviousLevel();
  EXPECT_TRUE(log.Contains("WorldGraphManager (levels): Previous level not found", LogLevel::Info));
}

TEST_F(LevelManagerTest, TheCompletedCountStopsAtItsLargestValue) {
  // The count comes from a save, which may hold anything.
  completed->SetValue(std::numeric_limits<std::int32_t>::max() - 1);
  StartUp();
  manager->CompleteLevel();
  EXPECT_EQ(completed->Value(), std::numeric_limits<std::int32_t>::max());
  manager->CompleteLevel();
  EXPECT_EQ(completed->Value(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(next->Value(), b->GUID());
}

TEST_F(LevelManagerTest, OneLoadAtATimeAcrossManagersAndReloadRaisesItsEventFirst) {
  Manager* second = MakeManager("second");
  settings->_managers = {manager, second};
  Engine::LogCapture log;
  SceneManager::Init();
  // This one frame asks both managers to load their saved level. The first in the list wins, so
  // the order in the settings decides which becomes current.
  Frame();
  // Both managers were asked; the second one's load was refused while the first one's ran.
  EXPECT_TRUE(log.Contains(
      "WorldGraphManager (second): Level scenes/A cannot be loaded, due to another loading operation", LogLevel::Info));
  Settle();
  EXPECT_EQ(Manager::CurrentManager(), manager);

  EventLog events;
  // Starts with the event and the unloading of A and leaves the load running, so the calls below
  // meet a load in progress.
  manager->ReloadLevel();
  EXPECT_TRUE(Manager::IsLoading());
  log.Clear();
  // A is still loaded while its unload runs: the event is raised, the load refused.
  manager->ReloadLevel();
  EXPECT_TRUE(log.Contains(
      "WorldGraphManager (levels): Level scenes/A cannot be loaded, due to another loading operation", LogLevel::Info));
  // The block holds across managers: the second one is refused although the load belongs to the
  // first.
  EXPECT_FALSE(second->LoadLevel(b));
  Settle();
  // The second BeforeLevelReload stands right after the first unload event, which shows that the
  // refused reload raised its event but left the running one undisturbed. That one goes on with
  // the environment and then the level.
  EXPECT_EQ(events.Take(),
            (std::vector<std::string>{"BeforeLevelReload A", "level.BeforeUnload A", "BeforeLevelReload A",
                                      "environment.BeforeUnload EA", "environment.BeforeLoad EA",
                                      "environment.AfterLoad EA", "level.BeforeLoad A", "level.AfterLoad A"}));
}

TEST_F(LevelManagerTest, ALevelWithoutEnvironmentBecomesTheActiveScene) {
  next->SetValue(c->GUID());
  EventLog events;
  StartUp();
  // No environment event is raised at all for a level without one, so listeners cannot rely on
  // getting a pair for each level.
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"level.BeforeLoad C", "level.AfterLoad C"}));
  EXPECT_EQ(Manager::Environment().Handle(), nullptr);
  EXPECT_FALSE(Manager::Environment().Loaded());
  EXPECT_EQ(SceneManager::GetActiveScene().path(), c->Path());
}

TEST_F(LevelManagerTest, FailedLoadsClearTheMarkAndLeaveTheSlotsIdle) {
  StartUp();
  auto* lost = MakeHandle("Lost");  // not in the build
  auto* lostEnvironment = MakeHandle("LostEnv");
  // Another handle named C, so its path is in the build and only its environment is missing. This
  // separates a failure of the environment from one of the level itself.
  auto* withLostEnvironment = MakeHandle("C");
  withLostEnvironment->_environment = lostEnvironment;
  struct Case {
    SceneHandle* level;
    const char* failedPath;
  } cases[] = {{lost, "scenes/Lost"}, {withLostEnvironment, "scenes/LostEnv"}};
  for (const Case& k : cases) {
    Engine::LogCapture log;
    EventLog events;
    // True even for a scene that is not in the build, because the load is accepted first. The
    // failure shows only in the log and in the slots.
    ASSERT_TRUE(manager->LoadLevel(k.level));
    Settle();
    EXPECT_TRUE(log.Contains(std::string("Logger (SceneManager): Scene \"") + k.failedPath + "\" could not be loaded",
                             LogLevel::Error))
        << k.failedPath;
    EXPECT_FALSE(Manager::Level().Loading());
    EXPECT_FALSE(Manager::Environment().Loading());
    // Holds for both cases: when the environment fails, the level does not count as loaded either,
    // although C itself could be loaded.
    EXPECT_FALSE(Manager::Level().Loaded());
    EXPECT_EQ(SceneManager::LoadCallbackCount(k.failedPath), 0u) << "the failed load's callback is taken out";
    // The next load works.
    ASSERT_TRUE(manager->LoadLevel(a));
    Settle();
    EXPECT_TRUE(Manager::Level().Loaded());
    EXPECT_EQ(Manager::Level().Handle(), a);
  }
}

TEST_F(LevelManagerTest, MisuseIsRefusedOrReportedWithTheFixedTexts) {
  Engine::LogCapture log;
  EXPECT_FALSE(manager->LoadLevel(nullptr));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  try {
    // Throws because no level has been loaded and so no manager is current. The text is compared
    // character by character, so a change of wording in the manager has to be made here too.
    Manager::TryCompleteLevel();
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(
        e.what(),
        "No WorldGraphManager instance is active. Managers should be defined in project settings. Alos current "
        "manager may be null in between scenes loading/unloading operations");
  }
  manager->ReloadLevel();  // nothing is loaded: nothing happens
  EXPECT_FALSE(Manager::IsLoading());

  auto* noGraph = Engine::Asset::CreateInstance<Manager>();
  try {
    noGraph->Init();
    FAIL();
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Graph not assigned!.");
  }
  // A graph that cannot be resolved stops the start-up before any level loads.
  auto* twin = MakeHandle("A2");
  // Two handles in one graph now share a GUID, so a stored GUID no longer names a single level.
  twin->_guid = a->_guid;
  manager->_worldGraph = MakeGraph(a, {{a, {twin}}, {twin, {}}});
  StartUp();
  EXPECT_FALSE(Manager::Level().Loaded());
  // The start-up logs the problem as an exception and does not throw it to the caller, which is
  // why StartUp returns normally.
  EXPECT_GE(log.Count(LogLevel::Exception), 1u);
}

TEST_F(LevelManagerTest, TheEntryLevelFoundAmongTheScenesLoadedAtStartIsLogged) {
  // B is not the graph's own entry, which is A. The level found among the loaded scenes is what
  // counts as the entry level in this message.
  Engine::SceneManager::LoadScene(b->Path());
  Engine::LogCapture log;
  SceneManager::Init();
  EXPECT_TRUE(log.Contains("WorldGraphManager (levels): Entry level found: \"scenes/B\"", LogLevel::Info));
  // Changed after Init but before the frame in which the saved level would load, so the flag is
  // read only at that point.
  manager->_loadFromSave = false;
  Frame();
  EXPECT_FALSE(Manager::IsLoading()) << "without loading from the save nothing loads";
  EXPECT_EQ(manager->GetUsedGraphs(), (std::vector<WorldGraph*>{graph}));
}

// Plays another graph than the manager's own, and names one more graph.
class OtherGraphSelector final : public WorldGraphSelector {
 public:
  OtherGraphSelector(WorldGraph* played, WorldGraph* extra) : played_(played), extra_(extra) {}
  const GraphContext& CurrentContext() const override { return context_; }
  std::vector<WorldGraph*> GetAdditionalGraphs() const override { return {extra_}; }

 protected:
  // The context is built here and not in the constructor, so CurrentContext refers to an empty
  // context until the manager has initialised the selector.
  void Init() override { context_ = GraphContext(played_); }

 private:
  WorldGraph* played_;
  WorldGraph* extra_;
  GraphContext context_;
};

TEST_F(LevelManagerTest, ACustomSelectorChoosesTheGraphInUse) {
  // Leads from B to A, the other way round from the fixture's graph, so the entry and the next
  // level both show which graph is in use.
  WorldGraph* fromB = MakeGraph(b, {{b, {a}}, {a, {}}});
  WorldGraph* extra = MakeGraph(c, {{c, {}}});
  manager->_customGraphSelector = std::make_shared<OtherGraphSelector>(fromB, extra);
  StartUp();
  EXPECT_EQ(manager->CurrentGraph(), fromB);
  // The selector is given a link back to the manager that uses it.
  EXPECT_EQ(manager->GraphSelector()->graphManager.Get(), manager);
  EXPECT_EQ(Manager::Level().Handle(), b) << "the entry of the selected graph";
  SceneHandle* nextLevel = nullptr;
  ASSERT_TRUE(manager->TryGetNextLevel(nextLevel));
  EXPECT_EQ(nextLevel, a);
  // The list holds the manager's own graph and the additional ones, not the one being played:
  // fromB is missing because the selector does not name it among its extras.
  EXPECT_EQ(manager->GetUsedGraphs(), (std::vector<WorldGraph*>{graph, extra}));
}

}  // namespace

namespace {

// A level manager authored without its value sources is refused when it
// loads, naming the file and the missing reference, instead of failing with a
// bare null reference once a level loads.
TEST(WorldGraphManagerContent, MissingReferencesNameTheFileAndThePath) {
  const std::filesystem::path dir = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
  std::filesystem::create_directories(dir / "levels");
  Engine::Content::SetFolder(dir);
  const nlohmann::json text = {{"type", "Tarnwick.SceneManagement.Runtime.ConstantValueSource`1[[System.String]]"},
                               {"fields", {{"_value", ""}}}};
  const nlohmann::json number = {{"type", "Tarnwick.SceneManagement.Runtime.ConstantValueSource`1[[System.Int32]]"},
                                 {"fields", {{"_value", 0}}}};
  const struct {
    nlohmann::json references;
    const char* missing;
  } cases[] = {
      {nlohmann::json::object(), "NextLevelGUID"},
      {{{"NextLevelGUID", nullptr}, {"CompletedLevelsCount", number}, {"CurrentLevelNumber", number}}, "NextLevelGUID"},
      {{{"NextLevelGUID", text}, {"CompletedLevelsCount", number}}, "CurrentLevelNumber"},
  };
  for (const auto& c : cases) {
    nlohmann::json manager = {{"type", "Tarnwick.SceneManagement.Runtime.WorldGraphManager"},
                              {"fields", {{"_references", c.references}}}};
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(dir / "levels/level_manager.json") << manager.dump();
    try {
      Engine::Content::Load("levels/level_manager");
      // Records the failure and goes on, so that one bad case does not hide the others.
      ADD_FAILURE() << c.missing << ": loaded";
    } catch (const Engine::ContentError& e) {
      // The message is the file's path followed by the JSON path of the missing field, for example
      // /fields/_references/NextLevelGUID.
      EXPECT_EQ(std::string(e.what()), (dir / "levels/level_manager.json").string() + ": /fields/_references/" +
                                           c.missing + ": expected a value source, found none");
    }
  }
  // The preloading constructor publishes its purpose through a source too.
  std::ofstream(dir / "levels/preloading.json")
      << nlohmann::json{{"type", "Tarnwick.Scripts.Runtime.LinerPreloadingConstructor"},
                        {"fields", {{"_defaultPurpose", "Starting"}}}}
             .dump();
  try {
    Engine::Content::Load("levels/preloading");
    ADD_FAILURE() << "loaded";
  } catch (const Engine::ContentError& e) {
    EXPECT_EQ(std::string(e.what()),
              (dir / "levels/preloading.json").string() + ": /fields/_activePurpose: expected a value source, found none");
  }
}

TEST(WorldGraphManagerContent, AHandleWithoutIdentityNamesTheFile) {
  const std::filesystem::path dir = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
  std::filesystem::create_directories(dir / "levels");
  Engine::Content::SetFolder(dir);
  // Three ways to have no identity: no GUID object at all, an object without the inner field, and
  // an inner field that is null.
  for (const nlohmann::json& guid : {nlohmann::json(nullptr), nlohmann::json::object(), nlohmann::json{{"_guid", nullptr}}}) {
    // The build path is filled in, so the GUID is the only thing the loader can complain about.
    const nlohmann::json handle = {{"type", "Tarnwick.SceneManagement.Runtime.SceneHandle"},
                                   {"fields", {{"_guid", guid}, {"_buildPath", "scenes/level_1"}}}};
    std::ofstream(dir / "levels/level.json") << handle.dump();
    try {
      Engine::Content::Load("levels/level");
      ADD_FAILURE() << guid.dump() << ": loaded";
    } catch (const Engine::ContentError& e) {
      // All three shapes give the same message at the outer _guid field, even where the null sits
      // one level deeper.
      EXPECT_EQ(std::string(e.what()), (dir / "levels/level.json").string() + ": /fields/_guid: expected a GUID, found none");
    }
  }
}

}  // namespace
