// The rolling offer over a fixed local clock: when it is available, how a
// period starts and ends, the claims one after another, and the queue
// point's level schedule.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "binding/components/menu.hpp"
#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "engine/content.hpp"
#include "engine/local_date_time.hpp"
#include "engine/ui/text.hpp"
#include "integrations/game/rollingoffer/rolling_offer.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/rewards/claimable_currency_reward.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = Tarnwick::MVVM::Runtime::Members;
using namespace Game::Scripts::Runtime::RollingOffer;
using Engine::LocalDateTime;
using MetaTests::AddMember;
using MetaTests::Bound;
using Status = Game::Scripts::Runtime::Rewards::ClaimableRewardSlot::Status;

// Freezes the local clock at one moment of December 2026. The lambda holds a fixed time point, so
// time moves only when a test calls this again, and a period can be checked to the second.
void SetNow(int day, int hour, int minute, int second = 0) {
  const auto now = LocalDateTime::FromCivil(2026, 12, day, hour, minute, second)->ToTimePoint();
  Engine::LocalClock::SetSource([now] { return now; });
}

// Shared state of the offer tests: `offer` is the model under test, whose JData text is the stored
// period, while `level` and `request` are members of a blank model that tests change to drive the
// resolver. Tests move time with SetNow and then call UpdateAvailable to have the change noticed.
class RollingOfferTest : public MetaTests::TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    // With a zero offset, local time equals the civil time given to SetNow, so the date texts
    // expected below don't depend on the machine's time zone.
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
    SetNow(1, 12, 0);
    offer = MVVM::RollingOfferModelInterface(Engine::Content::Load<MVVM::DataModel>("models/rolling_offer"));
    ASSERT_TRUE(offer.JData().HasReference());
    // The stored period is cleared before a resolver exists, so each test starts with nothing
    // reported.
    offer.JData().SetValue("");
    model = MetaTests::NewModel();
    level = AddMember<Members::IntProperty>(*model, "level");
    request = AddMember<MVVM::VoidEvent>(*model, "request");
    // Level 10 is the lowest at which the offer is available; a test below shows that 9 is
    // refused.
    level->SetValue(10);
  }

  // Builds the resolver on an inactive object, fills its fields and only then activates it, so
  // that its start-up code finds the bindings in place. The frame afterwards lets it finish
  // starting. A test that wants other stored data or another level must set it before this call.
  // `resolver` points to the latest one made.
  RollingOfferResolver* MakeResolver() {
    auto* object = Engine::SceneObject::Create("Resolver");
    object->SetActive(false);
    resolver = object->AddComponent<RollingOfferResolver>();
    resolver->_useRollingOffer = MVVM::ValueProvider<bool>(true);
    resolver->_levelCounter = Bound<MVVM::Property<int>>(level);
    resolver->_rollingOfferModel = offer;
    resolver->_menuOpenRequestEvent = Bound<MVVM::Event<>>(request);
    object->SetActive(true);
    MetaTests::Frames(1);
    return resolver;
  }
  bool Available() const { return offer.RollingOfferAvailable().Value(); }
  // Parsing throws on empty text, so call this only after a period has been written.
  nlohmann::json Data() const { return nlohmann::json::parse(offer.JData().Value()); }

  MVVM::RollingOfferModelInterface offer;
  MVVM::DataModel* model = nullptr;
  std::shared_ptr<Members::IntProperty> level;
  std::shared_ptr<MVVM::VoidEvent> request;
  RollingOfferResolver* resolver = nullptr;
};

TEST_F(RollingOfferTest, AFreshSaveFromTheStartLevelIsAvailableAndOpeningStartsAPeriod) {
  // Stands for progress left over from an earlier period, so that the reset to 1 checked below is
  // a visible change.
  offer.ClaimNumber().SetValue(4);
  MakeResolver();
  EXPECT_TRUE(Available());
  EXPECT_FALSE(resolver->TimerWait()) << "never reported: no timer";
  int opened = 0;
  offer.OpenRollingOffer().Invoked().Add([&] { ++opened; });
  request->Invoke();
  EXPECT_EQ(opened, 1);
  // Dates are stored as month/day/year text; this one is the frozen time at which the request came
  // in.
  EXPECT_EQ(Data()[std::string(RollingOfferResolver::ReportingPointKey)], "12/01/2026 12:00:00");
  EXPECT_FALSE(Data().contains(std::string(RollingOfferResolver::ClearDateKey)));
  EXPECT_EQ(offer.ClaimNumber().Value(), 1) << "back to the model's default";
  EXPECT_EQ(offer.CorrectionMultiplierNumber().Value(), 0);
  // The period opened at 12:00 and expires at 20:00: 8 x 3600 = 28800 seconds, plus the one.
  EXPECT_EQ(resolver->TimerWait(), 28801.f) << "until expiry + 1 s";
}

