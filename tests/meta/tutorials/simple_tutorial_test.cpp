// Simple hints, the completion record, the visibility-following rule and
// the world markers.
#include <gtest/gtest.h>

#include "binding/models/members.hpp"
#include "framework/core/value_source.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/static_container.hpp"
#include "meta/tutorials/simple_tutorial.hpp"
#include "meta/tutorials/tutorial_rule.hpp"
#include "meta/tutorials/world_targets.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Tutorials;
using Game::Scripts::Runtime::UI::HideIfConstructor;
using SaveTypes = TutorialSaveState::SaveStateTypes;
using Tarnwick::Saving::Runtime::SaveSystem;
using Tarnwick::Saving::Runtime::StaticContainer;

// Each test gets a new container, installed in the static SaveSystem, and a pair of objects in
// opposite starting states. The hint is switched off by hand here while the blocker is left as
// created, so a tutorial that never acts on its targets cannot look as if it had shown them.
class SimpleTutorials : public ::testing::Test {
 protected:
  void SetUp() override {
    container = Engine::Asset::CreateInstance<StaticContainer>();
    SaveSystem::SetContainer(container);
    hint = Engine::SceneObject::Create("Hint");
    hint->SetActive(false);
    blocker = Engine::SceneObject::Create("Blocker");
  }
  // The container is held in static state that outlives the fixture, so it is cleared here to keep
  // a later test from reading this test's completion record.
  void TearDown() override { SaveSystem::SetContainer(nullptr); }

  // A tutorial of type T on an inactive object: `hint` shows with it and
  // `blocker` (inverted) hides with it; completion under "hint.done".
  template <typename T>
  T* New() {
    auto* object = Engine::SceneObject::Create("Tutorial");
    // The object has to be inactive before the component is added: a test still binds properties
    // on the returned tutorial, and enabling must not evaluate them until it calls
    // SetActive(true).
    object->SetActive(false);
    auto* tutorial = object->AddComponent<T>();
    tutorial->_save._saveID = Tarnwick::Saving::Runtime::SaveID("hint.done");
    tutorial->_tutorialTargets = {{hint, false}, {blocker, true}};
    return tutorial;
  }
  // Shown and Hidden both check the pair, so they are not negations of each other: with one target
  // switched and the other not, both return false. Where no decision has been made yet, the tests
  // therefore look at the hint alone.
  bool Shown() const { return hint->activeSelf() && !blocker->activeSelf(); }
  bool Hidden() const { return !hint->activeSelf() && blocker->activeSelf(); }
  bool Stored() const { return container->GetBool("hint.done", false); }

  // The model is made by a member initializer, not in SetUp, because StorageHint's own
  // initializers already add members to it, and base members are constructed before derived ones.
  MVVM::DataModel* model = NewModel();
  StaticContainer* container = nullptr;
  Engine::SceneObject* hint = nullptr;
  Engine::SceneObject* blocker = nullptr;
};

TEST_F(SimpleTutorials, AHintWaitsForItsEnablingPropertyAndThenNoLongerFollowsIt) {
  auto enable = AddMember<Members::BoolProperty>(*model, "enable");
  auto* tutorial = New<BuildingButtonCurrencyTutorial>();
  // The provider wraps a property bound to the model member, so later changes of that member reach
  // the tutorial. A default-constructed provider, as in the next test, has nothing to follow.
  tutorial->_isEnable = MVVM::ValueProvider<bool>(std::make_shared<MVVM::Property<bool>>(
      Bound<MVVM::Property<bool>>(enable)));
  tutorial->gameObject()->SetActive(true);
  // An enabling property that is still false leaves the state undecided: NotSet is distinct from
  // Hidden, which is reached further down by disabling the tutorial.
  EXPECT_EQ(tutorial->EnableState, SimpleTutorial::State::NotSet);
  EXPECT_FALSE(hint->activeSelf());
  enable->SetValue(true);
  EXPECT_TRUE(Shown());
  enable->SetValue(false);
  EXPECT_TRUE(Shown()) << "once shown it no longer follows the enabling property";
  // Since the property no longer has any effect, disabling the component is what takes the hint
  // away and brings the blocker back.
  tutorial->SetEnabled(false);
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(tutorial->EnableState, SimpleTutorial::State::Hidden);
}

