/*
 * Tests the preloading modules, the start-up sequence of the scene manager and its helpers for
 * handles and paths. Scripted modules write their steps, and a purpose source its values, into
 * logs stamped with the frame number, so the tests can check order and timing exactly. The
 * start-up tests build on the preloading fixture: they fill a settings asset, call
 * SceneManager::Init and then run frames by hand. Much of the work happens inside Init itself, so
 * what is loaded before the first frame matters as much as what follows.
 */
#include "framework/scenes/scene_manager.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/scenes/preloading.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"

using namespace SceneTests;
using Engine::LogLevel;
using Tarnwick::Scripts::Runtime::LinerPreloadingConstructor;

namespace {

void Frame() { Engine::Player::Current().RunFrame(); }

// Carries coroutines for the tests, since StartCoroutine is called on a component.
struct Host : Engine::Component {};

// A preloading module that waits `_frames` frames and writes its steps to a shared log.
std::vector<std::string>* g_steps = nullptr;

// Entries have the form id.step@frame, so module A starting in frame 4 writes "A.Init@4".
class ScriptedModule final : public PreloadingModule {
  ENGINE_OBJECT(ScriptedModule, PreloadingModule)
 public:
  ScriptedModule() = default;
  void Init() override {
    // The step is logged before the throw, so a module that fails here still leaves its Init
    // entry.
    Step("Init");
    if (_throwInInit) throw Engine::InvalidOperationError(_id + " cannot start");
  }
  void LateInit() override { Step("LateInit"); }
  void DelayedInit() override { Step("DelayedInit"); }
  Engine::Routine Load() override {
    Step("Load");
    // Each pass gives up one frame: with _frames = 2, "Loaded" comes two frames after "Load", and
    // with 0 it comes in the same frame.
    for (int i = 0; i < _frames; ++i) co_await Engine::NextFrame{};
    // The failure comes after the wait and before the last step, so a module that fails here never
    // logs "Loaded".
    if (_throwInLoad) throw Engine::InvalidOperationError(_id + " failed");
    Step("Loaded");
  }
  std::string _id;
  int _frames = 0;
  bool _throwInInit = false;
  bool _throwInLoad = false;

 private:
  void Step(const std::string& what) {
    // Outside a running fixture the pointer is null and steps are dropped.
    if (g_steps) g_steps->push_back(_id + "." + what + "@" + std::to_string(Engine::Time::frameCount()));
  }
};
ENGINE_REGISTER(ScriptedModule, "Tests.Scenes.ScriptedModule", "Tests",
                .Field("_id", &ScriptedModule::_id)
                .Field("_frames", &ScriptedModule::_frames)
                .Field("_throwInInit", &ScriptedModule::_throwInInit)
                .Field("_throwInLoad", &ScriptedModule::_throwInLoad))

Engine::Prefab* ModuleTemplate(const std::string& id, const std::string& purpose, int frames, const char* extra = "") {
  auto* prefab = Engine::Asset::CreateInstance<Engine::Prefab>();
  // The arguments are pasted into the JSON text as they are. The id and purpose must need no
  // escaping, and extra must start with a comma because it follows the frame count directly, as in
  // , "_throwInInit": true.
  const std::string text = R"({"name": ")" + id + R"(", "components": [{"type": "Tests.Scenes.ScriptedModule", )" +
                           R"("fields": {"_id": ")" + id + R"(", "_purpose": ")" + purpose + R"(", "_frames": )" +
                           std::to_string(frames) + extra + "}}]}";
  prefab->root = Engine::Content::ParseObject(nlohmann::json::parse(text), "test");
  return prefab;
}

// Purposes written, each with the frame it was written in.
class PurposeLog final : public IValueSource<std::string> {
 public:
  const std::string& Value() const override { return value_; }
  void SetValue(const std::string& v) override {
    value_ = v;
    // Each write is kept, even one that repeats the current value, so the tests see how often a
    // purpose was set and not just the last one.
    writes.push_back(v + "@" + std::to_string(Engine::Time::frameCount()));
  }
  std::vector<std::string> writes;

