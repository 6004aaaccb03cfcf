// The pointed progress bar: point colours by progress, matching the point
// count by clones and destroys, and the receivers' marks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/presentation/boss_marker.hpp"
#include "meta/menus/pointed_bar.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Menus;

// Drives a PointedBar built in code: five points under a row, each with an image and two icon
// images. The bar's root starts inactive, so a test can wire counts and receivers before
// activating it; after that, writing the bound progress value is what recolours and re-marks the
// points. Colours are read back as one letter per point and marks as a set of indexes, so one
// expectation covers the whole bar. Other tests call receiver functions directly, and the boss
// test also sets process-wide level state that it clears at its end.
const Engine::Color kDefault{0.f, 0.f, 1.f, 1.f};
const Engine::Color kActive{0.f, 1.f, 0.f, 1.f};
const Engine::Color kPassed{1.f, 0.f, 0.f, 1.f};

// A weapon trial offered on even level numbers.
class FakeTrial : public Engine::Component, public ITryWeaponProcessor {
  ENGINE_OBJECT(FakeTrial, Engine::Component)
 public:
  bool ShouldOpen(int level) const override { return level % 2 == 0; }
  Engine::Event<>& onUpdatedParams() override { return updated; }
  Engine::Event<> updated;
};
ENGINE_REGISTER(FakeTrial, "Tests.FakeTrial", "Tests", )

class Bar : public ::testing::Test {
 protected:
  void SetUp() override {
    model = NewModel();
    progress = AddMember<Members::IntProperty>(*model, "progress");
    count = AddMember<Members::IntProperty>(*model, "count");
    icon = Engine::Asset::CreateInstance<Engine::Sprite>();
    root = Engine::SceneObject::Create("Bar");
    // Stays inactive through the set-up, so the bar's fields are filled before it is first
    // enabled.
    root->SetActive(false);
    auto* row = Engine::SceneObject::Create("Row");
    row->transform()->SetParent(root->transform());
    for (int i = 0; i < 5; ++i) {
      auto* object = Engine::SceneObject::Create("Point" + std::to_string(i));
      object->transform()->SetParent(row->transform());
      object->AddComponent<Engine::UI::Image>();
      auto* point = object->AddComponent<PointBarPoint>();
      // Walks the addresses of the two icon fields so that each point gets a separate image object
      // for its top and its bottom mark.
      for (auto* place : {&point->_additionalTopIcon, &point->_additionalBottomIcon}) {
        auto* iconObject = Engine::SceneObject::Create("Icon");
        iconObject->transform()->SetParent(object->transform());
        *place = iconObject->AddComponent<Engine::UI::Image>();
      }
    }
    bar = root->AddComponent<PointedBar>();
    bar->_pointsParent = row->transform();
    bar->_defaultColor = kDefault;
    bar->_activeColor = kActive;
    bar->_passedColor = kPassed;
    // The count stays unbound here; a test that wants the number of points to follow it binds
    // _pointsCount before activating the root.
    bar->_progressValue = Bound<MVVM::Property<int>>(progress);
  }
  // "P" passed, "A" active, "D" default, one letter per point.
  std::string Colours() const {
    std::string out;
    for (const auto& point : bar->Points()) {
      const Engine::Color c = point->_image->color();
      // A '?' means the image has none of the three colours, which is how a test sees that the bar
      // did not colour it.
      out += c == kPassed ? 'P' : c == kActive ? 'A' : c == kDefault ? 'D' : '?';
    }
    return out;
  }
  std::set<int> Marked(IconPlace place) const {
    std::set<int> out;
    for (std::size_t i = 0; i < bar->Points().size(); ++i)
      if (bar->Points()[i]->HasIcon(place)) out.insert(static_cast<int>(i));
    return out;
  }

  MVVM::DataModel* model = nullptr;
  std::shared_ptr<Members::IntProperty> progress;
  std::shared_ptr<Members::IntProperty> count;
  Engine::Sprite* icon = nullptr;
  Engine::SceneObject* root = nullptr;
  PointedBar* bar = nullptr;
};

TEST_F(Bar, ColoursFollowTheProgressWithinItsCycle) {
  root->SetActive(true);
  // The active point is the progress modulo five: 7 gives 2, so two points are passed and two are
  // still default. -1 wraps round to 4, where the plain C++ remainder would be -1 and name no
  // point.
  const std::vector<std::pair<int, std::string>> cases{{0, "ADDDD"}, {7, "PPADD"}, {4, "PPPPA"}, {10, "ADDDD"}, {-1, "PPPPA"}};
  for (const auto& [value, colours] : cases) {
    progress->SetValue(value);
    EXPECT_EQ(Colours(), colours) << value;
  }
}

