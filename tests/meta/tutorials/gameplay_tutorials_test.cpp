// The gameplay tutorials: stages that stop the game until a shot, their
// order and end, the boss tutorial's stored level, the markers and the
// registry of marked level elements.
#include <gtest/gtest.h>

#include <limits>

#include "binding/components/menu.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/core/value_source.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/static_container.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "meta/tutorials/aim_tutorials.hpp"
#include "meta/tutorials/gameplay_tutorials.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Tutorials;
using Game::Scripts::Runtime::Hero::PlayerWeaponController;
using Tarnwick::Components::Runtime::Menu;
using Tarnwick::Saving::Runtime::SaveSystem;
using Tarnwick::Saving::Runtime::StaticContainer;
using Tarnwick::SceneManagement::Runtime::ConstantValueSource;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Listeners run inside Raise(), so the tests can check the effect of a shot without running a
// frame.
void Shot() { PlayerWeaponController::ShootRequested.Raise(); }
float Scale() { return Engine::Time::timeScale(); }

// A closed menu with the tutorial on it; opening the menu activates it, as
// the content does.
template <typename T>
struct TutorialMenu {
  Engine::SceneObject* object = nullptr;
  Menu* menu = nullptr;
  T* tutorial = nullptr;

  Engine::SceneObject* AddStage(const char* name) {
    auto* stage = Engine::SceneObject::Create(name);
    // Needs Build() first, since object is null until then.
    stage->transform()->SetParent(object->transform(), false);
    return stage;
  }
  void Build() {
    object = Engine::SceneObject::Create("Tutorial");
    // Inactive during assembly, so neither component wakes before the menu link and the open call
    // below are in place.
    object->SetActive(false);
    menu = object->AddComponent<Menu>();
    tutorial = object->AddComponent<T>();
    tutorial->_menu = menu;
    // The call is found by its name, so the text has to match the tutorial's method. Without this
    // entry the menu would open and the tutorial would not start.
    menu->_onOpen.calls.push_back(Engine::UI::PersistentCall{Engine::Ref<Engine::Object>(tutorial), "OnActivation", {}});
  }
  bool Open() const { return menu->_opened(); }
};

class GameplayTutorials : public TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    // Derived fixtures call this first, so a save container is in place before a tutorial is
    // built.
    container = Engine::Asset::CreateInstance<StaticContainer>();
    SaveSystem::SetContainer(container);
  }
  void TearDown() override {
    // The time scale, the container and the manager are static and outlive a test. A test that
    // ends with the game stopped would otherwise leave the next one at scale 0.
    Engine::Time::SetTimeScale(1.f);
    SaveSystem::SetContainer(nullptr);
    WorldGraphManager::SetCurrentManager(nullptr);
  }

  StaticContainer* container = nullptr;
};

// --- the start tutorial ---

class StartTutorials : public GameplayTutorials {
 protected:
  void SetUp() override {
    GameplayTutorials::SetUp();
    t.Build();
    stage1 = t.AddStage("Stage 1");
    stage2 = t.AddStage("Stage 2");
    t.tutorial->_stage1 = stage1;
    t.tutorial->_stage2 = stage2;
    model = NewModel();
    // The tests set the level through this member, and the tutorial reads it through the bound
    // property.
    level = AddMember<Members::IntProperty>(*model, "level");
    t.tutorial->_levelNumber = Bound<MVVM::Property<std::int32_t>>(level);
    // One second of real time to a stop.
    t.tutorial->_timeStopTweenData.duration = 1.f;
    // The tween lowers the time scale itself. Run on scaled time it would slow down with the game
    // and not reach 0 in the second given.
    t.tutorial->_timeStopTweenData.ignoreTimescale = true;
  }

  TutorialMenu<StartTutorial> t;
  Engine::SceneObject* stage1 = nullptr;
  Engine::SceneObject* stage2 = nullptr;
  MVVM::DataModel* model = nullptr;
  std::shared_ptr<Members::IntProperty> level;
};