 private:
  std::string value_;
};

class PreloadingTest : public ::testing::Test {
 protected:
  // The modules are built from content and cannot be handed a log, so they reach this fixture's
  // list through the global pointer. TearDown resets it before the list goes away.
  void SetUp() override { g_steps = &steps; }
  void TearDown() override { g_steps = nullptr; }

  LinerPreloadingConstructor* MakeConstructor(std::vector<Engine::Prefab*> modules) {
    auto* c = Engine::Asset::CreateInstance<LinerPreloadingConstructor>();
    c->SetName("boot");
    c->_activePurpose = purposes;
    c->_defaultPurpose = "default";
    // The order of the templates is the order in which the modules run.
    for (auto* m : modules) c->_modules.emplace_back(m);
    return c;
  }
  // Runs the constructor as the scene manager does; true when it ended.
  bool RunToEnd(LinerPreloadingConstructor* c, int maxFrames = 30) {
    auto* host = Engine::SceneObject::Create("host")->AddComponent<Host>();
    // The coroutine runs up to its first wait inside StartCoroutine, so work that needs no waiting
    // is finished before the loop. A maxFrames of 0 checks exactly that.
    auto handle = host->StartCoroutine(PreloadingModulesManager::BeginLoad(c));
    for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) Frame();
    return !handle.IsRunning();
  }

  std::vector<std::string> steps;
  std::shared_ptr<PurposeLog> purposes = std::make_shared<PurposeLog>();
};

TEST_F(PreloadingTest, ModulesRunOneAfterAnotherWithTheirPurposes) {
  auto* c = MakeConstructor({ModuleTemplate("A", "a", 2), ModuleTemplate("B", "b", 1)});
  c->_finishPurpose = {true, "done"};
  // BeginLoad does not write the default purpose by itself, so the test sets it first, which gives
  // the "default" entry at offset 0.
  c->SetPurpose(c->GetDefaultPurpose());
  const auto f = Engine::Time::frameCount();
  // Builds the expected entry relative to the starting frame: with f = 7, at("A.Load", 0) is
  // "A.Load@7" and at("B.Init", 3) is "B.Init@10".
  auto at = [f](const std::string& what, std::uint64_t d) { return what + "@" + std::to_string(f + d); };
  ASSERT_TRUE(RunToEnd(c));
  // A waits two frames and ends at f+2, which the constructor sees one frame later. B waits one
  // frame, from f+3 to f+4. DelayedInit comes one frame after LateInit, so for B it falls in the
  // same frame as the end of its load, just before "Loaded".
  EXPECT_EQ(steps,
            (std::vector<std::string>{
                at("A.Init", 0), at("A.LateInit", 0), at("A.Load", 0), at("A.DelayedInit", 1), at("A.Loaded", 2),
                // B is made as soon as the constructor sees A's end.
                at("B.Init", 3), at("B.LateInit", 3), at("B.Load", 3), at("B.DelayedInit", 4), at("B.Loaded", 4)}));
  // The finish purpose is written after each module, not just after the last: "done" appears at
  // f+3 just before B's purpose, and again at f+5 once B's end is seen.
  EXPECT_EQ(purposes->writes,
            (std::vector<std::string>{at("default", 0), at("a", 0), at("done", 3), at("b", 3), at("done", 5)}));
  Engine::SceneObject* owner = nullptr;
  // The modules' parent object is named after the constructor asset, "boot", with "[preloader]"
  // added.
  for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == "boot[preloader]") owner = root;
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->transform()->childCount(), 2) << "earlier modules stay as children";
  EXPECT_EQ(owner->scene(), Engine::SceneManager::GetActiveScene()) << "not persistent";
}

