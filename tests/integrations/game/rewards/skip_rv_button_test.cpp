// A rewarded button with the ad-skip panel in the scene: a ticket gets the
// reward without the ad, the ad is still one choice away, and without
// tickets the ad shows directly.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/menus/skip_rv_panel.hpp"
#include "tests/integrations/game/ads_support.hpp"

using namespace AdsTest;

namespace {

using Game::Scripts::Runtime::Menus::SkipRVPanel;

class SkipRVButton : public ::testing::Test {
 protected:
  void SetUp() override {
    SdkReady();
    LevelLoaded();
    auto* panelObject = Engine::SceneObject::Create("SkipPanel");
    panelObject->AddComponent<Tarnwick::Components::Runtime::Menu>();
    panel = panelObject->AddComponent<SkipRVPanel>();
    panel->_rvSkips.SetReference(tickets);
    // The panel starts hidden, so PanelOpen turns true only when a press opens it.
    panelObject->SetActive(false);

    auto* object = Engine::SceneObject::Create("Button");
    object->SetActive(false);
    button = object->AddComponent<Engine::UI::Button>();
    reward = object->AddComponent<RewardAdButton>();
    reward->SetRewardAdCallback("chest", [this] { ++granted; });
    object->SetActive(true);
    // Tracking of the placement starts a frame after activation, and the button can be pressed
    // only once an ad is ready.
    Frames(1);
  }
  bool PanelOpen() const { return panel->gameObject()->activeSelf(); }

  Sdk sdk;
  Hub hub;
  std::shared_ptr<Members::IntProperty> tickets = std::make_shared<Members::IntProperty>();
  SkipRVPanel* panel = nullptr;
  Engine::UI::Button* button = nullptr;
  RewardAdButton* reward = nullptr;
  int granted = 0;
};

TEST_F(SkipRVButton, ATicketGrantsTheRewardAndTheNextPressShowsTheAd) {
  tickets->SetValue(1);
  // With a ticket in hand the press opens the panel and holds the ad back until the player has
  // chosen.
  ASSERT_TRUE(button->Click());
  EXPECT_TRUE(PanelOpen());
  EXPECT_EQ(sdk.mediation->LastShownPlacement(AdType::RewardedVideo), "");
  // Skipping spends the ticket, 1 to 0, runs the callback that the button was given and closes the
  // panel, all within this call.
  panel->TrySkipRV();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(tickets->Value(), 0);
  EXPECT_FALSE(PanelOpen());

  ASSERT_TRUE(button->Click());
  EXPECT_FALSE(PanelOpen()) << "no ticket: no panel";
  EXPECT_EQ(sdk.mediation->LastShownPlacement(AdType::RewardedVideo), "chest");
}

TEST_F(SkipRVButton, WatchingFromThePanelShowsTheAdAndKeepsTheTicket) {
  tickets->SetValue(2);
  ASSERT_TRUE(button->Click());
  // The panel passes the press on to the ad under the button's own placement. The ticket count
  // stays at 2, and nothing is granted yet because the test never lets the ad report a reward.
  panel->WatchAd();
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(sdk.mediation->LastShownPlacement(AdType::RewardedVideo), "chest");
  EXPECT_EQ(tickets->Value(), 2);
  EXPECT_EQ(granted, 0);
}

}  // namespace
