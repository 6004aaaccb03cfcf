// The bonus carousel's screen over the bundled model on a fake clock: a
// claim at 10:00 counts down from 24 hours, a rewarded claim takes the next
// reward early, claiming the last slot clears the carousel, and a claim
// number outside the slots is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/clock.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "integrations/game/rewards/bonus_carousel_panel.hpp"
#include "meta/rewards/claimable_currency_reward.hpp"
#include "tests/integrations/game/ads_support.hpp"

using namespace AdsTest;

namespace {

namespace Rewards = Game::Scripts::Runtime::Rewards;
namespace MVVM = Tarnwick::MVVM::Runtime;
namespace chrono = std::chrono;

// Creates an object under parent. The panel finds its slots through such a parent, so the nesting
// matters and not only the names.
Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name) {
  auto* child = Engine::SceneObject::Create(name);
  child->transform()->SetParent(parent->transform());
  return child;
}

class CarouselScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the variable the content folder is looked for under the working directory.
    const char* source = std::getenv("TW_SOURCE_DIR");
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
    model = Engine::Content::Load<MVVM::DataModel>("models/bonus_carousel");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null model.
    ASSERT_NE(model, nullptr);
    // Puts the loaded model back to its defaults, so a test does not depend on claims made by one
    // before it.
    model->SetDefaultState();
    carousel.SetModel(model);
    // A zero offset makes local time equal to UTC, so 10:00 is the same hour whatever time zone
    // the machine uses.
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
    // The source reads now on each call, so a test moves the clock simply by changing that member.
    Engine::LocalClock::SetSource([this] { return now; });
    // 20000 whole days plus 10 hours counted from the clock's zero point, which is midnight, so
    // the time of day is 10:00.
    now = Engine::LocalClock::TimePoint{} + chrono::hours(24 * 20000 + 10);  // some day, 10:00
    level->SetValue(5);
    coins = Engine::Asset::CreateInstance<Game::Scripts::Runtime::Economy::CurrencyDefinition>();
    coins->_currency.SetReference(money);

    auto* services = Engine::SceneObject::Create("Services");
    // The services stay inactive until the end of SetUp, so the resolver does not start before its
    // model, start level and counter are set.
    services->SetActive(false);
    services->AddComponent<Game::Scripts::Runtime::UI::SceneServiceRegistry>();
    resolver = Child(services, "Resolver")->AddComponent<Rewards::BonusCarouselResolver>();
    resolver->_bonusCarouselModel.SetModel(model);
    // The counter holds 5, past this start level of 3, so the level does not keep the carousel
    // away.
    resolver->_startFromLevel = MVVM::ValueProvider<int>(3);
    resolver->_levelCounter.SetReference(level);

    auto* screen = Engine::SceneObject::Create("Screen");
    menu = screen->AddComponent<Tarnwick::Components::Runtime::Menu>();
    group = screen->AddComponent<Engine::UI::CanvasGroup>();
    auto* slots = Child(screen, "Slots");
    for (int i = 0; i < 3; ++i) {
      auto* slotObject = Child(slots, "Slot" + std::to_string(i));
      slotObject->AddComponent<Rewards::ClaimableRewardSlot>();
      auto* reward = slotObject->AddComponent<Rewards::ClaimableCurrencyReward>();
      reward->_rewardContainer.currency = coins;
      // The slots pay 100, 200 and 300. The amounts differ, so the money total tells which slots
      // were claimed.
      reward->_rewardContainer.rewardAmount = 100 * (i + 1);
    }
    claim = Child(screen, "Claim")->AddComponent<Engine::UI::Button>();
    rewardedGroup = Child(screen, "Rewarded");
    auto* rewardedObject = Child(rewardedGroup, "NextDay");
    rewardedButton = rewardedObject->AddComponent<Engine::UI::Button>();
    rewarded = rewardedObject->AddComponent<RewardAdButton>();
    // Free clicks take the place of watched ads, so the rewarded button works here without a hub
    // or mediation.
    rewarded->_useFreeClicks = true;
    rewarded->_maxFreeClicksCount = 5;
    rewarded->_freeClicksProp.SetReference(freeClicks);
    auto* labelObject = Child(screen, "Label");
    text = labelObject->AddComponent<Engine::UI::Text>();
    label = labelObject->AddComponent<Rewards::DateTimeLabel>();
    label->_label = text;
    label->_format = "{hours} hours, {minutes} minutes, {seconds} seconds";
    // The screen is hidden before the panel is added, so the panel first becomes active through
    // the menu, with all its references set.
    screen->SetActive(false);

    panel = screen->AddComponent<Rewards::BonusCarouselPanel>();
    panel->_bonusCarouselModel.SetModel(model);
    panel->_linkedMenu = menu;
    panel->_menuCanvasGroup = group;
    panel->_claimButton = claim;
    panel->_rewardedButtonsGroup = rewardedGroup;
    // In seconds: one rewarded claim takes an hour off the wait.
    panel->_nextDayTime = 3600;
    panel->_nextDayRewardButton = rewarded;
    panel->_parentRewards = slots;
    panel->_timeLabel = label;

    services->SetActive(true);
    // Opened only after the services are active, so the resolver is running by the time the panel
    // first shows.
    menu->Open();
    Frames(1);
  }
  // Moves the local clock and then runs one frame so that the label can redraw. The frame itself
  // adds nothing to now. The seconds are cast to the clock's own tick, which drops any finer
  // remainder.
  void Advance(float seconds) {
    now += chrono::duration_cast<Engine::LocalClock::TimePoint::duration>(chrono::duration<double>(seconds));
    Frames(1);
  }
  // Counts from 0, whereas the claim number counts from 1: claim 1 belongs to Slot(0). The index
  // is not checked.
  Rewards::ClaimableRewardSlot* Slot(int i) const { return panel->Slots()[static_cast<std::size_t>(i)].Get(); }

  MVVM::DataModel* model = nullptr;
  MVVM::BonusCarouselInterface carousel;
  std::shared_ptr<Members::IntProperty> level = std::make_shared<Members::IntProperty>();
  std::shared_ptr<Members::IntProperty> money = std::make_shared<Members::IntProperty>();
  std::shared_ptr<Members::IntProperty> freeClicks = std::make_shared<Members::IntProperty>();
  Game::Scripts::Runtime::Economy::CurrencyDefinition* coins = nullptr;
  Rewards::BonusCarouselResolver* resolver = nullptr;
  Tarnwick::Components::Runtime::Menu* menu = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  Engine::UI::Button* claim = nullptr;
  Engine::SceneObject* rewardedGroup = nullptr;
  Engine::UI::Button* rewardedButton = nullptr;
  RewardAdButton* rewarded = nullptr;
  Engine::UI::Text* text = nullptr;
  Rewards::DateTimeLabel* label = nullptr;
  Rewards::BonusCarouselPanel* panel = nullptr;
  Engine::LocalClock::TimePoint now;
};