TEST_F(PreloadingTest, WithoutTemplatesOrFinishPurposeNothingMoreIsWritten) {
  auto* empty = MakeConstructor({});
  EXPECT_TRUE(RunToEnd(empty, 0)) << "ends at once";
  EXPECT_TRUE(purposes->writes.empty());
  auto* one = MakeConstructor({ModuleTemplate("A", "a", 1)});
  ASSERT_TRUE(RunToEnd(one));
  ASSERT_EQ(purposes->writes.size(), 1u);
  EXPECT_EQ(purposes->Value(), "a") << "the last module's purpose remains";
}

TEST_F(PreloadingTest, AFailingModuleIsLoggedAndTheNextOneRuns) {
  Engine::LogCapture log;
  // Four templates cover three ways to fail and one success: a throw in Init, a throw in Load
  // after one frame, a prefab without any module, and a module that works. Each failure must be
  // logged as an exception and must not stop the chain.
  auto* c = MakeConstructor({ModuleTemplate("A", "a", 0, R"(, "_throwInInit": true)"),
                             ModuleTemplate("B", "b", 1, R"(, "_throwInLoad": true)"),
                             Engine::Asset::CreateInstance<Engine::Prefab>(), ModuleTemplate("C", "c", 1)});
  ASSERT_TRUE(RunToEnd(c));
  EXPECT_TRUE(log.Contains("A cannot start", LogLevel::Exception));
  EXPECT_TRUE(log.Contains("B failed", LogLevel::Exception));
  EXPECT_TRUE(log.Contains("holds no PreloadingModule", LogLevel::Exception));
  // Matches the start of the entry only, because the frame number at its end does not matter here.
  EXPECT_NE(std::find_if(steps.begin(), steps.end(), [](auto& s) { return s.starts_with("C.Loaded"); }), steps.end());
  EXPECT_EQ(purposes->Value(), "c");
}

TEST_F(PreloadingTest, DelayModuleWaitsScaledSeconds) {
  auto* prefab = Engine::Asset::CreateInstance<Engine::Prefab>();
  prefab->root = Engine::Content::ParseObject(
      nlohmann::json::parse(R"({"components": [{"type": "Tarnwick.SceneManagement.Runtime.PreloadingDelayModule"}]})"),
      "test");
  // 294 frames are 4.9 s, so a frame lasts 1/60 s, and 8 more bring the total to 302 frames or
  // about 5.03 s. At scale 1 the wait must end between those two points; at scale 0 scaled time
  // stands still and the module is still waiting.
  for (float scale : {1.f, 0.f}) {
    Engine::Time::SetTimeScale(scale);
    auto* host = Engine::SceneObject::Create("host")->AddComponent<Host>();
    auto handle = host->StartCoroutine(PreloadingModulesManager::BeginLoad(MakeConstructor({prefab})));
    Engine::Player::Current().RunFrames(294);  // 4.9 s
    EXPECT_TRUE(handle.IsRunning());
    Engine::Player::Current().RunFrames(8);
    EXPECT_EQ(handle.IsRunning(), scale == 0.f) << "time scale " << scale;
    Engine::Destroy(host->gameObject());
  }
}

// --- scene manager start-up --------------------------------------------------------------

class StartUpTest : public PreloadingTest {
 protected:
  void SetUp() override {
    PreloadingTest::SetUp();
    // Init is passed no settings, so creating the asset is enough for it to be found; the first
    // test below checks that it is this one.
    settings = Engine::Asset::CreateInstance<WorldGraphProjectSettings>();
    settings->_executeInitSequence = true;
  }
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> out;
    // Cuts the folder off, so "scenes/S1" becomes "S1". For a path without a slash, find returns
    // npos, adding 1 wraps to 0, and the whole path is kept.
    for (const auto& p : SceneManager::GetLoadedScenesPaths()) out.push_back(p.substr(p.find('/') + 1));
    return out;
  }
  WorldGraphManager* AddManager(WorldGraph* graph) {
    auto* m = Engine::Asset::CreateInstance<WorldGraphManager>();
    m->SetName("levels");
    m->_worldGraph = graph;
    m->_references = {Constant<std::string>(""), Constant<std::int32_t>(0), Constant<std::int32_t>(0)};
    // The managers are used only with this flag on, so adding one also sets it.
    settings->_useGraphManagers = true;
    settings->_managers.emplace_back(m);
    return m;
  }
  WorldGraphProjectSettings* settings;
};