TEST_F(RollingOfferTest, BelowTheStartLevelOrSwitchedOffItIsNeverAvailable) {
  level->SetValue(9);
  MakeResolver();
  EXPECT_FALSE(Available());
  request->Invoke();
  EXPECT_TRUE(offer.JData().Value().empty()) << "a request while unavailable starts nothing";
  level->SetValue(10);
  // The level is back at 10, so the switch alone now keeps the offer away.
  resolver->_useRollingOffer = MVVM::ValueProvider<bool>(false);
  resolver->UpdateAvailable();
  EXPECT_FALSE(Available());
}

// Opened on the 1st at 12:00, the period expires at 20:00 and is due again on the 2nd at 20:00.
// The second one, opened at that moment, expires on the 3rd at 04:00 and is due on the 4th at
// 04:00, so by 20:00 that day a third can start. The first period has multiplier 0, the next two
// have 1 and 2.
TEST_F(RollingOfferTest, AnUnclaimedPeriodEndsAtExpiryAndIsDueAgainADayLaterThenGrows) {
  MakeResolver();
  request->Invoke();
  SetNow(1, 19, 59);
  resolver->UpdateAvailable();
  EXPECT_TRUE(Available());
  SetNow(1, 20, 0, 1);
  resolver->UpdateAvailable();
  EXPECT_FALSE(Available());
  // The day of waiting is counted from the expiry at 20:00:00, not from the check one second
  // later.
  EXPECT_EQ(resolver->RefreshDate().ToText(), "12/02/2026 20:00:00");
  // Exactly the refresh moment, which already counts as due.
  SetNow(2, 20, 0);
  resolver->UpdateAvailable();
  EXPECT_TRUE(Available());
  request->Invoke();
  EXPECT_EQ(offer.CorrectionMultiplierNumber().Value(), 1);
  SetNow(4, 20, 0);
  resolver->UpdateAvailable();
  request->Invoke();
  EXPECT_EQ(offer.CorrectionMultiplierNumber().Value(), 2) << "each renewal grows the rewards once more";
}

// An emptied period waits from its clear date, not from its expiry. Cleared at 13:00, it is due on
// the 2nd at 13:00, seven hours sooner than the 20:00 it would have had unclaimed.
TEST_F(RollingOfferTest, AnEmptiedPeriodIsClearedAtOnceAndDueADayAfterThat) {
  MakeResolver();
  request->Invoke();
  SetNow(1, 13, 0);
  // No UpdateAvailable follows: the resolver has to react to this property by itself, ending the
  // period and writing the clear date at once.
  offer.RollingOfferEmpty().SetValue(true);
  EXPECT_FALSE(Available());
  EXPECT_EQ(Data()[std::string(RollingOfferResolver::ClearDateKey)], "12/01/2026 13:00:00");
  EXPECT_EQ(resolver->RefreshDate().ToText(), "12/02/2026 13:00:00");
  SetNow(2, 13, 0);
  resolver->UpdateAvailable();
  EXPECT_TRUE(Available());
}

TEST_F(RollingOfferTest, StoredDataThatIsNoObjectStartsAfresh) {
  // Arrays nested 100000 deep: code that recursed once per level could run out of stack on this
  // text.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // In turn: valid JSON that is no object, text that is no JSON, an object whose date is a number,
  // one whose date is no date, and the deep nesting. Each has to count as no reported time instead
  // of throwing.
  for (const std::string& text : {std::string("[1,2]"), std::string("not json"), std::string("{\"ReportingPoint\": 5}"),
                                  std::string("{\"ReportingPoint\": \"yesterday\"}"), deep}) {
    // The trace is cut to 40 characters because the nested text is 200000 long.
    SCOPED_TRACE(text.substr(0, 40));
    offer.JData().SetValue(text);
    MakeResolver();
    EXPECT_TRUE(resolver->IsEmptyReportingTime());
    EXPECT_TRUE(Available());
  }
  offer.JData().SetValue("[1,2]");
  MakeResolver();
  // Creating the resolver is enough to replace the unusable text with an empty object; no request
  // is needed.
  EXPECT_EQ(offer.JData().Value(), "{}");
}