TEST_F(Bar, TheWantedCountClonesTheLastPointOrDestroysFromTheEnd) {
  bar->_pointsCount = Tarnwick::Core::Runtime::Optional<MVVM::Property<int>>(Bound<MVVM::Property<int>>(count));
  // Equal to the number of points already there, so activation has nothing to clone or destroy and
  // the list copied below is the authored one.
  count->SetValue(5);
  progress->SetValue(6);
  root->SetActive(true);
  // Plain auto makes a copy of the list, so the first five references can still be compared after
  // the bar changes its own list.
  const auto first = bar->Points();
  count->SetValue(7);
  ASSERT_EQ(bar->Points().size(), 7u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->Points()[i], first[i]) << "the first points stay";
  EXPECT_EQ(bar->Points()[6]->transform()->parent(), first[4]->transform()->parent());
  // The same progress is measured against the new count: 6 modulo 7 makes the last of seven points
  // active.
  EXPECT_EQ(Colours(), "PPPPPPA");
  count->SetValue(3);
  ASSERT_EQ(bar->Points().size(), 3u);
  // The reference reads null straight after the count changes, before a frame has run.
  EXPECT_EQ(first[3].Get(), nullptr) << "destroyed from the end";
  EXPECT_NE(first[2].Get(), nullptr);
  Frames(1);
  // 6 modulo 3 is 0, so the shorter bar starts its cycle again with the first point active.
  EXPECT_EQ(Colours(), "ADD");
}

TEST_F(Bar, ACountOfZeroKeepsThePointsAndColoursNothing) {
  bar->_pointsCount = Tarnwick::Core::Runtime::Optional<MVVM::Property<int>>(Bound<MVVM::Property<int>>(count));
  // With five points in use this progress would read "PPADD"; the count property is left at zero,
  // so no cycle exists to place it in.
  progress->SetValue(2);
  root->SetActive(true);
  EXPECT_EQ(bar->Points().size(), 5u);
  EXPECT_EQ(Colours(), "?????") << "images keep their own colour";
}

TEST(ItemOpeningMarks, PredictTheLevelsThatCompleteAnItem) {
  // From 0.5 with 0.25 gained per level, point 2 brings the item to 0.75 and point 3 to 1, so 3 is
  // marked. Each further item takes four levels, which gives 7; the next would be 11, beyond the
  // ten points.
  EXPECT_EQ(ItemOpeningReceiver::MarkedIndexes(0.5f, 0.25f, 2, 10), (std::set<int>{3, 7}));
  // Starting from 0, points 2 to 5 add the four quarters, so 5 is marked and then 9. Point 1 is
  // the one just passed.
  EXPECT_EQ(ItemOpeningReceiver::MarkedIndexes(0.f, 0.25f, 2, 10), (std::set<int>{1, 5, 9}))
      << "an item was just opened: the point passed is marked too";
  // With no gain per level an item is not completed at any point, so the result is empty.
  EXPECT_EQ(ItemOpeningReceiver::MarkedIndexes(0.5f, 0.f, 0, 5), (std::set<int>{}));
}

TEST_F(Bar, TheWeaponTrialMarksItsLevelsFromTheActivePointOn) {
  // Created before the bar is activated; nothing here hands it to the receiver directly.
  auto* trial = Engine::SceneObject::Create("Trial")->AddComponent<FakeTrial>();
  auto receiver = std::make_shared<TryWeaponReceiver>();
  receiver->_icon = icon;
  receiver->_place = IconPlace::Bottom;
  auto unused = std::make_shared<TryWeaponReceiver>();
  unused->_icon = icon;
  // Carries the same icon but is switched off, so the marks expected below come from the first
  // receiver alone.
  unused->_isUse = MVVM::ValueProvider<bool>(false);
  bar->_processors = {receiver, unused};
  progress->SetValue(7);  // active point 2, level 8 next
  root->SetActive(true);
  // Points 2, 3, 4 stand for levels 8, 9, 10: the even ones are marked.
  EXPECT_EQ(Marked(IconPlace::Bottom), (std::set<int>{2, 4}));
  EXPECT_TRUE(Marked(IconPlace::Top).empty());
  // Starts at the other place, so reading Bottom afterwards proves that the call wrote its output.
  IconPlace place = IconPlace::Top;
  EXPECT_TRUE(bar->Points()[2]->TryGetIconPlace(place));
  EXPECT_EQ(place, IconPlace::Bottom);
  // Progress 8 makes point 3 active, and points 3 and 4 stand for levels 9 and 10. Only 10 is
  // even, and the mark on point 2 has to go because that point is now passed.
  progress->SetValue(8);
  EXPECT_EQ(Marked(IconPlace::Bottom), (std::set<int>{4})) << "old marks are reset";
  // Nothing about the trial has changed, so its update event must leave the same single mark.
  trial->updated.Raise();
  EXPECT_EQ(Marked(IconPlace::Bottom), (std::set<int>{4}));
  EXPECT_THROW(bar->Points()[0]->HasIcon(static_cast<IconPlace>(3)), Engine::ArgumentOutOfRangeError);
}