TEST_F(StartUpTest, WithoutTheInitSequenceOnlyTheSettingsAndTheDefaultPurposeAreSet) {
  settings->_executeInitSequence = false;
  settings->_executePreloading = true;
  settings->_preloadingConstructor = MakeConstructor({});
  AddManager(MakeGraph(nullptr, {}));
  SceneManager::Init();
  EXPECT_EQ(SceneManager::settings(), settings);
  // No frame has run yet, hence frame 0. The default purpose is written although the init sequence
  // is off and preloading, though enabled, does not start.
  EXPECT_EQ(purposes->writes, (std::vector<std::string>{"default@0"}));
  EXPECT_EQ(SceneManager::Engine::instance(), nullptr);
  EXPECT_TRUE(SceneManager::Modules().empty());
  // Without the init sequence there is no engine object to carry a coroutine, so asking for one
  // throws.
  EXPECT_THROW(SceneManager::Engine::Coroutine(Engine::Routine()), Engine::NullReferenceError);
}

TEST_F(StartUpTest, StartScenesLoadInChainOrderAndTheOneAlreadyLoadedIsKept) {
  auto* s1 = MakeHandle("S1");
  auto* s2 = MakeHandle("S2");
  auto* s3 = MakeHandle("S3");
  auto* level = MakeHandle("L");
  SetBuild({s1, s2, s3, level});
  settings->_initGraph = MakeGraph(s1, {{s1, {s2}}, {s2, {s3}}, {s3, {}}});
  auto* manager = AddManager(MakeGraph(level, {{level, {}}}));
  manager->_loadFromSave = true;
  WorldGraphManager* found = nullptr;
  // S1 is loaded before Init, so the start-up must add S2 and S3 beside it and not load S1 a
  // second time.
  Engine::SceneManager::LoadScene(s1->Path());
  std::uint64_t startScenesFrame = 0, levelFrame = 0;
  Engine::SceneManager::sceneLoaded().Add([&](Engine::Scene s, Engine::LoadSceneMode) {
    if (s.path() == s3->Path()) startScenesFrame = Engine::Time::frameCount();
  });
  WorldGraphManager::Level().BeforeLoad.Add(
      [&](WorldGraphManager*, SceneHandle*) { levelFrame = Engine::Time::frameCount(); });
  SceneManager::Init();
  // All three start scenes are there when Init returns, before any frame has run, and the level is
  // not yet among them.
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"S1", "S2", "S3"}));
  EXPECT_EQ(SceneManager::Engine::instance()->gameObject()->name(), "scene_manager_engine");
  EXPECT_EQ(SceneManager::Engine::instance()->gameObject()->scene(), Engine::SceneManager::PersistentScene());
  ASSERT_TRUE(SceneManager::TryGetModule(found));
  EXPECT_EQ(found, manager);
  for (int i = 0; i < 3; ++i) Frame();
  // S3 is the last start scene, so its load marks the end of the chain. The level's BeforeLoad
  // must follow in the very next frame.
  EXPECT_EQ(levelFrame, startScenesFrame + 1) << "the modules hear of the start scenes one frame later";
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"S1", "S2", "S3", "L"}));
}