// The limit is inclusive: level 3 still runs and level 4 does not. A refused tutorial closes its
// menu during Open(), so no stage is left showing.
TEST_F(StartTutorials, RunsUpToItsLevelAndClosesItsMenuAtOnceAfter) {
  const struct {
    int level;
    bool runs;
  } cases[] = {{0, true}, {1, true}, {3, true}, {4, false}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    level->SetValue(c.level);
    t.menu->Open();
    EXPECT_EQ(t.tutorial->Running(), c.runs);
    EXPECT_EQ(t.Open(), c.runs);
    EXPECT_EQ(stage1->activeSelf(), c.runs);
    EXPECT_FALSE(stage2->activeSelf());
    // Also called for levels 4 and 10, where the menu has already closed itself. Each case thus
    // starts from a closed menu and a running game.
    t.menu->Close();
    EXPECT_FALSE(t.tutorial->Running());
    EXPECT_EQ(Scale(), 1.f);
  }
}

TEST_F(StartTutorials, TheFirstShotLetsTheGameRunWithTheSecondHintAndTheSecondEndsIt) {
  level->SetValue(1);
  t.menu->Open();
  ASSERT_TRUE(t.tutorial->Running());
  // Two frames of 0.25 s are half of the one second stop, which leaves the scale at 0.5. The next
  // three bring the total to 1.25 s, past the end, so the scale is exactly 0.
  Frames(2, 0.25f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-4f) << "slowing toward a stop over a second of real time";
  Frames(3, 0.25f);
  EXPECT_EQ(Scale(), 0.f);
  Frames(3, 0.25f);
  EXPECT_EQ(Scale(), 0.f) << "stopped until a shot";

  Shot();
  EXPECT_EQ(Scale(), 1.f);
  EXPECT_FALSE(stage1->activeSelf());
  EXPECT_TRUE(stage2->activeSelf());
  EXPECT_EQ(t.tutorial->CurrentStage(), stage2);
  EXPECT_TRUE(t.Open());
  // The second hint brings no stop of its own: after 0.75 s the game still runs at full speed.
  Frames(3, 0.25f);
  EXPECT_EQ(Scale(), 1.f);

  Shot();
  EXPECT_FALSE(t.tutorial->Running());
  EXPECT_FALSE(t.Open());
  EXPECT_FALSE(stage2->activeSelf());
  EXPECT_EQ(Scale(), 1.f);
  Shot();  // not running: nothing
  EXPECT_FALSE(t.Open());

  // Nothing is kept: the next level within the limit runs it again.
  level->SetValue(2);
  // Unlike the boss tutorial, this one stores no completion, so only the level number decides, and
  // it starts from the first stage again.
  t.menu->Open();
  EXPECT_TRUE(t.tutorial->Running());
  EXPECT_TRUE(stage1->activeSelf());
}

TEST_F(StartTutorials, AShotDuringTheStopEndsItBeforeTheGameRunsAgain) {
  level->SetValue(0);
  t.menu->Open();
  // A quarter of the stop has passed, so the scale lies strictly between 0 and 1 and the tween is
  // still alive when the shot comes.
  Frames(1, 0.25f);
  ASSERT_GT(Scale(), 0.f);
  ASSERT_LT(Scale(), 1.f);
  Shot();
  EXPECT_EQ(Scale(), 1.f);
  // These frames add up to 1.5 s, longer than the whole stop. A tween left running would have
  // pulled the scale down to 0 by now.
  Frames(6, 0.25f);
  EXPECT_EQ(Scale(), 1.f) << "the stop no longer writes the time scale";
}

TEST_F(StartTutorials, ClosingTheMenuWhileStoppedHandsTimeBack) {
  level->SetValue(0);
  t.menu->Open();
  Frames(6, 0.25f);
  ASSERT_EQ(Scale(), 0.f);
  // Closing ends the tutorial from outside, without a shot. It has to restore the time scale, or
  // the game would stay frozen with no hint on screen.
  t.menu->Close();
  EXPECT_EQ(Scale(), 1.f);
  EXPECT_FALSE(stage1->activeSelf());
  Shot();
  EXPECT_FALSE(t.Open());
}

TEST_F(StartTutorials, AStopOfNoLengthStopsAtOnce) {
  t.tutorial->_timeStopTweenData.duration = 0.f;
  level->SetValue(0);
  t.menu->Open();
  // Checked without running a frame: a zero duration writes the final scale during Open() itself.
  EXPECT_EQ(Scale(), 0.f);
  Shot();
  EXPECT_EQ(Scale(), 1.f);
}

