// Claimable rewards: the currency arithmetic, the slot's statuses and claims,
// the item reward with its alternatives, and the weekly day caption.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/errors.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/items/weapon_item.hpp"
#include "meta/rewards/claimable_currency_reward.hpp"
#include "meta/rewards/claimable_item_reward.hpp"
#include "meta/rewards/claimable_reward_slot.hpp"
#include "meta/rewards/weekly_reward_slot_bridge.hpp"
#include "tests/meta/items/items_test_support.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Rewards;
namespace Items = Game::Scripts::Runtime::Items;
using Status = ClaimableRewardSlot::Status;
using Game::Scripts::Runtime::Economy::CurrencyDefinition;

// One row of the table: the base amount, the share added to it, the claim's multiplier and the
// amount expected in the end. A correction of 0.25 means a quarter more, not a quarter of the
// amount.
struct AmountCase {
  int amount;
  float correction;
  float multiply;
  int granted;
};

class CurrencyArithmetic : public ::testing::TestWithParam<AmountCase> {};

// The amount is worked out in two steps, each rounded up: amount x correction + amount, then that
// result x multiply. For 7, 0.1 and 1.5 this gives 7.7, so 8, and then 12.
TEST_P(CurrencyArithmetic, CeilsTheCorrectedAmountThenTheProductInSinglePrecision) {
  const AmountCase c = GetParam();
  EXPECT_EQ(CurrencyRewardContainer::GetClaimedValue(c.amount, c.correction, c.multiply), c.granted);
}

// The last row doubles the largest int and expects the same int back, so the result saturates
// instead of overflowing. The row with amount 0 shows that rounding up never makes something out
// of nothing.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyArithmetic,
                         ::testing::Values(AmountCase{100, 0.25f, 1.f, 125}, AmountCase{7, 0.1f, 1.f, 8},
                                           AmountCase{7, 0.1f, 1.5f, 12}, AmountCase{125, 0.f, 2.f, 250},
                                           // 10 x 0.1f + 10 is 11 in floats; in doubles it would ceil to 12.
                                           AmountCase{10, 0.1f, 1.f, 11}, AmountCase{0, 0.5f, 2.f, 0},
                                           AmountCase{std::numeric_limits<int>::max(), 0.f, 2.f,
                                                      std::numeric_limits<int>::max()}));

// A model with a money member and the currency over it.
class RewardsFixture : public TweenFixture {
 protected:
  // The currency is bound to the money member, so whatever a reward grants can be read back from
  // money. The base set-up has to run first, as the tests rely on its frames and tweens.
  void SetUp() override {
    TweenFixture::SetUp();
    model = NewModel();
    money = AddMember<Members::IntProperty>(*model, "money");
    coins = Engine::Asset::CreateInstance<CurrencyDefinition>();
    coins->_currency = Bound<MVVM::Property<int>>(money);
  }

  // The reward sits on a child object of the given parent, where a slot on that parent can find
  // it. With alternative set, the slot skips it and leaves it to an item reward. The text
  // component is wired in because TextOf and the refresh both go through it.
  ClaimableCurrencyReward* AddCurrency(Engine::SceneObject* parent, int amount, bool alternative = false) {
    auto* object = Engine::SceneObject::Create("Currency");
    object->transform()->SetParent(parent->transform());
    auto* text = object->AddComponent<Engine::UI::Text>();
    auto* reward = object->AddComponent<ClaimableCurrencyReward>();
    reward->_isAlternativeModifier = alternative;
    reward->_rewardContainer.currency = coins;
    reward->_rewardContainer.rewardAmount = amount;
    reward->_rewardContainer.rewardText = text;
    return reward;
  }
  static std::string TextOf(const ClaimableCurrencyReward* reward) {
    return reward->_rewardContainer.rewardText->text();
  }

  MVVM::DataModel* model = nullptr;
  std::shared_ptr<Members::IntProperty> money;
  CurrencyDefinition* coins = nullptr;
};

using CurrencyReward = RewardsFixture;

TEST_F(CurrencyReward, ShowsThePrefixAndTheCorrectedAmountWithTheBigNumberFormat) {
  auto* root = Engine::SceneObject::Create("Slot");
  ClaimableCurrencyReward* reward = AddCurrency(root, 100);
  // The first argument switches the prefix off, yet its text still appears below.
  reward->_rewardContainer.prefix = Tarnwick::Core::Runtime::Optional<std::string>(false, "x");
  reward->SetCorrectionFactor(0.25f);
  EXPECT_EQ(TextOf(reward), "x125") << "the prefix's text is used even when switched off";

  // Writing the container's amount does not touch the text; it stays at the old value until a
  // refresh.
  reward->_rewardContainer.rewardAmount = 12345;
  reward->SetCorrectionFactorWithoutNotify(0.f);
  EXPECT_EQ(TextOf(reward), "x125") << "no refresh without notify";
  reward->UpdateUI();
  // The quiet call did store its factor. With the earlier 0.25 the amount would be 15432 and the
  // text would read 15.4K.
  EXPECT_EQ(TextOf(reward), "x12.3K");
}

