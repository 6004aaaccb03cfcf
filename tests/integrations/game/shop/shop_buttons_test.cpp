// The shop's open buttons, its badge and the add-currency button.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "integrations/game/shop/add_currency_ad_button.hpp"
#include "integrations/game/shop/shop_item_open_button.hpp"
#include "meta/shop/shop_notifier.hpp"
#include "tests/meta/shop/shop_test_support.hpp"

namespace {

using namespace ShopTest;
using Game::Scripts::Integrations::RewardAdButton;
using Shop::ShopItemOpenButton;

// Grants every rewarded ad at once, as development builds do.
class ShopButtonsTest : public ::testing::Test {
 protected:
  // The flag is static and outlives the test, so TearDown has to switch it off again, or later
  // tests in the same process would be granted ads too.
  void SetUp() override { RewardAdButton::SkipAdsForDevelopment = true; }
  void TearDown() override { RewardAdButton::SkipAdsForDevelopment = false; }
};

// One open button on a page, either paid or rewarded, with pointers to the parts that tests
// inspect. The constructor wires everything while the object is inactive, registers the button
// with its page and then activates it.
struct OpenButton {
  ShopItemOpenButton* open = nullptr;
  Engine::UI::Button* button = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  Engine::UI::Text* price = nullptr;
  RewardAdButton* adButton = nullptr;

