// The weekly bonus over a fixed local clock: which day is due, the claims
// and their multipliers, the calendar-day rule and the queue point's gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/components/menu.hpp"
#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "engine/content.hpp"
#include "engine/local_date_time.hpp"
#include "engine/player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "integrations/game/weeklybonus/weekly_bonus.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/rewards/claimable_currency_reward.hpp"
#include "platform/localization/localize.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = Tarnwick::MVVM::Runtime::Members;
using namespace Game::Scripts::Runtime::WeeklyBonus;
using namespace Game::Scripts::Runtime::Rewards;
using Engine::LocalDateTime;
using Status = ClaimableRewardSlot::Status;

// Time moves in steps of 0.1 s, so three steps reach the 0.3 s after which a claim closes.
void Steps(int count) { MetaTests::Frames(count, 0.1f); }

class WeeklyBonus : public MetaTests::TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    // A zero offset makes local time equal to UTC, so the calendar-day checks do not depend on the
    // machine's time zone.
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
    SetNow(2026, 12, 30, 12, 0);

    model = Engine::Asset::CreateInstance<MVVM::DataModel>();
    money = MetaTests::AddMember<Members::IntProperty>(*model, "money");
    claimDate = MetaTests::AddMember<Members::StringProperty>(*model, "claim-date");
    claimedCount = MetaTests::AddMember<Members::IntProperty>(*model, "claimed-count");
    subtract = MetaTests::AddMember<MVVM::VoidEvent>(*model, "subtract");
    coins = Engine::Asset::CreateInstance<Game::Scripts::Runtime::Economy::CurrencyDefinition>();
    // The currency writes straight into the money property, so a paid reward can be read there.
    coins->_currency = MetaTests::Bound<MVVM::Property<int>>(money);

    root = Engine::SceneObject::Create("WeeklyBonus");
    // Kept inactive until the buttons and the seven days exist, so that activation meets the
    // complete setup.
    root->SetActive(false);
    manager = root->AddComponent<WeeklyBonusManager>();
    manager->_claimDate = MetaTests::Bound<MVVM::Property<std::string>>(claimDate);
    manager->_claimedCount = MetaTests::Bound<MVVM::Property<int>>(claimedCount);
    manager->_subtractClaimedDayEvent = MetaTests::Bound<MVVM::Event<>>(subtract);
    manager->_placement = "weekly_bonus";
    multiplyGroup = Child(root, "Multiply");
    regular = Child(multiplyGroup, "Regular")->AddComponent<Engine::UI::Button>();
    Engine::SceneObject* adObject = Child(multiplyGroup, "Double");
    adObject->AddComponent<Engine::UI::Button>();
    adButton = adObject->AddComponent<Game::Scripts::Integrations::RewardAdButton>();
    item = Child(root, "Item")->AddComponent<Engine::UI::Button>();
    manager->_multiplyButtonsGroup = multiplyGroup;
    manager->_regularReceiveButton = regular;
    manager->_itemReceiveButton = item;
    manager->_rewardButton = adButton;
    // The days pay 100, 200 and so on up to 700, so the amount received tells which day was
    // claimed.
    for (int i = 0; i < 7; ++i) AddDay(100 * (i + 1));
    root->SetActive(true);
  }
  // The flag is static and would otherwise carry over from the doubling test into the ones after
  // it.
  void TearDown() override { Game::Scripts::Integrations::RewardAdButton::SkipAdsForDevelopment = false; }

  static Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name) {
    auto* o = Engine::SceneObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
  }
  // Adds one day below the root. Slots and captions are pushed together, so the same index in both
  // lists means the same day, and the order of the calls is the order of the days.
  void AddDay(int amount) {
    Engine::SceneObject* day = Child(root, "Day");
    slots.push_back(day->AddComponent<ClaimableRewardSlot>());
    auto* bridge = day->AddComponent<WeeklyRewardSlotBridge>();
    auto* params = day->AddComponent<Platform::Localization::LocalizationParamsManager>();
    auto* caption = day->AddComponent<BonusLocalizedText>();
    caption->_localizationParamsManager = params;
    caption->_paramName = "day";
    bridge->_dayLocalizedText = caption;
    captions.push_back(params);
    Engine::SceneObject* rewardObject = Child(day, "Coins");
    auto* text = rewardObject->AddComponent<Engine::UI::Text>();
    auto* reward = rewardObject->AddComponent<ClaimableCurrencyReward>();
    reward->_rewardContainer.currency = coins;
    reward->_rewardContainer.rewardAmount = amount;
    reward->_rewardContainer.rewardText = text;
  }
  // Takes a valid civil date, as the result is dereferenced unchecked. The instant is captured by
  // value, so the clock stands still until the next call.
  static void SetNow(int y, int mo, int d, int h, int mi) {
    const auto now = LocalDateTime::FromCivil(y, mo, d, h, mi)->ToTimePoint();
    Engine::LocalClock::SetSource([now] { return now; });
  }
  void Init() { manager->Init(std::make_shared<Game::Scripts::Integrations::AdFeatureParams>()); }
  std::vector<Status> Statuses() const {
    std::vector<Status> out;
    // A slot that was never given a status reads as Claimed, so a calendar that was not drawn
    // fails against a list that expects other states.
    for (const ClaimableRewardSlot* slot : slots) out.push_back(slot->LastStatus().value_or(Status::Claimed));
    return out;
  }
  std::vector<std::string> Days() const {
    std::vector<std::string> out;
    for (const auto* caption : captions) out.push_back(caption->GetParameterValue("day"));
    return out;
  }
  // Builds the expected calendar for a zero-based due day from 0 to 6. DueAt(3) is three claimed
  // days, the fourth selected and three not selected.
  static std::vector<Status> DueAt(int index) {
    std::vector<Status> out(7, Status::NotSelected);
    for (int i = 0; i < index; ++i) out[static_cast<std::size_t>(i)] = Status::Claimed;
    out[static_cast<std::size_t>(index)] = Status::Selected;
    return out;
  }

  MVVM::DataModel* model = nullptr;
  std::shared_ptr<Members::IntProperty> money;
  std::shared_ptr<Members::StringProperty> claimDate;
  std::shared_ptr<Members::IntProperty> claimedCount;
  std::shared_ptr<MVVM::VoidEvent> subtract;
  Game::Scripts::Runtime::Economy::CurrencyDefinition* coins = nullptr;
  Engine::SceneObject* root = nullptr;
  Engine::SceneObject* multiplyGroup = nullptr;
  WeeklyBonusManager* manager = nullptr;
  Engine::UI::Button* regular = nullptr;
  Engine::UI::Button* item = nullptr;
  Game::Scripts::Integrations::RewardAdButton* adButton = nullptr;
  std::vector<ClaimableRewardSlot*> slots;
  std::vector<Platform::Localization::LocalizationParamsManager*> captions;
};