TEST_F(CurrencyReward, ASlotGrantsTheMultipliedAmountAndReportsOnTheNextFrame) {
  // A balance that is not zero shows that the claim adds to it: 5 + 125 x 2 = 255.
  money->SetValue(5);
  auto* root = Engine::SceneObject::Create("Slot");
  auto* slot = root->AddComponent<ClaimableRewardSlot>();
  AddCurrency(root, 125);
  slot->UpdateStatus(Status::Selected);
  ASSERT_EQ(slot->ClaimableRewards().size(), 1u);
  EXPECT_TRUE(slot->IsAnyCanMultiply());

  int completed = 0;
  // The money arrives inside the call, but the callback waits for the next frame. Code that needs
  // the end of the claim must use the callback or IsClaimingProcess, not the return of Claim.
  slot->Claim(2.f, [&] { ++completed; });
  EXPECT_EQ(money->Value(), 255) << "granted at once";
  EXPECT_TRUE(slot->IsClaimingProcess());
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(slot->IsClaimingProcess());
  EXPECT_EQ(slot->LastStatus(), Status::Claimed);
  // More frames must not report the same claim again.
  Frames(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(CurrencyReward, AHiddenRewardStillReportsItsClaim) {
  auto* root = Engine::SceneObject::Create("Slot");
  auto* slot = root->AddComponent<ClaimableRewardSlot>();
  ClaimableCurrencyReward* reward = AddCurrency(root, 10);
  slot->UpdateStatus(Status::Selected);
  // The reward is hidden after the slot has taken it in and before the claim, so neither the grant
  // nor the callback may depend on the reward's object being active.
  reward->gameObject()->SetActive(false);
  int completed = 0;
  slot->Claim(1.f, [&] { ++completed; });
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(money->Value(), 10);
}

TEST_F(CurrencyReward, ASaturatedBalanceStaysAtTheLargestInt) {
  // One below the limit, so adding 100 would overflow an int; the balance has to stop at the limit
  // instead. A null callback is accepted here.
  money->SetValue(std::numeric_limits<int>::max() - 1);
  auto* root = Engine::SceneObject::Create("Slot");
  ClaimableCurrencyReward* reward = AddCurrency(root, 100);
  reward->ClaimReward(1.f, nullptr);
  EXPECT_EQ(money->Value(), std::numeric_limits<int>::max());
}

// A slot with a runner per status, each moving its own marker to x = 1.
class SlotStatus : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    root = Engine::SceneObject::Create("Slot");
    slot = root->AddComponent<ClaimableRewardSlot>();
    slot->_closedStatus = Runner("closed");
    slot->_selectedStatus = Runner("selected");
    slot->_claimedStatus = Runner("claimed");
    slot->_enablePlaceholder = Runner("placeholderOn");
    slot->_disablePlaceholder = Runner("placeholderOff");
  }
  // Each runner leaves two separate traces: its marker's position, which changes also on an
  // immediate jump, and its name in played, which is added when the tween is really played. The
  // tests tell the two ways of changing status apart by these.
  Tarnwick::Tweening::Runtime::TweenRunner* Runner(const std::string& name) {
    auto* marker = Engine::SceneObject::Create(name);
    auto* runner = MoveRunner(marker->transform(), Engine::Vector3(1.f, 0.f, 0.f));
    runner->TweenPlayed().Add([this, name](Tarnwick::Tweening::Runtime::ITween&) { played.push_back(name); });
    markers[name] = marker->transform();
    return runner;
  }
  // The markers at their end, each put back to the start.
  std::vector<std::string> Jumped() {
    // The markers are kept in a sorted map, so the names come out in alphabetical order and not in
    // the order of the jumps. Expected lists have to be written that way.
    std::vector<std::string> out;
    for (auto& [name, marker] : markers) {
      if (marker->localPosition().x == 1.f) out.push_back(name);
      // Without this reset a later call would report the earlier jumps again, and the check for an
      // already shown status could not work.
      marker->SetLocalPosition(Engine::Vector3(0.f));
    }
    return out;
  }

  Engine::SceneObject* root = nullptr;
  ClaimableRewardSlot* slot = nullptr;
  std::map<std::string, Engine::Transform*> markers;
  std::vector<std::string> played;
};