  OpenButton(ShopScene& scene, ItemsShop* page, ShopItemOpenButton::PurchaseType type) {
    auto* object = Engine::SceneObject::Create(type == ShopItemOpenButton::PurchaseType::Currency ? "Buy" : "Watch");
    object->SetActive(false);
    object->transform()->SetParent(page->transform(), false);
    button = object->AddComponent<Engine::UI::Button>();
    group = object->AddComponent<Engine::UI::CanvasGroup>();
    // Only a rewarded button carries the ad component, and it is added before the open button that
    // refers to it.
    if (type == ShopItemOpenButton::PurchaseType::RewardedVideo) {
      adButton = object->AddComponent<RewardAdButton>();
    }
    open = object->AddComponent<ShopItemOpenButton>();
    open->_purchaseType = type;
    open->_currency = scene.Money();
    // Null for a currency button.
    open->_rewardAdButton = object->GetComponent<RewardAdButton>();
    price = Engine::SceneObject::Create("price")->AddComponent<Engine::UI::Text>();
    open->_price = price;
    // A page has a single paid button in `_shopButton`; others go into the additional list,
    // through which the page shows and hides them.
    if (type == ShopItemOpenButton::PurchaseType::Currency) page->_shopButton = open;
    else page->_additionalShopButtons.emplace_back(object);
    object->SetActive(true);
    MetaTests::Frames();  // started: its actions are wired
  }
  // Looks at the button's own active flag, so a closed page doesn't make it count as hidden.
  bool Visible() const { return open->gameObject()->activeSelf(); }
};

// Pages built with their buttons before the manager wakes them.
struct ShopWithButtons {
  ShopScene scene;
  OpenButton* buy = nullptr;
  OpenButton* watch = nullptr;
  // Held by pointer because the buttons need the pages, which exist only after Build has run in
  // the constructor body.
  std::unique_ptr<OpenButton> buyStore, watchStore;
  // The balance is set before Build, and the buttons are made after it, since each needs the
  // weapons page as its parent.
  ShopWithButtons(int weapons, int money) : scene(weapons, 1) {
    scene.money->SetValue(money);
    scene.Build();
    buyStore = std::make_unique<OpenButton>(scene, scene.weaponsPage, ShopItemOpenButton::PurchaseType::Currency);
    watchStore = std::make_unique<OpenButton>(scene, scene.weaponsPage, ShopItemOpenButton::PurchaseType::RewardedVideo);
    buy = buyStore.get();
    watch = watchStore.get();
  }
  void Roulette() {
    // Runs until the opening ends, for at most 400 steps of 0.01, so that a stuck roulette ends in
    // failed checks and not in an endless loop.
    for (int i = 0; i < 400 && scene.weaponsPage->IsOpeningItem().GetValue(); ++i) MetaTests::Frames(1, 0.01f);
  }
};

TEST_F(ShopButtonsTest, TheCurrencyButtonUnlocksWhenTheBalanceCoversThePrice) {
  ShopWithButtons shop(3, 299);
  EXPECT_TRUE(shop.buy->Visible());
  EXPECT_FALSE(shop.buy->group->interactable);
  EXPECT_FLOAT_EQ(shop.buy->group->alpha, 0.5f);
  EXPECT_EQ(shop.buy->price->text(), "300");
  EXPECT_FALSE(shop.buy->button->Click()) << "a locked button takes no click";

  // Only the balance changes; no frame runs and nothing is clicked, so the button must listen to
  // the currency itself.
  shop.scene.money->SetValue(300);
  EXPECT_TRUE(shop.buy->group->interactable) << "without user action";
  EXPECT_FLOAT_EQ(shop.buy->group->alpha, 1.f);
}

// Of 1000 coins one opening takes 300, and the refused second one takes nothing, which leaves 700.
// The next price is 400, still covered, so the paid button unlocks again when the roulette ends.
TEST_F(ShopButtonsTest, DuringARouletteBothButtonsAreLockedAndASecondOneIsRefused) {
  ShopWithButtons shop(3, 1000);
  ASSERT_TRUE(shop.buy->button->Click());
  EXPECT_FALSE(shop.buy->group->interactable);
  EXPECT_FALSE(shop.watch->group->interactable);
  Engine::LogCapture log;
  // Called directly, because a locked button would swallow the click and the check inside would
  // not be reached.
  shop.buy->open->BeginOpening();
  EXPECT_TRUE(log.Contains("an item is already being opened", Engine::LogLevel::Exception))
      << "the refusal is logged and ends only that click";
  shop.Roulette();
  EXPECT_EQ(shop.scene.money->Value(), 700);
  EXPECT_TRUE(shop.buy->group->interactable);
  EXPECT_EQ(shop.buy->price->text(), "400");
}

// One of the three weapons is open from the start, so two ads open the rest. The balance of 120 is
// below the price of 300, which shows that the rewarded way neither needs coins nor takes them.
TEST_F(ShopButtonsTest, TheRewardedButtonOpensAFrameLaterAndNeverTouchesTheBalance) {
  ShopWithButtons shop(3, 120);
  shop.watch->adButton->ButtonCallback();
  EXPECT_EQ(shop.scene.weaponsPage->GetClosedItems().size(), 2u) << "a frame later";
  MetaTests::Frames();
  EXPECT_EQ(shop.scene.weaponsPage->GetClosedItems().size(), 1u);
  EXPECT_EQ(shop.scene.money->Value(), 120);
  shop.watch->adButton->ButtonCallback();
  MetaTests::Frames();
  EXPECT_EQ(shop.scene.money->Value(), 120);
  EXPECT_FALSE(shop.watch->Visible()) << "nothing is left to open";
  EXPECT_FALSE(shop.buy->Visible());

  // The page shows them again when it is next enabled, and they hide once more.
  shop.scene.weaponsPage->gameObject()->SetActive(false);
  // Enabling the page turns its buttons on; with nothing left to open they have to be off again
  // before this call returns, as no frame is run.
  shop.scene.weaponsPage->gameObject()->SetActive(true);
  EXPECT_FALSE(shop.buy->Visible());
}

// Each page has two items, one of them still closed, so either page alone can keep the badge lit.
// The badge needs both a closed item and a balance that covers its price.
TEST_F(ShopButtonsTest, TheBadgeShowsWhileSomePageCanBeBoughtFrom) {
  ShopScene scene(2, 2);
  scene.money->SetValue(0);
  scene.Build();
  OpenButton weaponsBuy(scene, scene.weaponsPage, ShopItemOpenButton::PurchaseType::Currency);
  OpenButton handsBuy(scene, scene.handsPage, ShopItemOpenButton::PurchaseType::Currency);
  // Shown once, as the tab strip does at start-up, so that its button wakes.
  scene.handsPage->gameObject()->SetActive(true);
  scene.handsPage->gameObject()->SetActive(false);
  auto* badgeObject = Engine::SceneObject::Create("Badge");
  badgeObject->SetActive(false);
  auto* group = badgeObject->AddComponent<Engine::UI::CanvasGroup>();
  badgeObject->AddComponent<UI::CanvasGroupSwitch>();
  auto* notifier = badgeObject->AddComponent<Shop::ShopNotifier>();
  // The manager is set while the badge is inactive, so that the notifier finds it when it wakes.
  notifier->_shopsManagerRef.SetDirectReference(scene.manager);
  badgeObject->SetActive(true);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  scene.money->SetValue(300);

  EXPECT_FLOAT_EQ(group->alpha, 1.f) << "the price of either page";
  // The whole screen closed: the badge still answers for both pages.
  scene.root->SetActive(false);
  // The badge object isn't under the screen's root, so it stays active and must keep following the
  // balance while the pages are off.
  scene.money->SetValue(299);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  scene.money->SetValue(5000);
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
  Items::ItemExtensions::SetOpenedState(*scene.weapons[1], true);
  EXPECT_FLOAT_EQ(group->alpha, 1.f) << "the hands page can still be bought from";
  // The balance is still 5000: with no item left to open, money alone doesn't light the badge.
  Items::ItemExtensions::SetOpenedState(*scene.hands[1], true);
  EXPECT_FLOAT_EQ(group->alpha, 0.f) << "both pages fully opened";
}

TEST_F(ShopButtonsTest, TheAddCurrencyButtonAddsItsAmountPerGrantedAd) {
  ShopScene scene(1, 1);
  scene.money->SetValue(40);
  auto* object = Engine::SceneObject::Create("Add");
  object->SetActive(false);
  object->AddComponent<Engine::UI::Button>();
  auto* reward = object->AddComponent<RewardAdButton>();
  auto* label = Engine::SceneObject::Create("label");
  auto* params = label->AddComponent<Platform::Localization::LocalizationParamsManager>();
  params->parameters = {{"amount", ""}};
  auto* add = object->AddComponent<Shop::AddCurrencyAdButton>();
  add->_currency = scene.Money();
  add->_localizationParamsManager = params;
  object->SetActive(true);
  // The amount is written into the label on activation, before any ad was watched.
  EXPECT_EQ(params->GetParameterValue("amount"), "+300");
  reward->ButtonCallback();
  reward->ButtonCallback();
  // 40 + 300 + 300: each granted callback pays once.
  EXPECT_EQ(scene.money->Value(), 640);
  // Adding 300 here would pass the largest 32-bit value by 200, so the balance must stop at the
  // limit.
  scene.money->SetValue(INT32_MAX - 100);
  reward->ButtonCallback();
  EXPECT_EQ(scene.money->Value(), INT32_MAX) << "saturates instead of wrapping";
}

}  // namespace