// The reward column: claims strictly one after another.
class RollingOfferRewards : public RollingOfferTest {
 protected:
  // The base SetUp must run first, since it creates the model that `money` is added to. Claim
  // number and multiplier are set by hand because no resolver is made here to start a period and
  // reset them.
  void SetUp() override {
    RollingOfferTest::SetUp();
    money = AddMember<Members::IntProperty>(*model, "money");
    coins = Engine::Asset::CreateInstance<Game::Scripts::Runtime::Economy::CurrencyDefinition>();
    coins->_currency = Bound<MVVM::Property<int>>(money);
    offer.ClaimNumber().SetValue(1);
    offer.CorrectionMultiplierNumber().SetValue(0);
  }
  // Builds one reward of the column: a parent with the slot, and a child that pays `amount` into
  // `money` through the shared `coins`. The container is added last, once the slot and the reward
  // it works with exist.
  RollingOfferRewardsContainer* AddContainer(Engine::Transform* parent, int amount) {
    auto* object = Engine::SceneObject::Create("Reward");
    object->transform()->SetParent(parent, false);
    object->AddComponent<Game::Scripts::Runtime::Rewards::ClaimableRewardSlot>();
    auto* rewardObject = Engine::SceneObject::Create("Coins");
    rewardObject->transform()->SetParent(object->transform(), false);
    auto* text = rewardObject->AddComponent<Engine::UI::Text>();
    auto* reward = rewardObject->AddComponent<Game::Scripts::Runtime::Rewards::ClaimableCurrencyReward>();
    reward->_rewardContainer.currency = coins;
    reward->_rewardContainer.rewardAmount = amount;
    reward->_rewardContainer.rewardText = text;
    return object->AddComponent<RollingOfferRewardsContainer>();
  }

  std::shared_ptr<Members::IntProperty> money;
  Game::Scripts::Runtime::Economy::CurrencyDefinition* coins = nullptr;
};

TEST_F(RollingOfferRewards, ASecondTapWhileClaimingIsRefusedAndOnlyTheSelectedOneClaims) {
  auto* parent = Engine::SceneObject::Create("Column");
  RollingOfferRewardsContainer* first = AddContainer(parent->transform(), 50);
  RollingOfferRewardsContainer* second = AddContainer(parent->transform(), 70);
  first->SetAccessStatus(Status::Selected);
  second->SetAccessStatus(Status::NotSelected);
  int claimed = 0;
  RollingOfferRewardsContainer::sOnAnyClaimed.Add([&](RollingOfferRewardsContainer&) { ++claimed; });
  // The second reward is NotSelected, so the tap pays nothing.
  second->TryClaimReward();
  EXPECT_EQ(money->Value(), 0) << "not offered yet";
  first->TryClaimReward();
  // A second tap in the same frame, while the first claim is still running: the balance must be
  // 50, not 100.
  first->TryClaimReward();
  EXPECT_EQ(money->Value(), 50);
  MetaTests::Frames(2);
  // By now the claim is over, so this tap is refused for a different reason: the reward was
  // already taken.
  first->TryClaimReward();
  EXPECT_EQ(money->Value(), 50) << "claimed once";
  EXPECT_EQ(claimed, 1);
}