TEST_F(SlotStatus, ImmediateStatusesJumpToTheirEndAndTheSameStatusPlaysOnce) {
  slot->UpdateStatus(Status::NotSelected);
  // A status moves two markers, its own and one for the placeholder: off for NotSelected and on
  // for Claimed.
  EXPECT_EQ(Jumped(), (std::vector<std::string>{"closed", "placeholderOff"}));
  slot->UpdateStatus(Status::NotSelected);
  EXPECT_TRUE(Jumped().empty()) << "already shown";
  slot->UpdateStatus(Status::Claimed);
  EXPECT_EQ(Jumped(), (std::vector<std::string>{"claimed", "placeholderOn"}));
  EXPECT_TRUE(played.empty()) << "immediate statuses do not run the runners";
}

TEST_F(SlotStatus, AnimatedStatusesRunTheRunnersAndReplayAfterTheSlotIsReenabled) {
  // The second call asks for the status already shown and adds nothing to played. Unlike the names
  // from Jumped, this list is in the order of playing, so "selected" comes before
  // "placeholderOff".
  slot->SetStatus(Status::Selected, false);
  slot->SetStatus(Status::Selected, false);
  EXPECT_EQ(played, (std::vector<std::string>{"selected", "placeholderOff"}));
  // Deactivating the slot makes it forget its last status. That is why the same status plays again
  // afterwards, adding two more names to the first two.
  root->SetActive(false);
  EXPECT_FALSE(slot->LastStatus().has_value());
  root->SetActive(true);
  slot->SetStatus(Status::Selected, false);
  EXPECT_EQ(played.size(), 4u);
}

TEST_F(SlotStatus, OnlyTheUsedEffectorsPlay) {
  // With this one effector in use, Selected moves nothing, and Claimed moves its own marker but
  // not the placeholder's.
  slot->_usedEffectors = ClaimableRewardSlot::Effectors::ClaimStatus;
  slot->UpdateStatus(Status::Selected);
  EXPECT_TRUE(Jumped().empty());
  slot->UpdateStatus(Status::Claimed);
  EXPECT_EQ(Jumped(), (std::vector<std::string>{"claimed"}));
  // A number outside the enum throws instead of being ignored, even though most effectors are
  // switched off here.
  EXPECT_THROW(slot->SetStatus(static_cast<Status>(7), true), Engine::ArgumentOutOfRangeError);
}

TEST_F(SlotStatus, ASlotWithoutRewardsCompletesOnTheNextFrame) {
  int completed = 0;
  // Even with nothing to grant the callback does not run inside Claim. It keeps to the next frame,
  // so callers see the same order as with real rewards.
  slot->Claim(1.f, [&] { ++completed; });
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(slot->LastStatus(), Status::Claimed);
}

// Items in two tags, an item reward and two alternative currency rewards.
class ItemReward : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    rifles = ItemsTest::MakeTag("rifles");
    pistols = ItemsTest::MakeTag("pistols");
    rifle = ItemsTest::MakeItem<Items::WeaponItem>("rifle", rifles);
    pistol = ItemsTest::MakeItem<Items::WeaponItem>("pistol", pistols);
    items = ItemsTest::MakeSave<Items::ItemsSave>("items");
    // The list has to be filled before BuildRegistry is called, since the registry is built from
    // it.
    items->_items = {rifle, pistol};
    items->BuildRegistry();
    inventory = ItemsTest::MakeSave<Items::InventorySave>("inventory");
    inventory->_itemsSave = items;

    root = Engine::SceneObject::Create("Slot");
    slot = root->AddComponent<ClaimableRewardSlot>();
    auto* itemObject = Engine::SceneObject::Create("Item");
    itemObject->transform()->SetParent(root->transform());
    reward = itemObject->AddComponent<ClaimableItemReward>();
    reward->_itemsSave = items;
    reward->_inventorySave = inventory;
    // Just the rifles are asked for, so by default the pistol does not count as a possible reward.
    reward->_requaredItemTags = {rifles};
    itemParent = Engine::SceneObject::Create("ItemParent");
    itemParent->transform()->SetParent(itemObject->transform());
    reward->_itemParent = itemParent;
    reward->_closedItemImage = itemParent->AddComponent<Engine::UI::CanvasGroup>();
    auto* icon = Engine::SceneObject::Create("Icon");
    icon->transform()->SetParent(itemParent->transform());
    reward->_rewardItemImage = icon->AddComponent<Pellory::SDF::Runtime::SDFImage>();
    alternatives = Engine::SceneObject::Create("Alternatives");
    alternatives->transform()->SetParent(root->transform());
    // The same parent is listed twice on purpose, to check that its two rewards are not collected
    // and granted twice.
    reward->_alternativeRewardsParents = {alternatives, alternatives};
    first = AddCurrency(alternatives, 10, true);
    second = AddCurrency(alternatives, 20, true);
  }

  Items::ItemTag* rifles = nullptr;
  Items::ItemTag* pistols = nullptr;
  Items::WeaponItem* rifle = nullptr;
  Items::WeaponItem* pistol = nullptr;
  Items::ItemsSave* items = nullptr;
  Items::InventorySave* inventory = nullptr;
  Engine::SceneObject* root = nullptr;
  ClaimableRewardSlot* slot = nullptr;
  ClaimableItemReward* reward = nullptr;
  Engine::SceneObject* itemParent = nullptr;
  Engine::SceneObject* alternatives = nullptr;
  ClaimableCurrencyReward* first = nullptr;
  ClaimableCurrencyReward* second = nullptr;
};