TEST_F(WeeklyBonus, AFirstLaunchOffersDayOneAndAPlainClaimIsStoredAndClosesLater) {
  Init();
  EXPECT_TRUE(manager->IsAvailable());
  manager->UpdateUI();
  EXPECT_EQ(Statuses(), DueAt(0));
  EXPECT_EQ(Days(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_TRUE(multiplyGroup->activeSelf());
  EXPECT_FALSE(item->gameObject()->activeSelf());

  int closed = 0;
  manager->onClaimedReward.Add([&] { ++closed; });
  // The amount is paid within the click and the buttons go away with it, while the closing event
  // comes later.
  regular->Click();
  EXPECT_EQ(money->Value(), 100);
  EXPECT_FALSE(multiplyGroup->activeSelf()) << "no second claim can start";
  // Both routes to a second claim are tried while the first is still finishing. Neither may pay or
  // count again.
  regular->Click();
  manager->ClaimMultiplied();
  Steps(1);
  EXPECT_EQ(money->Value(), 100) << "claimed once";
  EXPECT_EQ(claimedCount->Value(), 1);
  EXPECT_EQ(claimDate->Value(), "12/30/2026 12:00:00");
  // Makes 0.3 s in all since the claim, and the event has not fired yet. Two further steps take
  // the time clearly past the delay.
  Steps(2);
  EXPECT_EQ(closed, 0);
  Steps(2);
  EXPECT_EQ(closed, 1) << "0.3 s after the claim";
  EXPECT_FALSE(manager->IsAvailable()) << "claimed today";
}

TEST_F(WeeklyBonus, TheDoublingAdClaimsTwiceTheAmount) {
  Init();
  manager->UpdateUI();
  // Makes the ad button grant its reward without showing an ad, so the callback leads straight to
  // the doubled claim of 2 x 100.
  Game::Scripts::Integrations::RewardAdButton::SkipAdsForDevelopment = true;
  adButton->ButtonCallback();
  EXPECT_EQ(money->Value(), 200);
  // The button got no placement of its own here, so the name comes from the manager.
  EXPECT_EQ(adButton->Placement(), "weekly_bonus");
}

TEST_F(WeeklyBonus, AClaimIsDueOnTheNextCalendarDayWhateverTheHour) {
  struct Case {
    const char* claimed;
    int day, hour, minute;
    bool available;
    int daysLeft;
  };
  // Dates count and hours do not. From 23:59 to 00:01 is two minutes but one day, so a bonus is
  // due, while nearly 24 hours within one date give 0. A claim dated tomorrow gives -1 and is not
  // due, so turning the clock back earns nothing.
  const Case cases[] = {
      {"12/29/2026 23:59:00", 30, 0, 1, true, 1},
      {"12/30/2026 00:01:00", 30, 23, 59, false, 0},
      {"12/31/2026 09:00:00", 30, 12, 0, false, -1},  // the clock went back
      {"12/23/2026 09:00:00", 30, 12, 0, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claimed);
    // The stored date and the clock are both set before Init, so each row starts like a new
    // launch.
    claimDate->SetValue(c.claimed);
    SetNow(2026, 12, c.day, c.hour, c.minute);
    Init();
    EXPECT_EQ(manager->IsAvailable(), c.available);
    EXPECT_EQ(manager->DaysLeft(), c.daysLeft);
  }
}

TEST_F(WeeklyBonus, AFullCycleStartsAgainAtDayOneWithTheDaysCountingOn) {
  // The place in the cycle is the count modulo 7: after 7 claims 7 % 7 = 0 and day one is due,
  // after 10 claims 10 % 7 = 3 and the fourth day is. The captions go on from the finished cycle,
  // 7 + 1 = 8 up to 14.
  claimedCount->SetValue(7);
  // Weeks lie between this claim and the clock, and the count still decides the day, so a long gap
  // does not restart the cycle.
  claimDate->SetValue("12/01/2026 10:00:00");
  Init();
  manager->UpdateUI();
  EXPECT_EQ(Statuses(), DueAt(0));
  EXPECT_EQ(Days(), (std::vector<std::string>{"8", "9", "10", "11", "12", "13", "14"}));
  claimedCount->SetValue(10);
  manager->UpdateUI();
  EXPECT_EQ(Statuses(), DueAt(3));
  // Seven claims make one complete loop, 7 / 7 = 1.
  EXPECT_EQ(manager->GetLoopIndex(7), 1);
}

TEST_F(WeeklyBonus, MovingTheClaimADayBackMakesTodaysBonusDueAgain) {
  Init();
  // With no claim stored there is no date to move, and the property must stay empty instead of
  // receiving an invented one.
  subtract->Invoke();
  EXPECT_TRUE(claimDate->Value().empty()) << "never claimed: nothing moves";
  manager->UpdateUI();
  regular->Click();
  Steps(1);
  EXPECT_FALSE(manager->IsAvailable());
  subtract->Invoke();
  // The move goes to midnight of the day before and drops the hour. That is enough, because the
  // rule compares dates.
  EXPECT_EQ(claimDate->Value(), "12/29/2026 00:00:00");
  EXPECT_TRUE(manager->IsAvailable());
}

TEST_F(WeeklyBonus, AnUnreadableClaimDateCountsAsMadeNowAndStaysAsWritten) {
  // The day comes first here, and the stored form has the month first, so the text cannot be read.
  claimDate->SetValue("30.12.2026 12:00");
  Init();
  EXPECT_FALSE(manager->IsAvailable());
  EXPECT_EQ(claimDate->Value(), "30.12.2026 12:00");
  // The unreadable claim counted as made on the 30th, when Init ran, so the next date is due
  // without another Init. The stored text is left as it was until then.
  SetNow(2026, 12, 31, 8, 0);
  EXPECT_TRUE(manager->IsAvailable());
}

TEST_F(WeeklyBonus, WithoutDaySlotsNothingIsShownOrClaimed) {
  for (ClaimableRewardSlot* slot : slots) Engine::Destroy(slot->gameObject());
  // Lets the destruction take effect before Init looks for the slots.
  Steps(1);
  Init();
  EXPECT_EQ(manager->SlotCount(), 0);
  manager->UpdateUI();
  // With zero slots the count cannot be reduced to a day, so the claim has to stop before it pays
  // or counts anything. The steps after it cover more than the usual closing delay.
  manager->Claim(false);
  Steps(5);
  EXPECT_EQ(money->Value(), 0);
  EXPECT_EQ(claimedCount->Value(), 0);
}

// The menu as a point of the queue: the gate over the remote text, and the
// claim that continues the queue.
class WeeklyBonusPoint : public WeeklyBonus {
 protected:
  void SetUp() override {
    // The base builds the model and the manager that the point is wired to below, so it has to run
    // first.
    WeeklyBonus::SetUp();
    params = MetaTests::AddMember<Members::StringProperty>(*model, "params");
    progress = Engine::Content::Load<MVVM::DataModel>("models/progress");
    ASSERT_NE(progress, nullptr);
    menuObject = Engine::SceneObject::Create("Menu");
    menuObject->SetActive(false);
    menu = menuObject->AddComponent<Tarnwick::Components::Runtime::Menu>();
    point = Engine::SceneObject::Create("Point")->AddComponent<WeeklyBonusMenu>();
    point->_menuReference._directReference = menu;
    point->_weeklyBonusManager = manager;
    // Bound to the property and not given a fixed text, so a test can change the remote value
    // while the point is in use.
    point->_rawParams = MetaTests::Bound<MVVM::Property<std::string>>(params);
    point->_sceneManagerData = MVVM::SceneManagerModelInterface(progress);
  }
  // Writes to the progress model through the point's own interface, so the gate reads the same
  // number.
  void SetLevel(int level) { point->_sceneManagerData.CurrentLevelNumber().SetValue(level); }

  std::shared_ptr<Members::StringProperty> params;
  MVVM::DataModel* progress = nullptr;
  Engine::SceneObject* menuObject = nullptr;
  Tarnwick::Components::Runtime::Menu* menu = nullptr;
  WeeklyBonusMenu* point = nullptr;
};

TEST_F(WeeklyBonusPoint, TheGateFollowsTheRemoteTextAndABadTextKeepsTheLastGoodOne) {
  point->InitializeSequencePoints();
  SetLevel(3);
  EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << "no text yet: closed";
  // Start level 2, step 1 and 3 free doublings. Level 3 passes, and the third number reaches the
  // ad button.
  params->SetValue("2;1;3");
  EXPECT_TRUE(point->ValidAutoOpenSubMenu());
  EXPECT_EQ(adButton->MaxFreeClicksCount(), 3) << "free doublings follow each parse";
  SetLevel(1);
  EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << "below the start level";
  SetLevel(3);
  // The text has neither numbers nor three entries and is refused. The parameters of "2;1;3" stay
  // in force, so a bad remote value does not switch the bonus off.
  params->SetValue("two;one");
  EXPECT_TRUE(point->ValidAutoOpenSubMenu()) << "the last good text still holds";
  // This text parses well and therefore replaces the earlier one. A start of -1 is the regular way
  // to turn the bonus off.
  params->SetValue("-1;1;0");
  EXPECT_FALSE(point->ValidAutoOpenSubMenu());
}

TEST_F(WeeklyBonusPoint, AClaimContinuesTheQueueAndClosesTheMenu) {
  // The text is in place before the point is initialized, the reverse of the test above, and has
  // to be picked up all the same.
  params->SetValue("1;1;0");
  SetLevel(5);
  point->InitializeSequencePoints();
  int continued = 0;
  ASSERT_TRUE(point->TryShowSubMenu([&] { ++continued; }));
  EXPECT_TRUE(menu->_opened());
  // Nothing here calls UpdateUI, so opening the menu has to draw the calendar itself.
  EXPECT_EQ(Statuses(), DueAt(0)) << "the cycle is shown on opening";
  regular->Click();
  // Half a second is more than the 0.3 s between the claim and its closing event, which both
  // continues the queue and closes the menu.
  Steps(5);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(menu->_opened());
  EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << "claimed today";
}

}  // namespace