TEST_F(StartUpTest, LoopingStartGraphAndLevelGraphWithoutEntryEndCleanly) {
  auto* s1 = MakeHandle("S1");
  auto* s2 = MakeHandle("S2");
  auto* s3 = MakeHandle("S3");
  auto* level = MakeHandle("L");
  SetBuild({s1, s2, s3, level});
  // S3 leads back to S2, not to the entry.
  settings->_initGraph = MakeGraph(s1, {{s1, {s2}}, {s2, {s3}}, {s3, {s2}}});
  // The manager is told to load a level, but its graph names no entry, so it must find nothing to
  // load and log no error.
  AddManager(MakeGraph(nullptr, {{level, {}}}))->_loadFromSave = true;
  Engine::SceneManager::LoadScene(s1->Path());
  Engine::LogCapture log;
  SceneManager::Init();
  for (int i = 0; i < 3; ++i) Frame();
  // The walk goes S1, S2, S3 and then meets S2 again, where it has to stop. A check against the
  // entry alone would miss this loop, since S1 is not part of it.
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"S1", "S2", "S3"})) << "each start scene once";
  EXPECT_FALSE(WorldGraphManager::Level().Handle()) << "no entry: no level";
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0u);
}

TEST_F(StartUpTest, PreloadingSceneReplacesTheFirstSceneAndStartScenesWaitForTheModules) {
  auto* first = MakeHandle("First");
  auto* preloading = MakeHandle("Preloading");
  auto* main = MakeHandle("Main");
  SetBuild({first, preloading, main});
  Engine::SceneManager::LoadScene(first->Path());
  settings->_executePreloading = true;
  settings->_preloadingScene = preloading;
  settings->_preloadingConstructor = MakeConstructor({ModuleTemplate("A", "a", 3)});
  settings->_initGraph = MakeGraph(main, {{main, {}}});
  // The manager's entry is First, which the preloading scene replaces. The log line at the end
  // shows that the list of loaded scenes was taken before that happened.
  AddManager(MakeGraph(first, {{first, {}}}));
  Engine::LogCapture log;
  SceneManager::Init();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Preloading"}));
  EXPECT_TRUE(steps.empty()) << "the modules start one frame after the preloading scene";
  Frame();
  ASSERT_FALSE(steps.empty());
  // The frame above started A, which waits three frames and ends in the third pass here; its end
  // is seen one frame later. Main must therefore still be missing after the loop, which stops
  // early if another scene appears.
  for (int i = 0; i < 3 && LoadedNames().size() == 1; ++i) Frame();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Preloading"})) << "A still loads";
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Preloading", "Main"}));
  EXPECT_TRUE(log.Contains("WorldGraphManager (levels): Entry level found: \"scenes/First\"", LogLevel::Info))
      << "the modules are told of the scenes loaded before the preloading";
}

TEST_F(StartUpTest, APreloadingSceneAlreadyLoadedIsNotLoadedAgain) {
  auto* preloading = MakeHandle("Preloading");
  SetBuild({preloading});
  const Engine::Scene loaded = Engine::SceneManager::LoadScene(preloading->Path());
  settings->_executePreloading = true;
  settings->_preloadingScene = preloading;
  settings->_preloadingConstructor = MakeConstructor({ModuleTemplate("A", "a", 1)});
  SceneManager::Init();
  // An equal scene value shows that the loaded scene was kept and not replaced by a new load of
  // the same path.
  EXPECT_EQ(Engine::SceneManager::GetSceneByPath(preloading->Path()), loaded);
  // No frame has run since Init: without a scene to load, the one-frame wait before the modules is
  // skipped as well.
  EXPECT_FALSE(steps.empty()) << "the modules start at once";
}