TEST_F(ItemReward, TheSlotLeavesAlternativesToTheItemReward) {
  slot->UpdateStatus(Status::Selected);
  // Three reward components sit below the slot, but the two currencies are marked as alternatives,
  // so the item reward is the one left.
  ASSERT_EQ(slot->ClaimableRewards().size(), 1u);
  EXPECT_EQ(slot->ClaimableRewards()[0].Get(), reward);
  EXPECT_EQ(reward->AlternativeRewards().size(), 2u) << "a parent listed twice counts once";
  // The rifle is still closed, so the item side is shown and the alternatives are hidden.
  EXPECT_TRUE(itemParent->activeSelf());
  EXPECT_FALSE(alternatives->activeSelf());
  EXPECT_FALSE(slot->IsAnyCanMultiply()) << "an item is never multiplied";
}

TEST_F(ItemReward, OpensEquipsAndReportsAfterTheDelayEvenWhenDisabled) {
  slot->UpdateStatus(Status::Selected);
  int completed = 0;
  slot->Claim(2.f, [&] { ++completed; });
  // The rifle is opened and equipped within Claim itself; only the picture and the callback come
  // later. The multiplier of 2 has no effect, and no alternative currency is paid.
  EXPECT_TRUE(Items::ItemExtensions::GetOpenedState(*rifle));
  EXPECT_EQ(static_cast<Items::Item*>(inventory->Equipped().Weapon->GetItem()), rifle);
  EXPECT_EQ(money->Value(), 0);
  Frames(2);
  EXPECT_TRUE(reward->_rewardItemImage->gameObject()->activeSelf()) << "the won item shows after its short delay";
  EXPECT_EQ(reward->_rewardItemImage->SDFSpriteReference(), rifle->GetIcon());
  // No closed rifle is left now, so a fresh check of availability would switch to the
  // alternatives. After a claim the won item has to stay visible instead.
  slot->UpdateStatus(Status::Selected);
  EXPECT_TRUE(reward->_rewardItemImage->gameObject()->activeSelf()) << "the won item stays on screen";
  // The whole slot is switched off before the delay has run out, so the callback cannot rely on
  // the reward's own updates.
  root->SetActive(false);
  Frames(70);
  EXPECT_EQ(completed, 1) << "the report comes through the global delayed call";
}

TEST_F(ItemReward, ADisabledRewardShowsTheCurrentAvailabilityAgain) {
  slot->UpdateStatus(Status::Selected);
  slot->Claim(1.f, nullptr);
  // Disabling the slot drops the memory of the won item. The next status then checks availability
  // anew, finds the only rifle opened and shows the alternatives.
  root->SetActive(false);
  root->SetActive(true);
  slot->UpdateStatus(Status::Claimed);
  EXPECT_FALSE(itemParent->activeSelf()) << "no rifle is left";
  EXPECT_TRUE(alternatives->activeSelf());
  EXPECT_EQ(TextOf(first), "10");
}

