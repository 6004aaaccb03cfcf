// Level themes: which theme a level gets, what applying one places and
// publishes, when its fog comes, and how remote parameters are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/models/members.hpp"
#include "engine/player.hpp"
#include "framework/scenes/scene_handle.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/themes/level_theme_processor.hpp"
#include "tests/binding/models/model_helpers.hpp"

namespace LevelThemesTest {

using namespace Game::Scripts::Runtime::Themes;
namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = MVVM::Members;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// A colour scheme that counts what it was asked to apply.
class CountingScheme final : public Engine::Asset, public IThemeColorScheme {
  ENGINE_OBJECT(CountingScheme, Engine::Asset)
 public:
  // The counters are mutable because both interface methods are const, yet each call has to leave
  // a trace.
  mutable int materials = 0;
  mutable int fog = 0;
  void ApplySchemeMaterials() const override { ++materials; }
  void ApplySchemeFog() const override { ++fog; }
};
ENGINE_REGISTER(CountingScheme, "LevelThemesTest.CountingScheme", "LevelThemesTest")

template <typename R>
R Link(MVVM::DataModel* model, const std::string& guid) {
  // Works for every reference type with a SetLink that takes a model and a member id. In these
  // tests the id is the plain member name given to the model, such as "level".
  R reference;
  reference.SetLink({Engine::Ref<MVVM::DataModel>(model), guid});
  return reference;
}

Engine::Prefab* Template(const std::string& name) {
  auto* prefab = Engine::Asset::CreateInstance<Engine::Prefab>();
  // Both the asset and its root object get the name. The tests identify placed copies by object
  // name, so a template "forest tree" is expected to appear as "forest tree(Clone)".
  prefab->SetName(name);
  prefab->root.name = name;
  return prefab;
}

// A scene with two anchor objects of "trees", themes with a tree each, and a
// processor over a model.
struct Level {
  MVVM::DataModel* model = ModelTests::Model(
      "themes", {ModelTests::Member<Members::IntProperty>("level"), ModelTests::Member<Members::StringProperty>("raw"),
                 ModelTests::Member<Members::IntProperty>("points"), ModelTests::Member<Members::IntProperty>("progress"),
                 ModelTests::Member<Members::SpriteProperty>("current"),
                 ModelTests::Member<Members::SpriteProperty>("next")});
  // Links read model, so model has to stay declared above them: default member initializers run in
  // declaration order.
  MVVM::Property<int> level = Link<MVVM::Property<int>>(model, "level");
  MVVM::Property<std::string> raw = Link<MVVM::Property<std::string>>(model, "raw");
  // The one anchor asset is the key that joins both sides: the scene objects refer to it, and so
  // does the template list of each theme.
  ThemeAnchor* trees = Engine::Asset::CreateInstance<ThemeAnchor>();
  std::vector<Engine::SceneObject*> anchors;
  LevelThemeProcessor* processor = nullptr;