TEST_F(StartTutorials, AnUnboundLevelNumberIsLoggedAndTheMenuCloses) {
  // A default property has no link, so the level cannot be read. The tutorial treats this as a
  // reason not to run, rather than as level 0, which would start it.
  t.tutorial->_levelNumber = MVVM::Property<std::int32_t>();
  Engine::LogCapture log;
  t.menu->Open();
  EXPECT_FALSE(t.Open());
  EXPECT_FALSE(t.tutorial->Running());
  EXPECT_EQ(Scale(), 1.f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(StartTutorials, OneThatNeverRanLeavesTheTimeScaleAlone) {
  level->SetValue(9);
  // Level 9 is past the limit, so the tutorial closes without having stopped anything. Restoring
  // the scale to 1 here would end a pause that belongs to other code.
  Engine::Time::SetTimeScale(0.f);  // someone else's pause
  t.menu->Open();
  EXPECT_FALSE(t.Open());
  EXPECT_EQ(Scale(), 0.f);
}

// --- the boss tutorial ---

class BossTutorials : public GameplayTutorials {
 protected:
  void SetUp() override {
    GameplayTutorials::SetUp();
    manager = Engine::Asset::CreateInstance<WorldGraphManager>();
    completed = std::make_shared<ConstantValueSource<std::int32_t>>();
    manager->_references.CompletedLevelsCount = completed;
    // The tutorial reads the completed count through the current manager, so this has to be set
    // before the menu opens.
    WorldGraphManager::SetCurrentManager(manager);
    t.Build();
    for (const char* name : {"Stage 1", "Stage 2", "Stage 3"}) stages.push_back(t.AddStage(name));
    for (Engine::SceneObject* stage : stages) t.tutorial->_stages.emplace_back(stage);
    t.tutorial->_activationDelay = 0.5f;
  }
  // One flag for each stage in play order. While the tutorial runs just one is set, and after the
  // end none is.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const Engine::SceneObject* stage : stages) shown.push_back(stage->activeSelf());
    return shown;
  }

  WorldGraphManager* manager = nullptr;
  std::shared_ptr<ConstantValueSource<std::int32_t>> completed;
  TutorialMenu<BossTutorial> t;
  std::vector<Engine::SceneObject*> stages;
};

TEST_F(BossTutorials, EachStageLetsTheGameRunAMomentThenStopsItUntilTheNextShot) {
  completed->SetValue(7);
  t.menu->Open();
  ASSERT_TRUE(t.tutorial->Running());
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Scale(), 1.f);
  // The delay is 0.5 s: after 0.25 s the game still runs, and after 0.75 s it is stopped.
  Frames(1, 0.25f);
  EXPECT_EQ(Scale(), 1.f) << "the activation delay runs";
  Frames(2, 0.25f);
  EXPECT_EQ(Scale(), 0.f);

  for (int stage = 1; stage < 3; ++stage) {
    SCOPED_TRACE(stage);
    Shot();
    std::vector<bool> expected(3, false);
    expected[static_cast<std::size_t>(stage)] = true;
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(Scale(), 1.f);
    // The later stages use a shorter wait than _activationDelay. At 0.2 s the game runs and at 0.4
    // s it is stopped, which is still below the 0.5 s set for the first stage.
    Frames(1, 0.2f);
    EXPECT_EQ(Scale(), 1.f) << "0.3 s of play after the shot";
    Frames(1, 0.2f);
    EXPECT_EQ(Scale(), 0.f);
  }

  Shot();
  EXPECT_FALSE(t.tutorial->Running());
  EXPECT_FALSE(t.Open());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Scale(), 1.f);
  // The fallback -1 tells a missing entry apart from a stored count of 0.
  EXPECT_EQ(container->GetInt(t.tutorial->GetSaveID(), -1), 7);
  // Runs 0.6 s, longer than either delay, to show that the last shot left no stop pending.
  Frames(3, 0.2f);
  EXPECT_EQ(Scale(), 1.f);
}

