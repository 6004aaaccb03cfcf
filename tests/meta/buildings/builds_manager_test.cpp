// The building screen's controller: which house is shown, what reaches the
// save, completions and the entry into the screen.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "meta/buildings/building_menu.hpp"
#include "meta/buildings/builds_manager.hpp"
#include "meta/ui/menu_mode_flag.hpp"
#include "tests/meta/buildings/buildings_test_support.hpp"

namespace BuildingsTest {
namespace {

// Drives the manager through the building model, as the screen's buttons would, and reads the
// outcome from the model, the save and the house on display.
class Screen : public BuildingFixture {
 protected:
  // Houses of the costs (one piece each), their processor and a manager.
  B::BuildsManager* Open(const std::vector<std::int32_t>& costs) {
    std::vector<B::House*> houses;
    for (std::size_t i = 0; i < costs.size(); ++i)
      houses.push_back(HouseTemplate(costs[i], {1.f}, "House " + std::to_string(i + 1)));
    // The processor must come first: it creates the progression that Manager hands on.
    Processor(houses);
    return Manager();
  }
  // Needs a progression from an earlier Processor call. An empty one is allowed and leaves the
  // manager without a house.
  B::BuildsManager* Manager() {
    UiTests::Building build;
    auto* manager = Engine::SceneObject::Create("screen")->AddComponent<B::BuildsManager>();
    manager->_buildingSave = save;
    manager->_buildingModel = building;
    manager->_progression = progression;
    return manager;
  }
  // The manager may have no house, so null is turned into a name that can be compared.
  std::string Shown(const B::BuildsManager& manager) const {
    const B::House* house = manager.CurrentHouse();
    return house ? house->HouseName() : "none";
  }
};

TEST_F(Screen, TheFirstFrameShowsTheHouseOpenForBuilding) {
  // The saved count is set before opening because the processor and the manager start from it.
  building.OpenedBuildsCount().SetValue(2);
  auto* manager = Open({100, 200, 300});
  // The number is already right before a frame has run, while the house itself is checked only
  // after the first one.
  EXPECT_EQ(building.CurrentBuildNumber().Value(), 2);
  Frames(1);
  EXPECT_EQ(Shown(*manager), "House 2");
  // The count starts at 1, so an opened count of 2 picks the second cost, 200.
  EXPECT_EQ(building.RequestedHouseResources().Value(), 200);
  EXPECT_EQ(building.BuildingName().Value(), "House 2");
  EXPECT_EQ(building.MaxEnteredBuild().Value(), 2);
}

TEST_F(Screen, StepsPastEitherEndChangeNothing) {
  // One more than the two houses, which stands for everything being built.
  building.OpenedBuildsCount().SetValue(3);
  auto* manager = Open({100, 200});
  Frames(1);
  const B::House* last = manager->CurrentHouse();
  EXPECT_EQ(Shown(*manager), "House 2");  // all complete: the last one
  building.SelectNextHouse().Invoke();
  // Comparing pointers shows that the house was left alone and not replaced by a new copy with the
  // same name.
  EXPECT_EQ(manager->CurrentHouse(), last);
  building.SelectPreviousHouse().Invoke();
  EXPECT_EQ(Shown(*manager), "House 1");
  const B::House* first = manager->CurrentHouse();
  building.SelectPreviousHouse().Invoke();
  EXPECT_EQ(manager->CurrentHouse(), first);
  EXPECT_EQ(building.CurrentBuildNumber().Value(), 1);
}

TEST_F(Screen, ShowingAHouseRewritesItsRecord) {
  building.OpenedBuildsCount().SetValue(2);
  save->GetOrCreateBuildData(0).InvestedResources = 40;  // an earlier house: complete at today's price
  save->GetOrCreateBuildData(1).InvestedResources = 999;  // above the price: cut to it
  auto* manager = Open({100, 200});
  Frames(1);
  // Showing House 2 cuts 999 to its price of 200. The record of House 1 is corrected only when
  // that house is shown: 40 becomes 100, since houses before the open one count as complete.
  EXPECT_EQ(save->GetOrCreateBuildData(1).InvestedResources, 200);
  building.SelectPreviousHouse().Invoke();
  EXPECT_EQ(Shown(*manager), "House 1");
  EXPECT_EQ(save->GetOrCreateBuildData(0).InvestedResources, 100);
  EXPECT_FLOAT_EQ(building.BuildingProgress().Value(), 1.f);
}

TEST_F(Screen, ACompletedHouseHandsOverToTheNextAfterTheDelay) {
  auto* manager = Open({20, 30});
  auto* menuObject = Engine::SceneObject::Create("menu");
  B::BuildingMenu* menu = nullptr;
  {
    UiTests::Building build;
    menu = menuObject->AddComponent<B::BuildingMenu>();
    menu->_buildingModel = building;
    menu->_builtNotifier = UiTests::Child(menuObject, "built");
    menu->_unlockedNotifier = UiTests::Child(menuObject, "unlocked");
  }
  int built = 0, unlocked = 0;
  building.OnBuilt().Invoked().Add([&] { ++built; });
  building.OnNewLocationUnlocked().Invoked().Add([&] { ++unlocked; });
  Frames(1);
  EXPECT_FALSE(menu->_builtNotifier->activeSelf());
  // House 1 costs 20, so the balance does not limit the building.
  Balance().SetValue(100);
  building.BuildingState().SetValue(true);
  // Half a second is enough for payment and completion but not for the handover. The opened count
  // is already 2 while House 1 is still displayed with its completion notice.
  Frames(30);  // two steps of 10, 0.1 s apart
  EXPECT_EQ(built, 1);
  EXPECT_EQ(building.OpenedBuildsCount().Value(), 2);
  EXPECT_TRUE(building.IsCompleteAnimation().Value());
  EXPECT_TRUE(menu->_builtNotifier->activeSelf());
  EXPECT_FALSE(menu->_unlockedNotifier->activeSelf());
  EXPECT_EQ(Shown(*manager), "House 1");
  // Another second lets the delay run out. Only now does the display change and the unlock event
  // fire.
  Frames(60);
  EXPECT_FALSE(building.IsCompleteAnimation().Value());
  EXPECT_EQ(Shown(*manager), "House 2");
  EXPECT_EQ(unlocked, 1);
  EXPECT_TRUE(menu->_unlockedNotifier->activeSelf());
  // The record of the finished house keeps its full price after the switch.
  EXPECT_EQ(save->GetOrCreateBuildData(0).InvestedResources, 20);
}

TEST_F(Screen, TheLastHouseCompletesWithoutSelectingAnother) {
  building.OpenedBuildsCount().SetValue(2);
  auto* manager = Open({20, 20});
  Frames(1);
  const B::House* last = manager->CurrentHouse();
  int built = 0;
  building.OnBuilt().Invoked().Add([&] { ++built; });
  Balance().SetValue(100);
  building.BuildingState().SetValue(true);
  // 2.5 seconds, longer than the 1.5 in which the handover to a next house was over in the test
  // above.
  Frames(150);
  EXPECT_EQ(built, 1);
  // The count goes one past the two houses to mark completion, while the current build number
  // stays at 2.
  EXPECT_EQ(building.OpenedBuildsCount().Value(), 3);
  EXPECT_EQ(manager->CurrentHouse(), last);
  EXPECT_EQ(building.CurrentBuildNumber().Value(), 2);
  // Exactly one house has been paid for: 100 - 20.
  EXPECT_EQ(Balance().Value(), 80);
}

TEST_F(Screen, AHousePaidBeforeTheScreenClosedCompletesOnTheFirstFrame) {
  // The full price is already in the save, so completion needs neither a balance nor the building
  // state.
  save->GetOrCreateBuildData(0).InvestedResources = 50;
  int built = 0;
  // Subscribed before the screen opens, so the event of the first frame is not missed.
  building.OnBuilt().Invoked().Add([&] { ++built; });
  Open({50, 60});
  Frames(1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(building.OpenedBuildsCount().Value(), 2);
}

TEST_F(Screen, AnEmptyProgressionShowsNothingAndSaysWhy) {
  Engine::LogCapture log;
  Processor({});
  auto* manager = Manager();
  Frames(2);
  EXPECT_EQ(manager->CurrentHouse(), nullptr);
  // At least one error is required; the exact number is left open.
  EXPECT_GE(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(Screen, TheEntryWaitsForThePriceUntilAnythingIsInvestedOrTheFlagBlocksIt) {
  auto* flags = UiTests::Model("entry", {UiTests::Member<MVVM::Members::BoolProperty>("enabled")});
  struct Case {
    const char* what;
    std::int32_t opened;
    std::int32_t invested;
    std::int32_t balance;
    bool blocked;
    bool entry;
  };
  // The overridden entry price is 500, not the house's 100, so 499 is too little and 500 is
  // enough. One invested unit or a second opened house opens the entry with an empty balance. The
  // flag overrules all of this, even with 1000 in hand.
  const Case cases[] = {
      {"fresh and poor", 1, 0, 499, false, false},  {"fresh and rich", 1, 0, 500, false, true},
      {"something invested", 1, 1, 0, false, true}, {"a second house", 2, 0, 0, false, true},
      {"blocked", 2, 5, 1000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    building.OpenedBuildsCount().SetValue(c.opened);
    save->Deserialize({});
    if (c.invested > 0) save->GetOrCreateBuildData(0).InvestedResources = c.invested;
    Balance().SetValue(c.balance);
    B::House* house = HouseTemplate(100, {1.f});
    // With a single house an opened count of 2 is the highest valid one, so the processor leaves
    // it as it is.
    progression = Engine::Asset::CreateInstance<B::BuildingProgression>();
    progression->_houses.emplace_back(house);
    auto* object = Engine::SceneObject::Create("processor");
    // Built by hand on an inactive object instead of through Processor, so that the entry fields
    // and the blocker are all in place when the processor wakes.
    object->SetActive(false);
    auto* processor = object->AddComponent<B::BuildingProgressionProcessor>();
    processor->_save = save;
    processor->_buildingModel = building;
    processor->_buildingProgression = progression;
    processor->_currency = currency;
    processor->_entryEnabled = UiTests::Bound<MVVM::Property<bool>>(*flags, "enabled");
    processor->_blockEntryMenuFlagKey = {true, std::string("BuildingBlocked")};
    processor->_overrideEntryPrice = {true, 500};
    auto* blocker = UiTests::Child(object, "blocker");
    // The flag object exists in every row; whether it is active decides if the entry is blocked.
    blocker->SetActive(c.blocked);
    blocker->AddComponent<Game::Scripts::Runtime::UI::MenuModeFlag>()->_flagID = "BuildingBlocked";
    object->SetActive(true);
    EXPECT_EQ(processor->_entryEnabled.Value(), c.entry);
    // The old processor must go before the next row, because it watches the same balance and
    // writes to the same entry flag.
    Engine::Destroy(object);
    Frames(1);
  }
}

TEST_F(Screen, TheEntryFollowsTheBalanceAndTheOverriddenPrice) {
  auto* flags = UiTests::Model("entry", {UiTests::Member<MVVM::Members::BoolProperty>("enabled")});
  auto* processor = Processor({HouseTemplate(100, {1.f})});
  processor->_entryEnabled = UiTests::Bound<MVVM::Property<bool>>(*flags, "enabled");
  processor->_overrideEntryPrice = {true, 30};
  // The processor was already awake when its entry fields were set. Switching the object off and
  // on makes it take them up.
  processor->gameObject()->SetActive(false);
  processor->gameObject()->SetActive(true);
  EXPECT_EQ(building.EntryPrice().Value(), 30);
  EXPECT_FALSE(processor->_entryEnabled.Value());
  // The limit is inclusive and works both ways: 30 opens the entry and 29 closes it again.
  Balance().SetValue(30);
  EXPECT_TRUE(processor->_entryEnabled.Value());
  Balance().SetValue(29);
  EXPECT_FALSE(processor->_entryEnabled.Value());
}

TEST_F(Screen, ASavedOpenedCountOutsideTheProgressionIsBroughtBackIntoIt) {
  // For two houses the valid counts run from 1 to 3, where 3 means all built. So -3 and 0 become
  // 1, 99 becomes 3, and 2 stays.
  for (const auto& [saved, used] : {std::pair{-3, 1}, std::pair{0, 1}, std::pair{99, 3}, std::pair{2, 2}}) {
    building.OpenedBuildsCount().SetValue(saved);
    Engine::LogCapture log;
    auto* processor = Processor({HouseTemplate(10, {1.f}), HouseTemplate(10, {1.f})});
    EXPECT_EQ(building.OpenedBuildsCount().Value(), used) << saved;
    // A correction is logged as exactly one error, while a valid count leaves the log without any.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), saved == used ? 0u : 1u) << saved;
    // Removed so that a processor from an earlier round does not react to the next count.
    Engine::Destroy(processor->gameObject());
  }
}

}  // namespace
}  // namespace BuildingsTest
