// The weapon trial's rule and its carousel items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/models/members.hpp"
#include "engine/player.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/weapontrial/try_weapon_processor.hpp"
#include "tests/binding/models/model_helpers.hpp"
#include "tests/meta/items/items_test_support.hpp"
#include "tests/meta/weapontrial/trial_weapons.hpp"

namespace TryWeaponProcessorTest {

using namespace Game::Scripts::Runtime::WeaponTrial;
using namespace Game::Scripts::Runtime::Items;
using namespace ItemsTest;
namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = MVVM::Members;

// The processor over one tag of weapons.
struct Trial : TrialTest::TrialWeapons {
  TryWeaponProcessor* processor = nullptr;

  Trial(int count, int opened, const std::string& params = "2;1;1") : TrialWeapons(count, opened, params) {
    auto* host = Engine::SceneObject::Create("trial");
    // The host stays inactive while the fields are assigned, so the component first becomes active
    // with its save, selector and text in place.
    host->SetActive(false);
    processor = host->AddComponent<TryWeaponProcessor>();
    processor->_itemsSave = items;
    processor->_itemsTagSelector = selector;
    processor->_rawParams = raw;
    host->SetActive(true);
  }
  // Keeps the order of GetItems, so a comparison checks the order as well as the choice.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (Item* item : processor->GetItems()) names.push_back(item->name());
    return names;
  }
};

TEST(TryWeaponProcessor, ShowsTheFirstClosedWeaponsInRegistryOrderUpToTheMost) {
  // Twelve weapons with two opened leave ten closed, of which six are shown. Four with one opened
  // leave three, and the list is then simply shorter.
  Trial many(12, 2);
  EXPECT_EQ(many.Names(), (std::vector<std::string>{"gun-2", "gun-3", "gun-4", "gun-5", "gun-6", "gun-7"}));
  Trial three(4, 1);
  EXPECT_EQ(three.Names(), (std::vector<std::string>{"gun-1", "gun-2", "gun-3"}));
}

TEST(TryWeaponProcessor, OpensOnTheRuleLevelsWithEnoughClosedWeapons) {
  struct Case {
    int count;
    int opened;
    const char* params;
    int level;
    bool opens;
  };
  // The first number is the start level and the second the step to the next opening: "2;3;1" opens
  // at 2 + 3 = 5 but not at 4. Three weapons with one opened leave two closed, too few even on the
  // right level. A negative start or an unreadable text never opens here.
  const Case cases[] = {
      {3, 0, "2;1;1", 2, true},   {3, 0, "2;1;1", 1, false},  {3, 1, "2;1;1", 2, false},
      {5, 0, "2;3;1", 5, true},   {5, 0, "2;3;1", 4, false},  {5, 0, "-1;1;1", 9, false},
      {5, 0, "oops", 2, false},   {5, 0, "", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " weapons, " << c.opened << " opened, \"" << c.params << "\" at level "
                                    << c.level);
    // Each case builds a new trial, so static state from the case before must be gone first.
    Engine::Statics::ResetAll();
    Trial trial(c.count, c.opened, c.params);
    EXPECT_EQ(trial.processor->ShouldOpen(c.level), c.opens);
  }
}

TEST(TryWeaponProcessor, ABadTextKeepsTheLastGoodRuleAndEveryReadIsAnnounced) {
  Trial trial(3, 0, "2;1;1");
  int updates = 0;
  // Added after the trial is built, so the first read of "2;1;1" is not counted and the two texts
  // below give exactly 2.
  trial.processor->onUpdatedParams().Add([&] { ++updates; });
  trial.raw.SetValue("4;0;2");
  trial.raw.SetValue("4;zero;2");
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(trial.processor->Params().StartLevel, 4);
  EXPECT_EQ(trial.processor->Params().FreeTries, 2);
  // A step of 0 means no repeat: the trial opens at level 4 and not at 5.
  EXPECT_TRUE(trial.processor->ShouldOpen(4));
  EXPECT_FALSE(trial.processor->ShouldOpen(5));
  EXPECT_NO_THROW(trial.processor->TempEquip(nullptr));
}

}  // namespace TryWeaponProcessorTest
