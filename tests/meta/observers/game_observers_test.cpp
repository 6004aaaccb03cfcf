// The observers manager: who it finds, the order of its forwards, the
// save-all after completions and failures, and what it leaves behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/models/members.hpp"
#include "engine/player.hpp"
#include "meta/observers/game_observers_manager.hpp"
#include "meta/observers/level_run_events.hpp"
#include "tests/binding/models/model_helpers.hpp"

namespace GameObserversTest {

using namespace Game::Scripts::Runtime::GameObservers;
namespace MVVM = Tarnwick::MVVM::Runtime;
using WorldGraphManager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// One journal shared by all recorders, so its order shows how calls to different observers
// interleave. It outlives a single test, which is why Scene clears it when it is built.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Writes "<name> <hook>" for every hook; throws from the hook named in `fails`.
class Recorder final : public GameObserver {
  ENGINE_OBJECT(Recorder, GameObserver)
 public:
  std::string fails;
  void Init() override { Note("Init"); }
  void LateInit() override { Note("LateInit"); }
  void OnLevelFailed() override { Note("OnLevelFailed"); }
  void OnBeforeLevelLoad() override { Note("OnBeforeLevelLoad"); }
  void OnAfterLevelCompletion() override { Note("OnAfterLevelCompletion"); }
  void OnBeforeLevelCompletion() override { Note("OnBeforeLevelCompletion"); }
  void OnAfterLevelLoad() override { Note("OnAfterLevelLoad"); }
  void OnBeforeLevelUnload() override { Note("OnBeforeLevelUnload"); }
  void OnLevelStarted() override { Note("OnLevelStarted"); }

 private:
  void Note(const std::string& hook) {
    // The line is written before the throw, so a hook that fails still shows in the journal as
    // having been called.
    Journal().push_back(gameObject()->name() + " " + hook);
    if (hook == fails) throw std::runtime_error("broken " + hook);
  }
};
ENGINE_REGISTER(Recorder, "GameObserversTest.Recorder", "GameObserversTest")

class Other final : public GameObserver {
  ENGINE_OBJECT(Other, GameObserver)
 public:
  void Init() override {}
};
ENGINE_REGISTER(Other, "GameObserversTest.Other", "GameObserversTest")


MVVM::Event<> Link(MVVM::DataModel* model, const std::string& guid) {
  MVVM::Event<> event;
  event.SetLink({Engine::Ref<MVVM::DataModel>(model), guid});
  return event;
}

// root (manager)
//   a
//     a1
//   b (inactive at wake)
//   c
struct Scene {
  MVVM::DataModel* model = ModelTests::Model(
      "game_events", {ModelTests::Member<MVVM::VoidEvent>("started"), ModelTests::Member<MVVM::VoidEvent>("failed"),
                      ModelTests::Member<MVVM::VoidEvent>("save")});
  Engine::SceneObject* root = Engine::SceneObject::Create("root");
  Engine::SceneObject* b = nullptr;
  GameObserversManager* manager = nullptr;
  int saves = 0;