// A selector that hands the manager one fixed graph.
class FixedGraph final : public Tarnwick::SceneManagement::Runtime::WorldGraphSelector {
 public:
  explicit FixedGraph(const Tarnwick::SceneManagement::Runtime::WorldGraph* graph) : context_(graph) {}
  // Returns a reference to the member, so it is valid only while the selector lives; the manager
  // is given shared ownership of it.
  const GraphContext& CurrentContext() const override { return context_; }
  std::vector<Tarnwick::SceneManagement::Runtime::WorldGraph*> GetAdditionalGraphs() const override { return {}; }

 protected:
  void Init() override {}

 private:
  GraphContext context_;
};

TEST_F(Bar, BossLevelsAreMarkedAlongTheChainFromTheLevelPlayed) {
  namespace Scenes = Tarnwick::SceneManagement::Runtime;
  using SceneTests::MakeHandle;
  Scenes::SceneHandle* a = MakeHandle("A");
  Scenes::SceneHandle* b = MakeHandle("B");
  Scenes::SceneHandle* c = MakeHandle("C");
  Scenes::SceneHandle* d = MakeHandle("D");
  // Only C and A carry the boss marker, so the expected marks depend on where along the chain the
  // level played is.
  c->_properties = {Engine::Asset::CreateInstance<Game::Scripts::Runtime::Level::BossMarker>()};
  a->_properties = {Engine::Asset::CreateInstance<Game::Scripts::Runtime::Level::BossMarker>()};
  // A, B, C, D and round again to A.
  auto* graph = SceneTests::MakeGraph(a, {{a, {b}}, {b, {c}}, {c, {d}}, {d, {a}}});
  auto* manager = Engine::Asset::CreateInstance<Scenes::WorldGraphManager>();
  manager->SetGraphSelector(std::make_shared<FixedGraph>(graph));
  auto receiver = std::make_shared<BossLevelReceiver>();
  receiver->_icon = icon;
  bar->_processors = {receiver};

  // No level manager: nothing is marked.
  progress->SetValue(1);
  root->SetActive(true);
  EXPECT_TRUE(Marked(IconPlace::Top).empty());

  // The manager and the level come before the progress write, because that write is what makes the
  // bar mark its points again.
  Scenes::WorldGraphManager::SetCurrentManager(manager);
  Scenes::WorldGraphManager::Level().SetHandle(b);
  progress->SetValue(6);  // active point 1: it stands for B, the level played
  // Points 1..4 stand for B, C, D, A: the bosses C and A; point 0 is behind.
  EXPECT_EQ(Marked(IconPlace::Top), (std::set<int>{2, 4}));
  EXPECT_TRUE(Marked(IconPlace::Bottom).empty());

  // Another mark on top moves the boss mark to the bottom; a reset clears only the first place.
  PointBarPoint& point = *bar->Points()[2];
  // Takes the boss mark off point 2 first, so that the top place is free for the foreign icon.
  receiver->Reset(point);
  point.SetAdditionalIcon(IconPlace::Top, icon);
  // Called directly with the point, its index, the progress and the number of points. The top
  // place is taken, so the mark goes to the bottom.
  receiver->Process(point, 2, 6, 5);
  EXPECT_TRUE(point.HasIcon(IconPlace::Bottom));
  receiver->Reset(point);
  EXPECT_FALSE(point.HasIcon(IconPlace::Top));
  EXPECT_TRUE(point.HasIcon(IconPlace::Bottom));

  // A level off the chain marks nothing.
  Scenes::WorldGraphManager::Level().SetHandle(MakeHandle("Elsewhere"));
  // A new progress value makes the bar mark again, this time with a level that has no node in the
  // graph.
  progress->SetValue(7);
  EXPECT_TRUE(Marked(IconPlace::Top).empty());
  // The level, the current manager and the receiver's shared state are static and outlive this
  // fixture, so they are cleared for the tests that follow. The handle goes first, while the
  // manager is still current.
  Scenes::WorldGraphManager::Level().SetHandle(nullptr);
  Scenes::WorldGraphManager::SetCurrentManager(nullptr);
  BossLevelReceiver::ResetSharedState();
}

}  // namespace