TEST_F(SimpleTutorials, AnUnboundEnablingPropertyKeepsTheHintHidden) {
  auto* tutorial = New<BuildingButtonCurrencyTutorial>();
  tutorial->_isEnable = MVVM::ValueProvider<bool>();
  tutorial->gameObject()->SetActive(true);
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(SimpleTutorials, TheBuildingButtonHintCompletesWhenTheCurrencyIsSpentOrTwoHousesAreDone) {
  struct Case {
    const char* what;
    int houses;
    int currencyTo;  // after enabling
    int housesTo;    // after enabling
    bool completed;
  };
  // Currency starts at 5 in each row, and either condition is enough alone. Going 5 to 0 or 5 to
  // -3 completes with no houses, while 5 to 1 does not. With the currency left at 5, houses going
  // 1 to 2 completes, but 0 to 1 does not.
  const Case cases[] = {{"two houses at enabling", 2, 5, 2, true},
                        {"the currency spent to exactly 0", 0, 0, 0, true},
                        {"the currency driven below 0", 0, -3, 0, true},
                        {"a positive amount left", 0, 1, 0, false},
                        {"the second house completed", 1, 5, 2, true},
                        {"one house", 0, 5, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one container, so a record left by a completed row would make the next
    // tutorial start as already done.
    container->DeleteValue("hint.done");
    // The row's text is part of the member names, which gives each row fresh properties in the
    // shared model instead of ones that carry the previous row's values.
    auto currency = AddMember<Members::IntProperty>(*model, std::string("currency.") + c.what);
    auto houses = AddMember<Members::IntProperty>(*model, std::string("houses.") + c.what);
    // Both values are in place before activation, so the tutorial sees 5 first and the later write
    // of 0 or -3 is a real change.
    currency->SetValue(5);
    houses->SetValue(c.houses);
    auto* tutorial = New<BuildingButtonCurrencyTutorial>();
    tutorial->_currency = Bound<MVVM::Property<std::int32_t>>(currency);
    tutorial->_completedHouses = Bound<MVVM::Property<std::int32_t>>(houses);
    tutorial->gameObject()->SetActive(true);
    currency->SetValue(c.currencyTo);
    houses->SetValue(c.housesTo);
    EXPECT_EQ(Stored(), c.completed);
    // The targets are shared by the rows too. The third row ends hidden and the fourth expects the
    // opposite, so its tutorial must have switched the targets on again when it was activated.
    EXPECT_EQ(Hidden(), c.completed);
    Engine::Destroy(tutorial->gameObject());
    // A frame runs after the destroy request, so that the old tutorial is gone before the next row
    // reuses the hint and the blocker.
    Frames(1);
  }
}

TEST_F(SimpleTutorials, ACompletedHintNeverShowsAgain) {
  // The record is written before the tutorial is activated, because the case concerns a hint that
  // was completed earlier, not one completed while it is showing.
  container->SetBool("hint.done", true);
  auto currency = AddMember<Members::IntProperty>(*model, "currency");
  currency->SetValue(5);
  auto* tutorial = New<BuildingButtonCurrencyTutorial>();
  tutorial->_currency = Bound<MVVM::Property<std::int32_t>>(currency);
  tutorial->gameObject()->SetActive(true);
  EXPECT_TRUE(Hidden());
  // The two listener lists are added up, so a subscription through either of them would make the
  // sum differ from zero.
  EXPECT_EQ(currency->VoidValueChanged().Count() + currency->ValueChanged().Count(), 0u) << "nothing listened to";
}

class StorageHint : public SimpleTutorials {
 protected:
  void SetUp() override {
    // The base SetUp has to come first: New uses the hint and the blocker that it creates. The
    // building tutorial then counts as done by default, which leaves the fill level as the
    // deciding value unless a test changes that.
    SimpleTutorials::SetUp();
    tutorial = New<BuildingStorageTutorial>();
    buildingDone->SetValue(true);
    tutorial->_completedBuildingTutorial = Bound<MVVM::Property<bool>>(buildingDone);
    tutorial->_storageFill = Bound<MVVM::Property<float>>(fill);
    tutorial->_collectStorage = Bound<MVVM::Event<>>(collect);
  }
  std::shared_ptr<Members::BoolProperty> buildingDone = AddMember<Members::BoolProperty>(*model, "building");
  std::shared_ptr<Members::FloatProperty> fill = AddMember<Members::FloatProperty>(*model, "fill");
  std::shared_ptr<MVVM::VoidEvent> collect = AddMember<MVVM::VoidEvent>(*model, "collect");
  BuildingStorageTutorial* tutorial = nullptr;
};

TEST_F(StorageHint, ShowsFromTheThresholdOnceTheBuildingTutorialIsDone) {
  tutorial->gameObject()->SetActive(true);
  // The threshold is inclusive: 0.49 is not enough and 0.5 is. Unlike the building button hint,
  // this one keeps following its value after it was shown, so a drop to 0.2 hides it again.
  fill->SetValue(0.49f);
  EXPECT_FALSE(hint->activeSelf());
  fill->SetValue(0.5f);
  EXPECT_TRUE(Shown());
  fill->SetValue(0.2f);
  EXPECT_TRUE(Hidden());

  // With the precondition withdrawn, a fill of 0.9 is well above the threshold and still must not
  // show the hint.
  buildingDone->SetValue(false);
  fill->SetValue(0.9f);
  EXPECT_TRUE(Hidden()) << "not before the building tutorial";
}

TEST_F(StorageHint, CollectingAFullStorageCompletesEvenWhenItWasEmptiedFirst) {
  struct Case {
    const char* what;
    float before, after;
    bool completed;
  };
  // In the first row the fill goes 0.6, then 0, then the event arrives. It still completes, so the
  // tutorial has to remember that the threshold was reached and cannot rely on the fill at the
  // time of the event. In the last row 0.3 and 0.1 both stay under 0.5, so collecting stores
  // nothing.
  const Case cases[] = {{"emptied before the event", 0.6f, 0.f, true},
                        {"still full at the event", 0.f, 0.7f, true},
                        {"below the threshold", 0.3f, 0.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    container->DeleteValue("hint.done");
    tutorial->gameObject()->SetActive(true);
    fill->SetValue(c.before);
    fill->SetValue(c.after);
    collect->Invoke();
    EXPECT_EQ(Stored(), c.completed);
    if (c.completed) {
      EXPECT_TRUE(Hidden());
    }
    // The tutorial is switched off before the fill is reset, so the reset is not seen as part of
    // the row. The same tutorial serves all rows, and the last one expects no completion, so a
    // full storage remembered from the 0.7 before it must not survive to the next activation.
    tutorial->gameObject()->SetActive(false);
    fill->SetValue(0.f);
  }
}

TEST(TutorialSaveState, EachKindReadsAndWritesItsOwnPlace) {
  auto* container = Engine::Asset::CreateInstance<StaticContainer>();
  SaveSystem::SetContainer(container);
  auto* model = NewModel();
  auto flag = AddMember<Members::BoolProperty>(*model, "flag");

  // With only a save ID set, the state uses its default kind, the static container. ValidProperty
  // is false for it because that check belongs to the property kinds.
  TutorialSaveState stored;
  stored._saveID = Tarnwick::Saving::Runtime::SaveID("done");
  EXPECT_TRUE(stored.ValidStaticContainer());
  EXPECT_FALSE(stored.ValidProperty());
  EXPECT_FALSE(stored.State());
  stored.SetState(true);
  EXPECT_TRUE(container->GetBool("done", false));
  EXPECT_TRUE(stored.State());

  TutorialSaveState property;
  property._saveState = SaveTypes::Property;
  property._property = Bound<MVVM::Property<bool>>(flag);
  property.SetState(true);
  EXPECT_TRUE(flag->Value());
  EXPECT_TRUE(property.ValidProperty());

  TutorialSaveState readOnly;
  readOnly._saveState = SaveTypes::ReadOnlyProperty;
  // This state is bound to the same flag that the writable one has just set to true, so an ignored
  // SetState(false) is visible both in the flag and in State().
  readOnly._property = Bound<MVVM::Property<bool>>(flag);
  EXPECT_TRUE(readOnly.ValidProperty());
  readOnly.SetState(false);
  EXPECT_TRUE(flag->Value()) << "read-only: unchanged";
  EXPECT_TRUE(readOnly.State());

  Engine::LogCapture logs;
  // The property kind without a bound property does not throw. The read returns false and logs one
  // error, and the write logs another, which gives the count of 2.
  TutorialSaveState unbound;
  unbound._saveState = SaveTypes::Property;
  EXPECT_FALSE(unbound.State());
  unbound.SetState(true);
  EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 2u);

  // The record was stored as true above, yet it now reads false: State asks the current container
  // at the time of the call and keeps no copy. The same line also leaves the static SaveSystem
  // empty for later tests.
  SaveSystem::SetContainer(nullptr);
  EXPECT_FALSE(stored.State()) << "no container reads as not completed";
  stored.SetState(true);
  EXPECT_TRUE(logs.Contains("is not stored", Engine::LogLevel::Error));
}

TEST(HideIfValueRef, PassesAndReportsTheVisibilityVerdictInvertedOnRequest) {
  auto* model = NewModel();
  auto flag = AddMember<Members::BoolProperty>(*model, "locked");
  auto* object = Engine::SceneObject::Create("Rules");
  object->SetActive(false);
  auto* constructor = object->AddComponent<HideIfConstructor>();
  auto hideRule = std::make_shared<HideIfConstructor::HideIfBool>();
  hideRule->_value = Bound<MVVM::Property<bool>>(flag);
  constructor->_rules = {hideRule};
  object->SetActive(true);

  for (const bool invert : {false, true}) {
    SCOPED_TRACE(invert ? "inverted" : "plain");
    // The first round ends with the flag at true, so it is reset here, before the second rule is
    // read.
    flag->SetValue(false);
    HideIfValueRef rule;
    rule._invert = invert;
    rule._component = constructor;
    // Pass is the hide verdict, flipped by _invert. With the flag at false the verdict is "not
    // hidden", so the plain rule gives false and the inverted one gives true.
    EXPECT_EQ(rule.Pass(), invert) << "shown: passes only inverted";
    std::vector<bool> reports;
    rule.onUpdateState.Add([&reports](bool state) { reports.push_back(state); });
    // Track announces changes and not the current state: the expected list holds two entries, one
    // for each change made before Untrack. The third change comes after it and must add nothing.
    rule.Track();
    flag->SetValue(true);
    flag->SetValue(false);
    rule.Untrack();
    flag->SetValue(true);
    EXPECT_EQ(reports, (invert ? std::vector<bool>{false, true} : std::vector<bool>{true, false}));
  }
  // A rule that refers to no constructor does not pass, and tracking it has to be harmless,
  // because there is nothing to subscribe to.
  HideIfValueRef empty;
  EXPECT_FALSE(empty.Pass());
  empty.Track();
}

class WorldMarker : public ::testing::Test {
 protected:
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  // Makes the one manager current with a constant level source. The references are written through
  // the type information of the field, and the whole structure is replaced on each call, so a
  // later level does not depend on an earlier one.
  void SetLevel(int level) {
    Manager::References references;
    references.CurrentLevelNumber = std::make_shared<Tarnwick::SceneManagement::Runtime::ConstantValueSource<int>>(level);
    Engine::TypeOf<Manager>().FindField("_references")->set(manager, Engine::ToValue(references));
    Manager::SetCurrentManager(manager);
  }
  // The lever object is active when the component is added, and the fields are filled in
  // afterwards. The tutorial therefore takes its start decision in a later frame, and callers must
  // run Frames(1) before they look at the marker. Each call also points `marker` at the newest
  // marker.
  WorldTargetTutorial* New(bool atStart, Tarnwick::Core::Runtime::Optional<int> maxLevel) {
    marker = Engine::SceneObject::Create("Marker");
    auto* canvas = marker->AddComponent<Engine::UI::Canvas>();
    auto* tutorial = Engine::SceneObject::Create("Lever")->AddComponent<WorldTargetTutorial>();
    tutorial->_canvas = canvas;
    tutorial->_activateAtStart = atStart;
    tutorial->_maxLevelForShow = maxLevel;
    return tutorial;
  }
  Manager* manager = Engine::Asset::CreateInstance<Manager>();
  Engine::SceneObject* marker = nullptr;
};

TEST_F(WorldMarker, StartsHiddenOrShownAndKeepsToItsLevelLimit) {
  SetLevel(1);
  // An empty limit means no limit, so here _activateAtStart alone keeps the marker hidden, and
  // Activate and Deactivate switch it without waiting for a frame.
  auto* hidden = New(false, {});
  Frames(1);
  EXPECT_FALSE(marker->activeSelf());
  hidden->Activate();
  EXPECT_TRUE(marker->activeSelf());
  hidden->Deactivate();
  EXPECT_FALSE(marker->activeSelf());

  // The limit is inclusive: with a maximum of 5, levels 1 and 5 show the marker and levels 6 and 9
  // do not.
  for (const int level : {1, 5, 6, 9}) {
    SCOPED_TRACE(level);
    SetLevel(level);
    New(true, Tarnwick::Core::Runtime::Optional<int>(5));
    Frames(1);
    EXPECT_EQ(marker->activeSelf(), level <= 5);
  }
  // Clearing the static current manager serves the last check and also keeps this fixture's
  // manager from staying current in later tests.
  Manager::SetCurrentManager(nullptr);
  New(true, Tarnwick::Core::Runtime::Optional<int>(5));
  Frames(1);
  EXPECT_TRUE(marker->activeSelf()) << "no level manager: no limit to apply";
}

}  // namespace