TEST_F(StartUpTest, LoadCallbacksRunOnceOnTheFirstLoadOfTheirPath) {
  auto* s = MakeHandle("S");
  auto* other = MakeHandle("Other");
  SetBuild({s, other});
  SceneManager::Init();
  auto* host = Engine::SceneObject::Create("host")->AddComponent<Host>();
  // The host carries the load coroutines, so it must not depend on the scene it was created in.
  Engine::DontDestroyOnLoad(host->gameObject());
  std::vector<std::string> calls;
  host->StartCoroutine(SceneManager::LoadSceneAsync(
      s, Engine::LoadSceneMode::Additive, [&](Engine::Scene, Engine::LoadSceneMode) { calls.push_back("first"); }));
  host->StartCoroutine(SceneManager::LoadSceneAsync(
      s, Engine::LoadSceneMode::Additive, [&](Engine::Scene, Engine::LoadSceneMode) { calls.push_back("second"); }));
  // Callbacks are kept by path, so both requests for S add to the same count. They run in the
  // order they were given, once each, and are then removed, which brings the count back to 0.
  EXPECT_EQ(SceneManager::LoadCallbackCount(s->Path()), 2u);
  Frame();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(SceneManager::LoadCallbackCount(s->Path()), 0u);
  host->StartCoroutine(SceneManager::LoadSceneAsync(s, Engine::LoadSceneMode::Additive));
  Frame();
  EXPECT_EQ(calls.size(), 2u) << "a later load calls nothing";

  Engine::LogCapture log;
  // Other is in the build but was never loaded, so there is nothing to unload. The coroutine has
  // to log the error and end inside StartCoroutine.
  auto gone = Engine::SceneManager::GetSceneByPath(other->Path());
  auto unload = host->StartCoroutine(SceneManager::UnloadSceneAsync(gone));
  EXPECT_FALSE(unload.IsRunning()) << "a failed unload ends at once";
  EXPECT_TRUE(log.Contains("Logger (SceneManager): Scene \"\" could not be unloaded", LogLevel::Error));

  // Quitting tears the scene manager down: no more dispatch.
  Engine::Player::Current().Quit();
  EXPECT_FALSE(Engine::SceneManager::sceneLoaded().HasSubscribers());
}

TEST(SceneManagerTest, HandlesCompareWithPathsAndScenes) {
  auto* h = MakeHandle("Level");
  auto* outside = MakeHandle("Level", false);
  // Paths are compared without regard to case, but in full, so "scenes/Level2" does not match. A
  // handle made as not in the build equals no path here even though its name fits, and a null
  // handle gives false.
  struct {
    const SceneHandle* handle;
    const char* path;
    bool equal;
  } cases[] = {{h, "scenes/Level", true},
               {h, "SCENES/LEVEL", true},
               {h, "scenes/Level2", false},
               {outside, "scenes/Level", false},
               {nullptr, "scenes/Level", false}};
  for (const auto& c : cases) EXPECT_EQ(SceneManager::Compare(c.handle, c.path), c.equal) << c.path;
  EXPECT_TRUE(SceneManager::Compare("a/B", "A/b"));
  auto* other = MakeHandle("Other");
  // Unlike Compare, Except minds the case: "scenes/level" removes nothing, while "scenes/Level"
  // below removes h. Callers must pass paths spelled as the handles have them.
  EXPECT_EQ(SceneManager::Except({h, other}, std::vector<std::string>{"scenes/level"}),
            (std::vector<SceneHandle*>{h, other}))
      << "Except compares exactly";
  EXPECT_EQ(SceneManager::Except({h, other}, std::vector<std::string>{"scenes/Level"}),
            (std::vector<SceneHandle*>{other}));
}

TEST(SceneManagerTest, ActiveSceneByHandle) {
  auto* a = MakeHandle("A");
  auto* b = MakeHandle("B");
  SetBuild({a, b});
  Engine::SceneManager::LoadScene(a->Path());
  Engine::LogCapture log;
  // B is in the build but not loaded, so it cannot become active; this is logged as information,
  // not as an error.
  EXPECT_FALSE(SceneManager::SetActiveScene(b));
  EXPECT_TRUE(log.Contains("Logger (SceneManager): Scene for handle B not found!", LogLevel::Info));
  // False also means that nothing changed, so the result alone does not tell a missing scene from
  // one that is already active.
  EXPECT_FALSE(SceneManager::SetActiveScene(a)) << "already active";
  Engine::SceneManager::LoadScene(b->Path(), Engine::LoadSceneMode::Additive);
  EXPECT_TRUE(SceneManager::SetActiveScene(b));
  EXPECT_EQ(SceneManager::GetActiveScene().path(), b->Path());
}

}  // namespace
