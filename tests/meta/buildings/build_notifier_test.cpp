// The building badge: lit by a full piggy bank, or when the next building
// step is affordable.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "meta/buildings/building_menu.hpp"
#include "meta/ui/no_thanks_button.hpp"
#include "tests/meta/buildings/buildings_test_support.hpp"

namespace BuildingsTest {
namespace {

class Badge : public BuildingFixture {
 protected:
  // A badge over the fill, woken once its fields are set; its canvas
  // group's alpha shows whether it is lit.
  Engine::UI::CanvasGroup* Make(float fill) {
    auto* badge = Engine::SceneObject::Create("badge");
    badge->SetActive(false);
    auto* group = badge->AddComponent<Engine::UI::CanvasGroup>();
    badge->AddComponent<Game::Scripts::Runtime::UI::CanvasGroupSwitch>();
    notifier = badge->AddComponent<B::BuildNotifier>();
    // The fill lives in the fixture's bank model, which all badges of a test share, so Make writes
    // its value every time.
    notifier->_piggyBankFill = UiTests::Bound<MVVM::Property<float>>(*bankModel, "fill");
    notifier->_piggyBankFill.SetValue(fill);
    notifier->_currency = Balance();
    notifier->_buildingModel = building;
    notifier->_save = save;
    badge->SetActive(true);
    return group;
  }
  MVVM::DataModel* bankModel = UiTests::Model("bank", {UiTests::Member<MVVM::Members::FloatProperty>("fill")});
  B::BuildNotifier* notifier = nullptr;
};

TEST_F(Badge, LightsForAFullBankOrAnAffordableStep) {
  struct Case {
    const char* what;
    float fill;
    std::int32_t opened;
    std::int32_t invested;
    std::int32_t balance;
    bool lit;
  };
  // The price is 1000. With 900 invested the remaining 100 is enough; with nothing invested the
  // limit is a third, about 333, so 340 lights the badge and 320 does not. An opened count of 3
  // with two houses means all are built, so only the bank counts. A fill of 0.9999995 is accepted
  // as full.
  const Case cases[] = {
      {"the rest is affordable", 0.f, 1, 900, 100, true},
      {"a third of the price", 0.f, 1, 0, 340, true},
      {"less than a third", 0.f, 1, 0, 320, false},
      {"a bank all but full", 0.9999995f, 1, 0, 0, true},
      {"every house built", 0.5f, 3, 0, 1000000, false},
      {"every house built, the bank full", 1.f, 3, 0, 0, true},
      {"no house open", 0.f, 0, 0, 1000000, false},
  };
  // Made before the rows set their counts, because a processor corrects the opened count when it
  // wakes and would turn the 0 of the last row into 1.
  Processor({HouseTemplate(1000, {1.f}), HouseTemplate(1000, {1.f})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    building.OpenedBuildsCount().SetValue(c.opened);
    // Clears the investments left by the previous row.
    save->Deserialize({});
    // The opened count starts at 1 and the save records at 0, so the house being built has index
    // opened - 1.
    if (c.opened >= 1) save->GetOrCreateBuildData(c.opened - 1).InvestedResources = c.invested;
    Balance().SetValue(c.balance);
    Engine::UI::CanvasGroup* group = Make(c.fill);
    EXPECT_EQ(group->alpha == 1.f, c.lit);
    // Removes this badge before the next row changes the balance and the count that it watches.
    Engine::Destroy(group->gameObject());
  }
}

TEST_F(Badge, FollowsTheBalanceAndTheFill) {
  Processor({HouseTemplate(1000, {1.f})});
  Engine::UI::CanvasGroup* group = Make(0.f);
  EXPECT_EQ(group->alpha, 0.f);
  // 400 is above a third of the 1000 price, so the change of balance alone lights the badge.
  Balance().SetValue(400);
  EXPECT_EQ(group->alpha, 1.f);
  // The bank is filled before the balance drops to 0, so the badge has to stay lit by the bank
  // alone.
  notifier->_piggyBankFill.SetValue(1.f);
  Balance().SetValue(0);
  EXPECT_EQ(group->alpha, 1.f);
}

}  // namespace
}  // namespace BuildingsTest