// The tutorial runs if nothing is stored or if the current count is not above the stored one. With
// 7 stored, counts 7 and 3 run it and 8 does not. The count of 1000000 without an entry shows that
// a missing value is not taken for 0.
TEST_F(BossTutorials, ACompletedOneRunsAgainOnlyWhileNoFurtherLevelIsCompleted) {
  EXPECT_EQ(t.tutorial->GetSaveID(), std::string(BossTutorial::kSaveIdPrefix) + BossTutorial::kDefaultSaveId);
  const struct {
    const char* what;
    bool stored;
    int storedLevel;
    int completedLevels;
    bool runs;
  } cases[] = {
      {"never completed", false, 0, 1000000, true},
      {"completed on this level", true, 7, 7, true},
      {"completed on an earlier level", true, 7, 8, false},
      {"completed before the count went back", true, 7, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases store a value, so the entry is removed before the case decides whether it has
    // one.
    container->DeleteValue(t.tutorial->GetSaveID());
    if (c.stored) container->SetInt(t.tutorial->GetSaveID(), c.storedLevel);
    completed->SetValue(c.completedLevels);
    t.menu->Open();
    EXPECT_EQ(t.tutorial->Running(), c.runs);
    EXPECT_EQ(t.Open(), c.runs);
    t.menu->Close();
    EXPECT_EQ(Scale(), 1.f);
  }
}

TEST_F(BossTutorials, DisablingCancelsAPendingStop) {
  completed->SetValue(1);
  t.menu->Open();
  Frames(1, 0.25f);
  // Closed halfway through the 0.5 s delay. The following second would be enough for the stop to
  // fire if it had not been cancelled.
  t.menu->Close();
  Frames(4, 0.25f);
  EXPECT_EQ(Scale(), 1.f);
  EXPECT_FALSE(container->HasValue(t.tutorial->GetSaveID())) << "closing is no completion";
}

TEST_F(BossTutorials, NoLevelManagerOrNoStagesIsLoggedAndTheMenuCloses) {
  Engine::LogCapture log;
  // Each opening meets one missing condition and logs one error: first no manager, then a manager
  // but no stages. That makes the two errors counted below.
  WorldGraphManager::SetCurrentManager(nullptr);
  t.menu->Open();
  EXPECT_FALSE(t.Open());
  WorldGraphManager::SetCurrentManager(manager);
  t.tutorial->_stages.clear();
  t.menu->Open();
  EXPECT_FALSE(t.Open());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  Shot();
  EXPECT_EQ(Scale(), 1.f);
}

TEST_F(BossTutorials, SetPauseStopsAndRunsTheGame) {
  // Works directly on the time scale, without an open menu or a running tutorial.
  t.tutorial->SetPause(true);
  EXPECT_EQ(Scale(), 0.f);
  t.tutorial->SetPause(false);
  EXPECT_EQ(Scale(), 1.f);
}

// --- markers and marked level elements ---

class AimMarkers : public ::testing::Test {
 protected:
  LevelElementTutorialPoint* NewPoint(const char* name, Engine::Vector3 at, const char* id = nullptr) {
    auto* object = Engine::SceneObject::Create(name);
    object->SetActive(false);
    object->transform()->SetPosition(at);
    auto* point = object->AddComponent<LevelElementTutorialPoint>();
    // The id has to be set before activation, because enabling is what registers the point.
    // Without an id the point goes to the separate list read by FirstPoint().
    if (id) point->_soreByID = Tarnwick::Core::Runtime::Optional<std::string>(std::string(id));
    object->SetActive(true);
    return point;
  }
};

TEST_F(AimMarkers, PointsAreListedByIdOrWithoutOneWhileEnabled) {
  auto* a = NewPoint("A", Engine::Vector3(1.f, 0.f, 0.f));
  auto* b = NewPoint("B", Engine::Vector3(2.f, 0.f, 0.f));
  auto* lever = NewPoint("Lever", Engine::Vector3(3.f, 0.f, 0.f), "lever");
  EXPECT_EQ(LevelElementTutorialPoint::FirstPoint(), a);
  // Only A and B count here. The lever has an id, so it is found through FindByID() alone.
  EXPECT_EQ(LevelElementTutorialPoint::CurrentPoints().size(), 2u);
  EXPECT_EQ(LevelElementTutorialPoint::FindByID("lever"), lever);
  EXPECT_EQ(LevelElementTutorialPoint::FindByID("other"), nullptr);

  Engine::LogCapture log;
  auto* copy = NewPoint("Copy", Engine::Vector3(4.f, 0.f, 0.f), "lever");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u) << "ids are unique among enabled points";
  EXPECT_EQ(LevelElementTutorialPoint::FindByID("lever"), lever);
  // The refused copy shares its id with the registered lever. Removal must therefore check which
  // point holds the entry, not just the id.
  copy->gameObject()->SetActive(false);
  EXPECT_EQ(LevelElementTutorialPoint::FindByID("lever"), lever) << "the refused one takes nothing with it";

  a->gameObject()->SetActive(false);
  EXPECT_EQ(LevelElementTutorialPoint::FirstPoint(), b);
  lever->gameObject()->SetActive(false);
  EXPECT_EQ(LevelElementTutorialPoint::FindByID("lever"), nullptr);
  // Enabling registers again, and the id is free now that the lever is off, so the same copy is
  // accepted this time.
  copy->gameObject()->SetActive(true);
  EXPECT_EQ(LevelElementTutorialPoint::FindByID("lever"), copy);
  Engine::Destroy(b->gameObject());
  // The destroyed point leaves the list by the end of this frame. A is still inactive, so no point
  // remains.
  Frames(1);
  EXPECT_EQ(LevelElementTutorialPoint::FirstPoint(), nullptr);
}