  // Groups: "summer" with the named themes, "winter" with one theme.
  // The parameters are in place when the processor is enabled.
  explicit Level(const std::string& params = "", std::vector<std::string> summer = {"meadow", "forest", "desert"}) {
    // Written before the host is activated at the end, so the processor finds its parameters on
    // waking. That is why "points" can be checked before any level is loaded.
    raw.SetValue(params);
    for (const char* name : {"left", "right"}) {
      auto* anchor = Engine::SceneObject::Create(name);
      anchor->SetActive(false);  // wakes (and registers) with its anchor set
      anchor->AddComponent<ThemeAnchorObject>()->_themeAnchor = trees;
      anchor->SetActive(true);
      anchors.push_back(anchor);
    }
    auto* host = Engine::SceneObject::Create("themes");
    // Kept inactive while the fields are filled, so the processor does not wake with unlinked
    // properties or without groups.
    host->SetActive(false);
    processor = host->AddComponent<LevelThemeProcessor>();
    processor->_levelNumber = level;
    processor->_rawParams = raw;
    processor->_setPointsCount = Link<MVVM::Property<int>>(model, "points");
    processor->_progressValue = Link<MVVM::Property<int>>(model, "progress");
    processor->_currentThemeIcon = Link<MVVM::Property<Engine::Ref<Engine::Sprite>>>(model, "current");
    processor->_nextThemeIcon = Link<MVVM::Property<Engine::Ref<Engine::Sprite>>>(model, "next");
    // The order of the groups matters: the first one is also the fallback when the parameters name
    // no known group.
    processor->_levelThemes.push_back({"summer", {}});
    for (const std::string& name : summer) processor->_levelThemes[0].LevelThemes.emplace_back(Theme(name));
    processor->_levelThemes.push_back({"winter", {Theme("snow")}});
    host->SetActive(true);
  }
  LevelTheme* Theme(const std::string& name) {
    auto* theme = Engine::Asset::CreateInstance<LevelTheme>();
    theme->SetName(name);
    auto* icon = Engine::Asset::CreateInstance<Engine::Sprite>();
    icon->SetName(name + " icon");
    theme->_icon = icon;
    // One template for the shared anchor, so applying a theme adds one child under "left" and one
    // under "right".
    theme->_anchorDatas.push_back({trees, {Template(name + " tree")}});
    return theme;
  }
  std::string Icon(const char* guid) {
    Engine::Sprite* sprite = Link<MVVM::Property<Engine::Ref<Engine::Sprite>>>(model, guid).Value().Get();
    return sprite ? sprite->name() : "none";
  }
  int Int(const char* guid) { return Link<MVVM::Property<int>>(model, guid).Value(); }
  // The active children of an anchor object, by name.
  std::vector<std::string> Shown(std::size_t anchor) const {
    // Hidden objects of earlier themes remain children, so this list can be shorter than
    // childCount(). Tests compare the two to tell hiding from destroying.
    std::vector<std::string> out;
    for (Engine::Transform* child : anchors[anchor]->transform()->children())
      if (child->gameObject()->activeSelf()) out.push_back(child->gameObject()->name());
    return out;
  }
  void LoadLevel(int number) {
    // The number goes in first, because the load callback picks the theme from it.
    level.SetValue(number);
    processor->OnAfterLevelLoad();
  }
};

// The expected rows follow (level - 1) / changeAfter, truncated and wrapped into the number of
// themes. With 5 and 3, level 6 gives 5 / 5 = 1 and level 16 gives 15 / 5 = 3, which wraps to 0.
// An interval of 0 keeps index 0 instead of dividing. With -2 and 3, level 3 gives 2 / -2 = -1,
// which wraps to 2.
TEST(LevelThemes, ALevelsThemeFollowsItsNumberAndTheLevelsPerTheme) {
  struct Case {
    int changeAfter, themes;
    std::vector<int> expected;  // for levels 1, 2, ...
  };
  const Case cases[] = {
      {5, 3, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0}},
      {0, 3, {0, 0, 0, 0, 0, 0, 0}},
      {1, 2, {0, 1, 0, 1}},
      {-2, 3, {0, 0, 2, 2, 1, 1, 0}},  // steps below zero count back from the end
      {4, 1, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changeAfter);
    std::vector<int> got;
    for (int level = 1; level <= static_cast<int>(c.expected.size()); ++level)
      got.push_back(LevelThemeProcessor::ThemeIndex(level, c.changeAfter, c.themes));
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(LevelThemeProcessor::ThemeIndex(0, 5, 3), 0) << "level 0 truncates towards zero";
  // Without themes there is no valid index, so callers have to handle -1 before they index a list.
  EXPECT_EQ(LevelThemeProcessor::ThemeIndex(1, 5, 0), -1);
}

TEST(LevelThemes, AfterALoadTheThemeIsPlacedAndItsIconsAndProgressPublished) {
  Level level("5;summer");
  EXPECT_EQ(level.Int("points"), 5);
  // With 5 levels per theme, level 7 gives (7 - 1) / 5 = 1, the second theme "forest", and index 2
  // is next. The published progress is 6, one below the level number.
  level.LoadLevel(7);
  EXPECT_EQ(level.Shown(0), (std::vector<std::string>{"forest tree(Clone)"}));
  EXPECT_EQ(level.Shown(1), (std::vector<std::string>{"forest tree(Clone)"})) << "under every anchor object";
  EXPECT_EQ(level.Icon("current"), "forest icon");
  EXPECT_EQ(level.Icon("next"), "desert icon");
  EXPECT_EQ(level.Int("progress"), 6);

  // Level 12 gives 11 / 5 = 2, the last theme, so the next index 3 wraps to 0. The two children
  // are the hidden forest tree and the visible desert tree.
  level.LoadLevel(12);
  EXPECT_EQ(level.Shown(0), (std::vector<std::string>{"desert tree(Clone)"})) << "the old theme's objects are hidden";
  EXPECT_EQ(level.anchors[0]->transform()->childCount(), 2) << "hidden, not destroyed";
  EXPECT_EQ(level.Icon("next"), "meadow icon") << "the next theme wraps around";
}

TEST(LevelThemes, TheGroupIsChosenByItsExactNameOrElseTheFirst) {
  struct Case {
    const char* raw;
    const char* shown;
    const char* next;
  };
  // The interval 0 pins the index to 0, so level 3 shows the first theme of whichever group was
  // chosen. "Winter" differs from "winter" only in case and still falls back to "summer".
  const Case cases[] = {{"0;winter", "snow tree(Clone)", "snow icon"},  // one theme: the next is itself
                        {"0;Winter", "meadow tree(Clone)", "forest icon"},
                        {"0;", "meadow tree(Clone)", "forest icon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    // Each case builds a whole new scene in the same test, so static state left by the previous
    // one is cleared first.
    Engine::Statics::ResetAll();
    Level level(c.raw);
    level.LoadLevel(3);
    EXPECT_EQ(level.Shown(0), std::vector<std::string>{c.shown});
    EXPECT_EQ(level.Icon("next"), c.next);
  }
}

TEST(LevelThemes, TheFogWaitsForTheEnvironmentScene) {
  Level level;
  auto* scheme = Engine::Asset::CreateInstance<CountingScheme>();
  // Level 1 gives index 0 for any interval, so the scheme on the first theme is the one applied
  // even with empty parameters.
  level.processor->_levelThemes[0].LevelThemes[0]->_colorScheme = scheme;
  auto& environment = WorldGraphManager::Environment();
  environment.SetHandle(Engine::Asset::CreateInstance<Tarnwick::SceneManagement::Runtime::SceneHandle>());
  // The loading state is set before the level loads, so the fog step meets an environment that is
  // still on its way.
  environment.SetLoading(true);
  level.LoadLevel(1);
  EXPECT_EQ(scheme->materials, 1) << "materials at once";
  Engine::Player::Current().RunFrames(3);
  EXPECT_EQ(scheme->fog, 0) << "the environment is still loading";
  // The scene is set before the loading flag drops, so whatever waits on the flag finds a scene
  // when it goes on.
  environment.SetScene(Engine::SceneManager::GetActiveScene());
  environment.SetLoading(false);
  Engine::Player::Current().RunFrames(2);
  EXPECT_EQ(scheme->fog, 1);
  Engine::Player::Current().RunFrames(2);
  EXPECT_EQ(scheme->fog, 1) << "once";
}

TEST(LevelThemes, ParametersAreReadOutsidePlayAndAChangeReappliesTheTheme) {
  Level level("1;summer");
  level.LoadLevel(2);
  EXPECT_EQ(level.Shown(0), (std::vector<std::string>{"forest tree(Clone)"}));

  Engine::LogCapture log;
  // The count is not a number, so the whole text is refused and the old interval 1 stays. The
  // theme is still applied again, with level 2 giving 1 / 1 = 1, "forest" as before.
  level.raw.SetValue("one;summer");
  EXPECT_TRUE(log.Contains("the theme parameters \"one;summer\" cannot be read", Engine::LogLevel::Error));
  EXPECT_EQ(level.processor->Params().ChangeAfter, 1) << "the last good values stay";
  EXPECT_EQ(level.Shown(0), (std::vector<std::string>{"forest tree(Clone)"}));

  // From here a change of the text is not parsed, but it still applies the theme. Each application
  // adds a new copy even for the same theme: one from the load, one from the unreadable text and
  // one from this change make 3 children.
  level.processor->OnLevelStarted();
  level.raw.SetValue("2;summer");
  EXPECT_EQ(level.processor->Params().ChangeAfter, 1) << "not read during play";
  EXPECT_EQ(level.anchors[0]->transform()->childCount(), 3) << "but the theme is applied again (a third time)";
  // The trailing space makes the value differ from the one before. It also makes the group name
  // "summer " match nothing, so the first group is used, which is "summer" again. Level 2 now
  // gives 1 / 2 = 0, "meadow".
  level.raw.SetValue("2;summer ");
  EXPECT_EQ(level.processor->Params().ChangeAfter, 2) << "re-applying ended the started state";
  EXPECT_EQ(level.Int("points"), 2);
  EXPECT_EQ(level.Shown(0), (std::vector<std::string>{"meadow tree(Clone)"}));
}

TEST(LevelThemes, AGroupWithoutThemesAppliesNothing) {
  // The group exists but is empty, so the fallback to the first group does not help. The icon and
  // the progress keep the values the model started with.
  Level level("1;summer", {});
  Engine::LogCapture log;
  level.LoadLevel(4);
  EXPECT_TRUE(log.Contains("the theme group \"summer\" has no themes", Engine::LogLevel::Error));
  EXPECT_TRUE(level.Shown(0).empty());
  EXPECT_EQ(level.Icon("current"), "none");
  EXPECT_EQ(level.Int("progress"), 0) << "nothing published";
}

TEST(LevelThemes, OnlyLiveAnchorObjectsReceiveThemeObjects) {
  Level level;
  Engine::Destroy(level.anchors[1]);
  // Destruction takes effect with the frame, and only then is the object gone from the anchor's
  // list. The anchors vector still holds the old pointer, so index 1 must not be used after this.
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(ThemeAnchorObject::ObjectsOf(level.trees).size(), 1u);
  auto* rocks = Engine::Asset::CreateInstance<ThemeAnchor>();
  ThemeAnchorObject::Add(rocks, Template("rock"));
  EXPECT_TRUE(ThemeAnchorObject::ObjectsOf(rocks).empty()) << "an anchor without objects places nothing";
  level.LoadLevel(1);
  EXPECT_EQ(level.Shown(0), (std::vector<std::string>{"meadow tree(Clone)"}));
}

}  // namespace LevelThemesTest
