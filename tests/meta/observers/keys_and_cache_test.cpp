// The keys observer's banking and the out-of-gameplay cache's follow and
// freeze, through the observers manager's level events.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "binding/models/members.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/observers/game_observers_manager.hpp"
#include "meta/observers/keys_observer.hpp"
#include "meta/observers/level_run_events.hpp"
#include "tests/binding/models/model_helpers.hpp"

namespace KeysAndCacheTest {

using namespace Game::Scripts::Runtime::Observers;
namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Scenes = Tarnwick::SceneManagement::Runtime;
using Scenes::WorldGraphManager;

// R appears only in the return type, so callers have to name it. This lets one helper build typed
// and untyped references alike.
template <typename R>
R Link(MVVM::DataModel* model, const std::string& guid) {
  R reference;
  reference.SetLink({Engine::Ref<MVVM::DataModel>(model), guid});
  return reference;
}

// Members are initialised in the order they are declared, so the model has to stay above the
// properties that link to it.
struct Player {
  MVVM::DataModel* model = ModelTests::Model(
      "player", {ModelTests::Member<ModelTests::Members::IntProperty>("level-keys"),
                 ModelTests::Member<ModelTests::Members::IntProperty>("all-keys"),
                 ModelTests::Member<ModelTests::Members::IntProperty>("money"),
                 ModelTests::Member<ModelTests::Members::IntProperty>("money-shown"),
                 ModelTests::Member<ModelTests::Members::StringProperty>("label")});
  MVVM::Property<int> levelKeys = Link<MVVM::Property<int>>(model, "level-keys");
  MVVM::Property<int> allKeys = Link<MVVM::Property<int>>(model, "all-keys");
  MVVM::Property<int> money = Link<MVVM::Property<int>>(model, "money");
  MVVM::Property<int> shown = Link<MVVM::Property<int>>(model, "money-shown");
};

// A manager over one keys observer and one cacher of "money" into "money-shown".
struct Level {
  // Declared first because the constructor and Entry() both read the model through it.
  Player player;
  KeysObserver* keys = nullptr;
  OutGameplayCacher* cacher = nullptr;

  explicit Level(std::vector<OutGameplayCacher::Entry> entries = {}) {
    auto* root = Engine::SceneObject::Create("observers");
    root->SetActive(false);
    keys = root->AddComponent<KeysObserver>();
    // The observer gets a copy of the reference, not of the value: what a test sets through player
    // is what the observer reads.
    keys->_levelKeys = player.levelKeys;
    keys->_allKeys = player.allKeys;
    cacher = root->AddComponent<OutGameplayCacher>();
    // A Level without arguments gets the plain entry from money to money-shown; a list passed in
    // replaces it.
    if (entries.empty()) entries.push_back(Entry());
    cacher->_cacheEntries = std::move(entries);
    root->AddComponent<Game::Scripts::Runtime::GameObservers::GameObserversManager>();
    // Activating the root comes last, since the manager wakes here and initialises the two
    // observers with the fields set above.
    root->SetActive(true);
  }
  // The entry holds untyped properties, so a pair with different value types can be built and is
  // found out when copying.
  OutGameplayCacher::Entry Entry(const char* cache = "money-shown") const {
    OutGameplayCacher::Entry entry;
    entry._original = Link<MVVM::Property<>>(player.model, "money");
    entry._cache = Link<MVVM::Property<>>(player.model, cache);
    return entry;
  }
  // Raises the static events that the manager listens to, in the order of a real load. No level is
  // loaded, so the handlers get null arguments and an empty scene.
  static void Load() {
    WorldGraphManager::Level().BeforeLoad.Raise(nullptr, nullptr);
    WorldGraphManager::Level().AfterLoad.Raise(nullptr, nullptr, Engine::Scene());
  }
  static void Unload() { WorldGraphManager::Level().BeforeUnload.Raise(nullptr, nullptr); }
  static void Complete() {
    WorldGraphManager::BeforeLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
    WorldGraphManager::AfterLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
  }
  // Calls the hook directly, because this manager has no started event linked that could forward
  // it.
  void Start() { cacher->OnLevelStarted(); }
};

TEST(KeysObserver, CompletingALevelBanksItsKeysUpToThree) {
  struct Case {
    int owned, collected, banked;
  };
  // The bank is the sum held between 0 and 3: 2 + 2 = 4 becomes 3, and 1 - 5 = -4 becomes 0.
  // INT_MAX + 5 and INT_MIN - 5 do not fit an int, so the sum must not wrap round before it is
  // limited.
  const Case cases[] = {{2, 2, 3}, {0, 1, 1}, {3, 0, 3}, {0, 0, 0}, {1, -5, 0}, {INT_MAX, 5, 3}, {INT_MIN, -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owned) + "+" + std::to_string(c.collected));
    Level level;
    level.player.allKeys.SetValue(c.owned);
    level.player.levelKeys.SetValue(c.collected);
    Level::Complete();
    EXPECT_EQ(level.player.allKeys.Value(), c.banked);
    // The level's keys are cleared as they are banked, so a second completion could not count them
    // again.
    EXPECT_EQ(level.player.levelKeys.Value(), 0);
  }
}