TEST_F(AimMarkers, APointIsNamedByItsTermAndPlacedByItsOverride) {
  auto* point = NewPoint("Wall", Engine::Vector3(1.f, 2.f, 3.f));
  point->_term.clear();
  EXPECT_EQ(point->Name(), LevelElementTutorialPoint::kFallbackName);
  EXPECT_EQ(point->Position(), Engine::Vector3(1.f, 2.f, 3.f));
  auto* mark = Engine::SceneObject::Create("Mark");
  mark->transform()->SetPosition(Engine::Vector3(0.f, 5.f, 0.f));
  // The override takes the position from another transform altogether. The point's own place at
  // (1, 2, 3) no longer counts.
  point->_overridePosition = Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::Transform>>(mark->transform());
  EXPECT_EQ(point->Position(), Engine::Vector3(0.f, 5.f, 0.f));
}

// The marker sits where the interface camera's ray through the world
// camera's screen point meets its canvas plane.
struct MarkerRig {
  Engine::Camera* world = nullptr;
  Engine::Camera* ui = nullptr;
  DynamicAimTutorial* marker = nullptr;
  Engine::UI::Image* image = nullptr;
  Engine::SceneObject* stage = nullptr;

  MarkerRig() {
    auto* worldObject = Engine::SceneObject::Create("World camera");
    worldObject->transform()->SetPosition(Engine::Vector3(0.f, 2.f, -10.f));
    world = worldObject->AddComponent<Engine::Camera>();
    auto* uiObject = Engine::SceneObject::Create("UI camera");
    // Far from the world camera on purpose: copying the target's world position to the image would
    // put it in the wrong place on screen, so the conversion between the cameras is really tested.
    uiObject->transform()->SetPosition(Engine::Vector3(100.f, 0.f, 0.f));
    ui = uiObject->AddComponent<Engine::Camera>();
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 5.f;
    auto* imageObject = Engine::SceneObject::Create("Aim");
    imageObject->transform()->SetParent(canvasObject->transform(), false);
    image = imageObject->AddComponent<Engine::UI::Image>();
    marker = canvasObject->AddComponent<DynamicAimTutorial>();
    marker->_worldCameraRef._directReference = world;
    marker->_uiCameraRef._directReference = ui;
    marker->_aimImage = image;
    stage = Engine::SceneObject::Create("Stage");
    // Stays inactive so that a test can add a stage component and fill in its links before
    // enabling it.
    stage->SetActive(false);
  }
};