TEST_F(CarouselScreen, AClaimAtTenCountsDownFromADay) {
  using Status = Rewards::ClaimableRewardSlot::Status;
  // Checked first and fatally, because the Slot calls that follow index into this list.
  ASSERT_EQ(panel->Slots().size(), 3u);
  EXPECT_EQ(Slot(0)->LastStatus(), Status::Selected) << "the first run offers the first slot";
  EXPECT_TRUE(claim->gameObject()->activeSelf());
  EXPECT_FALSE(rewardedGroup->activeSelf());
  EXPECT_FALSE(label->gameObject()->activeSelf());

  ASSERT_TRUE(claim->Click());
  // The money arrives with the click itself, while the panel is locked through its canvas group
  // until the pause is over, so a second press cannot claim during it.
  EXPECT_EQ(money->Value(), 100);
  EXPECT_FALSE(group->interactable);
  Frames(1);
  EXPECT_EQ(text->text(), "24 hours, 0 minutes, 0 seconds");
  EXPECT_TRUE(label->gameObject()->activeSelf());
  Frames(4);  // the slot reported, then the panel's one-second pause
  EXPECT_TRUE(group->interactable);
  EXPECT_EQ(Slot(0)->LastStatus(), Status::Claimed);
  EXPECT_EQ(Slot(1)->LastStatus(), Status::Selected) << "the next one, while it waits";
  EXPECT_EQ(Slot(2)->LastStatus(), Status::NotSelected);
  EXPECT_FALSE(claim->gameObject()->activeSelf());
  EXPECT_TRUE(rewardedGroup->activeSelf());
  // 24 hours less the 3600 seconds just added leaves 23.
  Advance(3600.f);
  EXPECT_EQ(text->text(), "23 hours, 0 minutes, 0 seconds") << "the local clock, not the frames";
}

TEST_F(CarouselScreen, ARewardedClaimTakesTheNextRewardAndTimeOffTheWait) {
  claim->Click();
  // Lets the pause after the first claim pass, so the panel accepts the rewarded press.
  Frames(6);
  ASSERT_TRUE(rewardedButton->Click());  // a free click stands for the watched ad
  EXPECT_EQ(money->Value(), 100 + 200);
  // The number starts at 1 and each claim adds one: the normal claim makes it 2, the rewarded one
  // 3.
  EXPECT_EQ(carousel.ClaimNumber().Value(), 3);
  EXPECT_EQ(resolver->BonusSpan(), chrono::seconds(3600));
  Rewards::TimeSpan left;
  // The clock has not moved since the claim, so the whole hour missing from the 24 comes from the
  // rewarded claim's bonus span.
  ASSERT_TRUE(resolver->TryGetNextRewardSpan(left));
  EXPECT_EQ(left, chrono::hours(23));
}

TEST_F(CarouselScreen, ClaimingTheLastSlotClearsAndHidesTheCarousel) {
  // Jumps straight to the third and last slot without the two claims before it. UpdateAvailable
  // then makes the resolver work out its state from the changed number.
  carousel.ClaimNumber().SetValue(3);
  resolver->UpdateAvailable();
  claim->Click();
  // The claim raises the number to 4, one past the three slots, and that is what marks the
  // carousel as cleared and takes the screen down.
  Frames(6);
  EXPECT_TRUE(carousel.ClearedRewards().Value());
  EXPECT_FALSE(carousel.BonusCarouselAvailable().Value());
  EXPECT_FALSE(menu->gameObject()->activeSelf()) << "the screen closes when the carousel goes";

  Engine::LogCapture log;
  panel->ClaimReward(false);  // a rewarded callback that arrives late
  EXPECT_TRUE(log.Contains("names no slot", Engine::LogLevel::Error));
  // The refused claim must not count either: the number stays at 4 instead of running further past
  // the slots.
  EXPECT_EQ(carousel.ClaimNumber().Value(), 4);
}

}  // namespace