TEST(KeysObserver, AFailedLevelKeepsNothingOfItsKeys) {
  Level level;
  level.player.allKeys.SetValue(1);
  level.player.levelKeys.SetValue(2);
  // The failure leads to an unload and a new load without a completion between them, and
  // completion is the point where keys are banked.
  Game::Scripts::Runtime::GameObservers::LevelRunEvents::SectionsManagerLevelFailed().Raise();
  Level::Unload();
  Level::Load();
  EXPECT_EQ(level.player.levelKeys.Value(), 0) << "the next load resets them";
  EXPECT_EQ(level.player.allKeys.Value(), 1) << "never banked";
}

// A selector that reports a fixed level graph.
class FixedGraph final : public Scenes::WorldGraphSelector {
 public:
  explicit FixedGraph(const Scenes::WorldGraph* graph) { context_.graph = graph; }
  const GraphContext& CurrentContext() const override { return context_; }
  std::vector<Scenes::WorldGraph*> GetAdditionalGraphs() const override { return {}; }

 protected:
  void Init() override {}

 private:
  GraphContext context_;
};

TEST(OutGameplayCacher, TheCacheFollowsFromTheLoadUntilPlayStarts) {
  Level level;
  level.player.money.SetValue(10);
  Level::Load();
  EXPECT_EQ(level.player.shown.Value(), 10) << "copied at once";
  level.player.money.SetValue(20);
  EXPECT_EQ(level.player.shown.Value(), 20) << "a change in the level's menu reaches the cache at once";
  // Start of play ends the following. The cache stays at 20 while money goes to 35 and then 50,
  // and neither completing nor unloading takes it up again.
  level.Start();
  level.player.money.SetValue(35);
  EXPECT_EQ(level.player.shown.Value(), 20) << "changes during play do not";
  Level::Complete();
  Level::Unload();
  level.player.money.SetValue(50);
  EXPECT_EQ(level.player.shown.Value(), 20) << "frozen until the next level has loaded";
  // The next load copies the current value, so the cache jumps from 20 to 50 and the 35 is never
  // shown.
  Level::Load();
  EXPECT_EQ(level.player.shown.Value(), 50);
}

TEST(OutGameplayCacher, AWhiteListLimitsTheLevelGraphsThatAreFollowed) {
  auto* graph = Engine::Asset::CreateInstance<Scenes::WorldGraph>();
  auto* other = Engine::Asset::CreateInstance<Scenes::WorldGraph>();
  struct Case {
    const char* what;
    bool enabled;
    std::vector<Scenes::WorldGraph*> list;
    bool withManager;
    bool follows;
  };
  // A disabled list is not consulted, so the first case follows even without a level manager. An
  // enabled list needs the current graph to be in it, at whatever position. Without a manager
  // there is no current graph to compare, so the last case does not follow although graph is
  // listed.
  const Case cases[] = {{"no white list", false, {}, false, true},
                        {"the current graph listed", true, {other, graph}, true, true},
                        {"another graph listed", true, {other}, true, false},
                        {"no level manager", true, {graph}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* manager = Engine::Asset::CreateInstance<WorldGraphManager>();
    manager->SetGraphSelector(std::make_shared<FixedGraph>(graph));
    // The current manager is global state. The last case sets it to null, so the loop leaves none
    // behind.
    WorldGraphManager::SetCurrentManager(c.withManager ? manager : nullptr);
    Level level;
    OutGameplayCacher::Entry entry = level.Entry();
    entry._worldGraphWhiteList.Enabled = c.enabled;
    for (auto* g : c.list) entry._worldGraphWhiteList.Value.emplace_back(g);
    // Replaces the default entry before the load, which is when the white list is looked at.
    level.cacher->_cacheEntries = {entry};
    level.player.money.SetValue(7);
    Level::Load();
    EXPECT_EQ(level.cacher->Following(0), c.follows);
    // Following copies the 7 at once; otherwise the cache keeps its initial 0.
    EXPECT_EQ(level.player.shown.Value(), c.follows ? 7 : 0);
  }
}

TEST(OutGameplayCacher, RepeatedLoadsFollowOnceAndMismatchedPropertiesAreReported) {
  Level level;
  Level::Load();
  // A second load with no start or unload between them: the cacher must not subscribe again, or
  // one change would be copied twice.
  Level::Load();
  EXPECT_EQ(level.player.money.VoidValueChanged().Count(), 1u) << "one follow per entry";
  level.Start();
  // Starting play removes the handler from the property altogether, so changes during play do not
  // reach the cacher.
  EXPECT_EQ(level.player.money.VoidValueChanged().Count(), 0u);

  // Pairs the integer money with the string label, which cannot take its value. The load must go
  // on and leave an error in the log instead of an exception.
  Level mismatched({level.Entry("label")});
  Engine::LogCapture log;
  EXPECT_NO_THROW(Level::Load());
  EXPECT_TRUE(log.Contains("a value cannot be copied into its cache", Engine::LogLevel::Error));
}

}  // namespace KeysAndCacheTest
