// The authored post-level pop-ups under one queue: the weekly bonus, then
// the rolling offer on its scheduled level, each answered as a player would.
#include <gtest/gtest.h>

#include "binding/models/data_model.hpp"
#include "engine/content.hpp"
#include "engine/input.hpp"
#include "engine/local_date_time.hpp"
#include "engine/ui/button.hpp"
#include "integrations/game/rollingoffer/rolling_offer.hpp"
#include "integrations/game/weeklybonus/weekly_bonus.hpp"
#include "meta/models/player_persistent_data_interface.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using namespace Game::Scripts::Runtime;

// Builds both pop-ups under an inactive root with a fixed clock, the level number and the authored
// model states already in place. A test starts the queue by activating the root, so anything the
// pop-ups read on waking must be set before that.
class AfterLevelQueue : public MetaTests::TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    // A zero offset makes local time equal UTC, so the day that the bonus and the offer see does
    // not depend on the machine's time zone.
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
    const auto now = Engine::LocalDateTime::FromCivil(2026, 12, 30, 12, 0)->ToTimePoint();
    // The lambda copies the instant because SetUp's local is gone when the tests run. Time stands
    // still at noon, so no number of frames can move the queue into another day.
    Engine::LocalClock::SetSource([now] { return now; });
    progress = MVVM::SceneManagerModelInterface(Engine::Content::Load<MVVM::DataModel>("models/progress"));
    player = MVVM::PlayerPersistentDataInterface(Engine::Content::Load<MVVM::DataModel>("models/player"));
    offer = MVVM::RollingOfferModelInterface(Engine::Content::Load<MVVM::DataModel>("models/rolling_offer"));
    // The save gives every model its authored state on a first start.
    for (const char* path : {"models/after_level", "models/rolling_offer", "models/player"})
      Engine::Content::Load<MVVM::DataModel>(path)->SetDefaultState();
    progress.CurrentLevelNumber().SetValue(6);

    root = Engine::SceneObject::Create("AfterLevel");
    // Keeps the components from waking while the prefabs and the sequencer are still being put
    // together.
    root->SetActive(false);
    for (const char* path : {"prefabs/menus/weekly_bonus", "prefabs/menus/rolling_offer"}) {
      auto* prefab = Engine::Content::Load<Engine::Prefab>(path);
      // A fatal failure in SetUp makes the framework skip the test body, so the tests can use the
      // pointers found here without checking them again.
      ASSERT_NE(prefab, nullptr) << path;
      Engine::Instantiate(prefab, root->transform());
    }
    sequencer = root->AddComponent<UI::SubMenuSequencer>();
    // The flag includes inactive objects in the search, which is needed while the root is still
    // off.
    weekly = root->GetComponentInChildren<WeeklyBonus::WeeklyBonusMenu>(true);
    rolling = root->GetComponentInChildren<RollingOffer::RollingOfferSequencePoint>(true);
    ASSERT_NE(weekly, nullptr);
    ASSERT_NE(rolling, nullptr);
  }
  // The first active button named so under the point's menu.
  static Engine::UI::Button* ButtonOf(UI::MenuSequencePoint* point, const std::string& name) {
    // Both menus hold a button named ClaimButton, so the search stays under the given point's
    // menu. Inactive buttons are passed over, so the menu should be open, otherwise the result is
    // null.
    for (Engine::UI::Button* b : point->Menu()->GetComponentsInChildren<Engine::UI::Button>())
      if (b->gameObject()->name() == name) return b;
    return nullptr;
  }

  MVVM::SceneManagerModelInterface progress;
  MVVM::PlayerPersistentDataInterface player;
  MVVM::RollingOfferModelInterface offer;
  Engine::SceneObject* root = nullptr;
  UI::SubMenuSequencer* sequencer = nullptr;
  WeeklyBonus::WeeklyBonusMenu* weekly = nullptr;
  RollingOffer::RollingOfferSequencePoint* rolling = nullptr;
};

// Plays one full round: claim the bonus, claim the first offer reward, decline the second, then
// restart the queue on the same day and level.
TEST_F(AfterLevelQueue, TheWeeklyBonusThenTheRollingOfferOpenAndEachClaimGoesOn) {
  // Sums are compared with this balance, so the authored starting money may change without
  // touching the test.
  const int start = player.AllMoney().Value();
  root->SetActive(true);
  MetaTests::Frames(2);
  ASSERT_EQ(sequencer->Points().size(), 2u);
  ASSERT_TRUE(weekly->Menu()->_opened()) << "a first claim is due";
  EXPECT_FALSE(rolling->Menu()->_opened());

  Engine::UI::Button* claim = ButtonOf(weekly, "ClaimButton");
  ASSERT_NE(claim, nullptr);
  claim->Click();
  EXPECT_EQ(player.AllMoney().Value(), start + 100);
  // The click pays at once, but the change from one menu to the next is given frames to finish
  // before it is checked.
  MetaTests::Frames(30);
  EXPECT_FALSE(weekly->Menu()->_opened());
  ASSERT_TRUE(rolling->Menu()->_opened()) << "level 6: the offer's first scheduled level";
  EXPECT_TRUE(offer.IsMenuOpened().Value());
  EXPECT_EQ(offer.ClaimNumber().Value(), 1);

  Engine::UI::Button* first = ButtonOf(rolling, "ClaimButton");
  ASSERT_NE(first, nullptr);
  first->Click();
  // The second tap must pay nothing. The bonus gave 100 and this reward 150, making 250; a double
  // claim would make 400.
  first->Click();
  EXPECT_EQ(player.AllMoney().Value(), start + 250) << "one claim for two taps";
  MetaTests::Frames(60);
  EXPECT_EQ(offer.ClaimNumber().Value(), 2);
  // The reward due now is for an ad: the player declines with the close button.
  Engine::UI::Button* close = ButtonOf(rolling, "CloseButton");
  ASSERT_NE(close, nullptr);
  close->Click();
  EXPECT_FALSE(rolling->Menu()->_opened());
  EXPECT_FALSE(offer.IsMenuOpened().Value());

  // The same level again: both are done for today and for this level.
  sequencer->StartSequence();
  EXPECT_FALSE(weekly->Menu()->_opened());
  EXPECT_FALSE(rolling->Menu()->_opened());
}

// Escape must leave the same state as the close button: the menu closed and the model's opened
// flag cleared.
TEST_F(AfterLevelQueue, TheBackKeyDeclinesTheOffer) {
  root->SetActive(true);
  MetaTests::Frames(2);
  ButtonOf(weekly, "ClaimButton")->Click();
  MetaTests::Frames(30);
  ASSERT_TRUE(rolling->Menu()->_opened());
  Engine::Input::SetKey(Engine::KeyCode::Escape, true);
  MetaTests::Frames(1);
  // Key state is shared by the whole process, so the key is let go after its one frame and does
  // not stay pressed for later code.
  Engine::Input::SetKey(Engine::KeyCode::Escape, false);
  EXPECT_FALSE(rolling->Menu()->_opened());
  EXPECT_FALSE(offer.IsMenuOpened().Value());
}

}  // namespace