TEST_F(ItemReward, OneTagWithoutClosedItemsMakesAllTypesUnavailableAndTheAlternativesAreClaimedOnce) {
  reward->_availableByAllTypes = true;
  // The pistol is not among the required tags, yet opening it makes the reward unavailable. With
  // the flag set, a tag without closed items counts even if it was not asked for.
  Items::ItemExtensions::SetOpenedState(*pistol, true);
  EXPECT_FALSE(reward->HasAnyClosedItems()) << "the rifle alone is not enough";
  slot->UpdateStatus(Status::Selected);
  // The factor is set on the slot and passes through the item reward to the alternatives: 10
  // becomes 15 and 20 becomes 30.
  slot->SetCorrectionFactor(0.5f);
  EXPECT_TRUE(alternatives->activeSelf());
  EXPECT_EQ(TextOf(second), "30") << "the factor reaches the alternatives";
  EXPECT_TRUE(slot->IsAnyCanMultiply());

  int completed = 0;
  slot->Claim(2.f, [&] { ++completed; });
  // Both alternatives are paid, each corrected first and doubled after: 15 x 2 = 30 and 30 x 2 =
  // 60.
  EXPECT_EQ(money->Value(), 30 + 60);
  Frames(1);
  // Two currency rewards finish, but the slot reports one claim.
  EXPECT_EQ(completed, 1);
  Frames(2);
  EXPECT_EQ(completed, 1);
  // The rifle was still closed, but paying the alternatives must not open it as well.
  EXPECT_FALSE(Items::ItemExtensions::GetOpenedState(*rifle));
}

TEST_F(ItemReward, AStaleAvailabilityFallsBackToTheAlternatives) {
  slot->UpdateStatus(Status::Selected);
  ASSERT_TRUE(itemParent->activeSelf());
  Items::ItemExtensions::SetOpenedState(*rifle, true);  // opened elsewhere since the screen opened
  int completed = 0;
  // Claim checks the items again instead of trusting what the screen shows. The rifle is gone by
  // now, so both alternatives are paid, 10 + 20, and the display switches over too.
  slot->Claim(1.f, [&] { ++completed; });
  EXPECT_EQ(money->Value(), 30);
  EXPECT_TRUE(alternatives->activeSelf());
  Frames(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(ItemReward, NoItemAndNoAlternativeStillCompletes) {
  Items::ItemExtensions::SetOpenedState(*rifle, true);
  // With the rifle opened and no alternatives there is nothing to grant. The callback must still
  // come, or a caller waiting for it would never go on.
  reward->_alternativeRewardsParents.clear();
  slot->UpdateStatus(Status::Selected);
  int completed = 0;
  slot->Claim(1.f, [&] { ++completed; });
  Frames(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(ItemReward, TheSelectorOffersOneTagPerFrameAndABadSelectionThrows) {
  auto* selector = ItemsTest::MakeSave<Items::ItemsTagSelector>("selector");
  selector->_itemsSave = items;
  selector->_selectableValues.resize(2);
  selector->_selectableValues[0]._selection = rifles;
  selector->_selectableValues[1]._selection = pistols;
  // The defaults are loaded after both selectable values are filled in, so the selector has the
  // two tags to choose from.
  selector->LoadDefault();
  reward->_tagSelection = ClaimableItemReward::TagSelectionType::Selector;
  reward->_itemTagsSelector = selector;
  const std::vector<Items::Item*> closed = reward->GetClosedItems();
  // Each tag holds one closed item, so a single result means that one tag was used and not both.
  ASSERT_EQ(closed.size(), 1u);
  // No frame runs inside the loop, so the selection has to stay fixed. Otherwise the item checked
  // for and the item granted in one frame could come from different tags.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reward->GetClosedItems(), closed) << "the same tag all frame";
  EXPECT_TRUE(reward->HasAnyClosedItems());

  // An unknown selection type throws in both methods, so a bad setting is not mistaken for having
  // no closed items.
  reward->_tagSelection = static_cast<ClaimableItemReward::TagSelectionType>(5);
  EXPECT_THROW(reward->GetClosedItems(), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(reward->HasAnyClosedItems(), Engine::ArgumentOutOfRangeError);
}

TEST(WeeklyRewardSlotBridge, WritesTheDayIntoTheCaptionParameter) {
  auto* object = Engine::SceneObject::Create("Day");
  // The bridge is given no slot; it has to find this one on its own object, as the null check
  // below shows.
  object->AddComponent<ClaimableRewardSlot>();
  auto* params = object->AddComponent<Platform::Localization::LocalizationParamsManager>();
  auto* caption = object->AddComponent<BonusLocalizedText>();
  caption->_localizationParamsManager = params;
  caption->_paramName = "day";
  auto* bridge = object->AddComponent<WeeklyRewardSlotBridge>();
  bridge->_dayLocalizedText = caption;
  EXPECT_NE(bridge->ClaimableRewardSlot(), nullptr);
  // Three full weeks, two days into the next one, and one more because the caption counts from 1:
  // day 24. The bridge writes the number as it is, so the caller has to do this sum.
  bridge->UpdateDay(3 * 7 + 2 + 1);
  EXPECT_EQ(params->GetParameterValue("day"), "24");
}

}  // namespace