  // Builds the tree and its recorders first and adds the manager last, since the manager looks for
  // observers when it wakes. Tests that need more observers pass false and call AddManager
  // themselves.
  explicit Scene(bool withManager = true) {
    Journal().clear();
    auto child = [](const char* name, Engine::SceneObject* parent) {
      auto* object = Engine::SceneObject::Create(name);
      object->transform()->SetParent(parent->transform());
      object->AddComponent<Recorder>();
      return object;
    };
    Engine::SceneObject* a = child("a", root);
    child("a1", a);
    b = child("b", root);
    // Switched off before the manager exists, so b is out of the search at wake.
    b->SetActive(false);
    child("c", root);
    // Counts the save-all events on the model itself, whoever raises them. The handler keeps this
    // object's address, so the Scene must stay in place for as long as the event can be raised.
    Link(model, "save").Invoked().Add([this] { ++saves; });
    if (withManager) AddManager();
  }
  void AddManager(bool clearJournal = true) {
    // Added to an active object, the manager wakes at once.
    root->SetActive(false);
    manager = root->AddComponent<GameObserversManager>();
    // The three links are set while the root is inactive, because the manager subscribes to them
    // as it wakes.
    manager->_levelStarted = Link(model, "started");
    manager->_levelFailed = Link(model, "failed");
    manager->_saveAll = Link(model, "save");
    // Wakes the manager, which initialises the observers at once. The children a, a1 and c become
    // active again along with the root, while b keeps its own inactive state.
    root->SetActive(true);
    // Drops the Init and LateInit lines, so most tests see just the hooks they cause.
    if (clearJournal) Journal().clear();
  }
  // Links to the member anew and invokes it, which reaches the manager because both references
  // point at the same model.
  void Raise(const char* guid) { Link(model, guid).Invoke(); }
};

// Plays the level manager's part: the event before, the record, the event after. The journal line
// in the middle shows on which side of the record each hook runs.
void CompleteLevel() {
  WorldGraphManager::BeforeLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
  Journal().push_back("level manager records the completion");
  WorldGraphManager::AfterLevelCompletion().Raise(nullptr, nullptr, Engine::Scene());
}

using Lines = std::vector<std::string>;

TEST(GameObservers, TheManagerFindsTheActiveObserversAndInitialisesThemInTwoPasses) {
  Scene scene(/*withManager=*/false);
  scene.AddManager(/*clearJournal=*/false);
  // The order is parent before child and then the next sibling. LateInit starts after the last
  // Init, so an observer may rely on the others being initialised by then.
  EXPECT_EQ(Journal(), (Lines{"a Init", "a1 Init", "c Init", "a LateInit", "a1 LateInit", "c LateInit"}));
  EXPECT_EQ(scene.manager->Observers().size(), 3u);
  for (const auto& observer : scene.manager->Observers()) EXPECT_EQ(observer->ObserversManager(), scene.manager);

  Journal().clear();
  // The list was made at wake and is not extended later: b is active now, yet the started event
  // passes it by.
  scene.b->SetActive(true);
  scene.Raise("started");
  EXPECT_EQ(Journal(), (Lines{"a OnLevelStarted", "a1 OnLevelStarted", "c OnLevelStarted"}))
      << "an observer inactive at wake is never called";
}

TEST(GameObservers, EachLevelEventReachesEveryObserverInOrder) {
  Scene scene;
  auto& level = WorldGraphManager::Level();
  level.BeforeUnload.Raise(nullptr, nullptr);
  level.BeforeLoad.Raise(nullptr, nullptr);
  level.AfterLoad.Raise(nullptr, nullptr, Engine::Scene());
  EXPECT_EQ(Journal(), (Lines{"a OnBeforeLevelUnload", "a1 OnBeforeLevelUnload", "c OnBeforeLevelUnload",
                              "a OnBeforeLevelLoad", "a1 OnBeforeLevelLoad", "c OnBeforeLevelLoad",
                              "a OnAfterLevelLoad", "a1 OnAfterLevelLoad", "c OnAfterLevelLoad"}));
  EXPECT_EQ(scene.saves, 0) << "loads save nothing";
}

TEST(GameObservers, ACompletionBanksBeforeItIsRecordedAndSavesOnceAfter) {
  Scene scene;
  // A second handler on the same event writes into the journal, so the position of the save among
  // the hooks can be checked as well as their number.
  Link(scene.model, "save").Invoked().Add([] { Journal().push_back("save-all"); });
  CompleteLevel();
  EXPECT_EQ(Journal(), (Lines{"a OnBeforeLevelCompletion", "a1 OnBeforeLevelCompletion", "c OnBeforeLevelCompletion",
                              "level manager records the completion", "a OnAfterLevelCompletion",
                              "a1 OnAfterLevelCompletion", "c OnAfterLevelCompletion", "save-all"}));
  EXPECT_EQ(scene.saves, 1);
}

TEST(GameObservers, ARefusedReviveFailsTheLevelTwiceAndSavesTwice) {
  Scene scene;
  // A failure arrives by two routes, the sections manager's event and the model's own. The manager
  // does not merge them: each route calls the three observers and then saves, giving six lines and
  // two saves.
  LevelRunEvents::SectionsManagerLevelFailed().Raise();
  scene.Raise("failed");
  EXPECT_EQ(Journal(), (Lines{"a OnLevelFailed", "a1 OnLevelFailed", "c OnLevelFailed", "a OnLevelFailed",
                              "a1 OnLevelFailed", "c OnLevelFailed"}));
  EXPECT_EQ(scene.saves, 2);
}

TEST(GameObservers, ABrokenObserverCostsOnlyItsOwnHook) {
  Scene scene;
  // The first child is a, so the failing observer is the first one called and the other two come
  // after it.
  scene.root->transform()->GetChild(0)->GetComponent<Recorder>()->fails = "OnBeforeLevelCompletion";
  Engine::LogCapture log;
  EXPECT_NO_THROW(CompleteLevel()) << "the level manager's completion goes on";
  // Three hooks before, the record and three hooks after make seven lines. The failing hook has
  // its line too, so fewer would mean that the exception had cut the others off.
  EXPECT_EQ(Journal().size(), 7u);
  EXPECT_EQ(Journal()[1], "a1 OnBeforeLevelCompletion");
  EXPECT_TRUE(log.Contains("broken OnBeforeLevelCompletion", Engine::LogLevel::Exception));
  EXPECT_EQ(scene.saves, 1);
}

TEST(GameObservers, SaveAllNeedsAManagerThatWoke) {
  Engine::LogCapture log;
  // Runs before this test builds its Scene. With no manager awake the static call has nobody to
  // forward to and answers with a warning.
  GameObserversManager::SaveAll();
  EXPECT_TRUE(log.Contains("SaveAll before any observers manager woke", Engine::LogLevel::Warning));
  Scene scene;
  GameObserversManager::SaveAll();
  EXPECT_EQ(scene.saves, 1);
  Engine::Destroy(scene.root);
  // Clears the first warning, so the count of 1 below belongs to the call after the destruction.
  log.Clear();
  // No frame has run since Destroy, so the manager may not be torn down yet. The call must still
  // treat it as gone: no further save, and a warning in its place.
  GameObserversManager::SaveAll();
  EXPECT_EQ(scene.saves, 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u) << "a destroyed manager is gone at once";
}

TEST(GameObservers, ADestroyedManagerHearsNothingMore) {
  Scene scene;
  // Destroys just the manager component; the recorders stay alive and would write lines if
  // something still called them.
  Engine::Destroy(scene.manager);
  Engine::Player::Current().RunFrame();  // torn down at the frame's end
  Journal().clear();
  CompleteLevel();
  LevelRunEvents::SectionsManagerLevelFailed().Raise();
  scene.Raise("failed");
  scene.Raise("started");
  EXPECT_EQ(Journal(), (Lines{"level manager records the completion"}));
  EXPECT_EQ(scene.saves, 0);
  // These events are static and outlive the scene, so a handler left behind would be called in
  // later tests with a manager that no longer exists.
  EXPECT_EQ(LevelRunEvents::SectionsManagerLevelFailed().Count(), 0u);
  EXPECT_EQ(WorldGraphManager::AfterLevelCompletion().Count(), 0u);
}

TEST(GameObservers, TheFirstObserverOfAClassIsFound) {
  Scene scene(/*withManager=*/false);
  auto* d = Engine::SceneObject::Create("d");
  d->transform()->SetParent(scene.root->transform());
  Other* other = d->AddComponent<Other>();
  // Added after d has its component, because an observer that joins later would not be in the
  // manager's list.
  scene.AddManager();
  Recorder* recorder = nullptr;
  ASSERT_TRUE(scene.manager->TryGetObserver(recorder));
  // Three recorders match; the one returned is the first in the order of the search.
  EXPECT_EQ(recorder->gameObject()->name(), "a");
  Other* found = nullptr;
  ASSERT_TRUE(scene.manager->TryGetObserver(found));
  EXPECT_EQ(found, other);
  // The class to look for comes from the pointer's type. The manager is not in its own list, so
  // this search finds nothing.
  GameObserversManager* none = nullptr;
  EXPECT_FALSE(scene.manager->TryGetObserver(none));
}

}  // namespace GameObserversTest