TEST_F(AimMarkers, TheMarkerCoversTheWorldPointOnItsCanvasPlane) {
  MarkerRig rig;
  const Engine::Vector3 target(1.5f, 1.f, 4.f);
  rig.marker->Aim(target);
  // The target is projected by the world camera and the marker by the interface camera. Equal x
  // and y mean the player sees them at the same spot, although they are far apart in the world.
  const Engine::Vector3 onScreen = rig.world->WorldToScreenPoint(target);
  const Engine::Vector3 marker = rig.image->transform()->position();
  const Engine::Vector3 seen = rig.ui->WorldToScreenPoint(marker);
  EXPECT_NEAR(seen.x, onScreen.x, 1e-2f);
  EXPECT_NEAR(seen.y, onScreen.y, 1e-2f);
  // The depth must lie near the canvas plane distance of 5, hence the bounds 4 and 6.
  EXPECT_GT(seen.z, 4.f) << "on the canvas plane, in front of the interface camera";
  EXPECT_LT(seen.z, 6.f);
  EXPECT_TRUE(rig.marker->AimedThisFrame());
  EXPECT_EQ(rig.marker->AimedPoint(), target);
  Frames(1);
  EXPECT_FALSE(rig.marker->AimedThisFrame());
}

TEST_F(AimMarkers, AMarkerWithoutCamerasIsLoggedOnceAndStays) {
  MarkerRig rig;
  rig.marker->_worldCameraRef._directReference = nullptr;
  const Engine::Vector3 before = rig.image->transform()->position();
  Engine::LogCapture log;
  rig.marker->Aim(Engine::Vector3(3.f, 3.f, 3.f));
  // The second call meets the same missing camera but adds no error, so aiming every frame does
  // not flood the log.
  rig.marker->Aim(Engine::Vector3(4.f, 3.f, 3.f));
  EXPECT_EQ(rig.image->transform()->position(), before);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(AimMarkers, ALevelElementStageFollowsItsPointAndNamesIt) {
  MarkerRig rig;
  auto* params = rig.stage->AddComponent<Platform::Localization::LocalizationParamsManager>();
  // This value serves as the text while no point is found. The stage overwrites it only when it
  // has a target to name.
  params->parameters = {{"TARGET", "that"}};
  auto* stage = rig.stage->AddComponent<LevelElementAimTutorialStage>();
  stage->_dynamicAim = rig.marker;
  stage->_localizationParamsManager = params;

  // Nothing marked: the text keeps its parameter and the marker stays.
  const Engine::Vector3 before = rig.image->transform()->position();
  rig.stage->SetActive(true);
  Frames(1);
  EXPECT_EQ(stage->Target(), nullptr);
  EXPECT_EQ(params->GetParameterValue("TARGET"), "that");
  EXPECT_EQ(rig.image->transform()->position(), before);
  rig.stage->SetActive(false);

  auto* wall = NewPoint("Wall", Engine::Vector3(0.f, 1.f, 5.f));
  wall->_term.clear();
  auto* lever = NewPoint("Lever", Engine::Vector3(2.f, 1.f, 5.f), "lever");
  rig.stage->SetActive(true);
  // Checked before a frame runs, so the target is chosen on enabling. With no id asked for, it is
  // the first point without one. The marker follows on the next frame.
  EXPECT_EQ(stage->Target(), wall);
  EXPECT_EQ(params->GetParameterValue("TARGET"), LevelElementTutorialPoint::kFallbackName);
  Frames(1);
  EXPECT_TRUE(rig.marker->AimedThisFrame());
  EXPECT_EQ(rig.marker->AimedPoint(), wall->Position());
  // The stage is switched off and on around each change of id, since enabling is when it looks up
  // its target.
  rig.stage->SetActive(false);

  stage->_useStoreId = Tarnwick::Core::Runtime::Optional<std::string>(std::string("lever"));
  rig.stage->SetActive(true);
  EXPECT_EQ(stage->Target(), lever);
  Frames(1);
  EXPECT_EQ(rig.marker->AimedPoint(), lever->Position());
  rig.stage->SetActive(false);
  // Only the value changes and the optional stays set, so the lookup is still by id. It must not
  // fall back to the wall, which is enabled and would match a search without an id.
  stage->_useStoreId.Value = "gone";
  rig.stage->SetActive(true);
  EXPECT_EQ(stage->Target(), nullptr) << "an id no point has finds none, not another point";
}

TEST_F(AimMarkers, AnEnemyStageWithoutAnActiveSectionShowsWithoutAiming) {
  MarkerRig rig;
  auto* stage = rig.stage->AddComponent<EnemyAimTutorialStage>();
  stage->_dynamicAim = rig.marker;
  rig.stage->SetActive(true);
  Frames(1);
  EXPECT_EQ(stage->Target(), nullptr);
  EXPECT_FALSE(rig.marker->AimedThisFrame());
}

}  // namespace