// With a correction value of 0.5 and one growth step, 10 pays 15 and 20 pays 30, which makes 45 in
// all. The claim number counts from 1 and picks the reward on offer: 1 selects `a`, 2 selects `b`,
// and after `b` nothing is left, so the offer is emptied.
TEST_F(RollingOfferRewards, ThePanelOffersTheDueRewardGrowsThemAndEmptiesAfterTheLast) {
  offer.CorrectionValue().SetValue(0.5f);
  offer.CorrectionMultiplierNumber().SetValue(1);
  auto* menuObject = Engine::SceneObject::Create("Offer");
  menuObject->SetActive(false);
  auto* menu = menuObject->AddComponent<Tarnwick::Components::Runtime::Menu>();
  auto* column = Engine::SceneObject::Create("Column");
  column->transform()->SetParent(menuObject->transform(), false);
  RollingOfferRewardsContainer* a = AddContainer(column->transform(), 10);
  RollingOfferRewardsContainer* b = AddContainer(column->transform(), 20);
  auto* panel = menuObject->AddComponent<RollingOfferPanel>();
  panel->_rollingOfferModel = offer;
  panel->_parentRewards = column;
  // Both times are kept short so that the 30 frames run after each claim are enough to reach the
  // next reward.
  panel->_postClaimDelay = 0.1f;
  panel->_postClaimDuration = 0.1f;
  menu->Open();
  EXPECT_TRUE(offer.IsMenuOpened().Value());
  EXPECT_EQ(a->Slot()->LastStatus(), Status::Selected);
  EXPECT_EQ(b->Slot()->LastStatus(), Status::NotSelected);
  a->TryClaimReward();
  EXPECT_EQ(money->Value(), 15) << "grown by half";
  MetaTests::Frames(30);
  EXPECT_EQ(offer.ClaimNumber().Value(), 2);
  EXPECT_EQ(b->Slot()->LastStatus(), Status::Selected);
  b->TryClaimReward();
  MetaTests::Frames(30);
  EXPECT_EQ(money->Value(), 45);
  EXPECT_TRUE(offer.RollingOfferEmpty().Value());
  EXPECT_FALSE(menu->_opened()) << "emptied: the menu closes";
  EXPECT_FALSE(offer.IsMenuOpened().Value());
}

// The queue point's level schedule.
TEST_F(RollingOfferTest, TheQueuePointOpensOnScheduledLevelsOncePerLevelNumber) {
  auto lastShown = AddMember<Members::IntProperty>(*model, "last");
  auto* point = Engine::SceneObject::Create("Point")->AddComponent<RollingOfferSequencePoint>();
  point->_level = Bound<MVVM::Property<int>>(level);
  point->_lastShowNumber = Bound<MVVM::Property<int>>(lastShown);
  struct Case {
    int level, last, repeat;
    bool valid;
  };
  // With a repeat of 10 the due levels are one past a multiple of ten: 11, 21 and 31, but not 10
  // or 12. Level 21 is refused once 21 was the last shown, while 31 is still due after it. A
  // repeat of 0 or -3 schedules nothing.
  const Case cases[] = {{10, 0, 10, false}, {11, 0, 10, true},  {12, 0, 10, false}, {21, 0, 10, true},
                        {31, 0, 10, true},  {21, 21, 10, false}, {31, 21, 10, true}, {11, 0, 0, false},
                        {11, 0, -3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " after " << c.last << " every " << c.repeat);
    level->SetValue(c.level);
    lastShown->SetValue(c.last);
    point->_forceShowRepeat = c.repeat;
    EXPECT_EQ(point->ValidAutoOpenSubMenu(), c.valid);
  }
}

TEST_F(RollingOfferTest, TheQueueMovesOnNextFrameWhenTheRequestOpenedNoMenu) {
  auto* point = Engine::SceneObject::Create("Point")->AddComponent<RollingOfferSequencePoint>();
  auto* menuObject = Engine::SceneObject::Create("Offer");
  menuObject->SetActive(false);
  // The menu reference is set before Init, and its object stays inactive, which is how the point
  // can tell that no menu opened.
  point->_menuReference._directReference = menuObject->AddComponent<Tarnwick::Components::Runtime::Menu>();
  point->Init();
  int continued = 0;
  // No request event is bound yet, so nothing opens the menu. The callback must not run inside
  // this call, but a frame later; without it the queue would stall here.
  point->ShowSubMenu([&] { ++continued; });
  EXPECT_EQ(continued, 0);
  MetaTests::Frames(1);
  EXPECT_EQ(continued, 1);

  // The menu opened by the request: the queue waits for it to close.
  point->_showMenuRequest = Bound<MVVM::Event<>>(request);
  // Plays the part of the offer answering the request: the menu is already active when ShowSubMenu
  // looks for it.
  request->Invoked().Add([menuObject] { menuObject->SetActive(true); });
  point->ShowSubMenu([&] { ++continued; });
  // Several frames, to tell waiting for the menu apart from the one-frame delay above.
  MetaTests::Frames(3);
  EXPECT_EQ(continued, 1);
  // Closing runs the callback directly, with no frame in between.
  point->Menu()->Close();
  EXPECT_EQ(continued, 2);
}

}  // namespace
