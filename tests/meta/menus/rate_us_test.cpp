// The rate-us dialog: the level it opens on, the star rules, the store link
// and the settings button.
#include <gtest/gtest.h>

#include "meta/menus/rate_us.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/services/call_record.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Menus;

// A dialog with five stars authored right to left in the hierarchy.
class RateUs : public ::testing::Test {
 protected:
  // Builds the model, then the menu with its panel and stars, then the point that shows that menu.
  // Nothing is shown yet: the level stays unset, and each test picks one and calls Show or raises
  // the open event.
  void SetUp() override {
    model = NewModel();
    level = AddMember<Members::IntProperty>(*model, "level");
    rated = AddMember<Members::BoolProperty>(*model, "rated");
    showOn = AddMember<Members::IntProperty>(*model, "showOn");
    open = AddMember<MVVM::VoidEvent>(*model, "open");
    showOn->SetValue(5);

    menuObject = Engine::SceneObject::Create("RateUsMenu");
    auto* menu = menuObject->AddComponent<Tarnwick::Components::Runtime::Menu>();
    auto* panelObject = Engine::SceneObject::Create("Panel");
    panelObject->transform()->SetParent(menuObject->transform());
    panel = panelObject->AddComponent<RateUsPanel>();
    confirm = Engine::SceneObject::Create("Confirm")->AddComponent<Engine::UI::Button>();
    confirm->transform()->SetParent(panelObject->transform());
    confirmGroup = confirm->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    // Neither fully opaque nor zero, so a test can tell an alpha left alone from one that was
    // written.
    confirmGroup->alpha = 0.3f;
    close = Engine::SceneObject::Create("Close")->AddComponent<Engine::UI::Button>();
    close->transform()->SetParent(panelObject->transform());
    panel->_confirmButton = confirm;
    panel->_confirmButtonCanvasGroup = confirmGroup;
    panel->_closeButton = close;
    // Counting down creates Star4 first at x = 400 and Star0 last at x = 0. Hierarchy order and
    // left-to-right order are therefore opposite, and only sorting by position puts Star0 at index
    // 0.
    for (int i = 4; i >= 0; --i) {
      auto* star = Engine::SceneObject::Create("Star" + std::to_string(i));
      star->transform()->SetParent(panelObject->transform());
      star->transform()->SetLocalPosition(Engine::Vector3(static_cast<float>(i) * 100.f, 0.f, 0.f));
      auto* lit = Engine::SceneObject::Create("Lit");
      lit->transform()->SetParent(star->transform());
      star->AddComponent<RateUsStar>()->_activeImage = lit;
    }
    menuObject->SetActive(false);

    point = Engine::SceneObject::Create("Point")->AddComponent<RateUsMenu>();
    point->_menuReference.SetDirectReference(menu);
    point->_levelNumber = Bound<MVVM::Property<int>>(level);
    point->_gameIsRated = Bound<MVVM::Property<bool>>(rated);
    point->_openRateUsEvent = Bound<MVVM::Event<>>(open);
    // Only the Android settings are filled in, which matches the Android store link expected
    // later.
    point->_androidData.ShowMenuOnLevel = Bound<MVVM::Property<int>>(showOn);
    point->_rateUsPanel = panel;
    // Called by hand once the references above are set.
    point->InitializeSequencePoints();
  }
  // Shows the point as the queue does, and runs the panel's first frame.
  void Show() {
    // The callback is what lets the queue go on; counting it shows that each showing releases the
    // queue exactly once.
    point->ShowSubMenu([this] { ++continued; });
    Frames(1);
  }
  // Indexes the panel's own ordered list, not the hierarchy. The index is not checked, so the
  // panel must have filled its list first, which is why Show runs a frame.
  RateUsStar* Star(int i) { return panel->Stars()[static_cast<std::size_t>(i)].Get(); }
  int Lit() {
    int lit = 0;
    for (const auto& star : panel->Stars()) lit += star->_activeImage->activeSelf() ? 1 : 0;
    return lit;
  }
  // Reads the recorded calls of the browser client, so the tests see the request to open the store
  // and its arguments.
  std::size_t StoreOpens() { return Platform::Services::CallRecord::Count(Platform::Browser::ClientName, "OpenURL"); }

  MVVM::DataModel* model = nullptr;
  std::shared_ptr<Members::IntProperty> level;
  std::shared_ptr<Members::BoolProperty> rated;
  std::shared_ptr<Members::IntProperty> showOn;
  std::shared_ptr<MVVM::VoidEvent> open;
  Engine::SceneObject* menuObject = nullptr;
  RateUsPanel* panel = nullptr;
  Engine::UI::Button* confirm = nullptr;
  Engine::UI::CanvasGroup* confirmGroup = nullptr;
  Engine::UI::Button* close = nullptr;
  RateUsMenu* point = nullptr;
  int continued = 0;
};

TEST_F(RateUs, OpensByItselfOnlyOnTheConfiguredLevel) {
  // The neighbours 4 and 6 show that the level must equal 5 rather than reach it, and -5 that the
  // sign counts.
  for (int l : {0, 4, 6, -5}) {
    level->SetValue(l);
    EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << l;
  }
  level->SetValue(5);
  EXPECT_TRUE(point->ValidAutoOpenSubMenu());
  Show();
  // The level is still 5, so the refusal comes from the dialog having been shown.
  EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << "once while it lives";
}

TEST_F(RateUs, StarsAreOrderedByPositionAndLightUpToTheClickedOne) {
  level->SetValue(5);
  Show();
  ASSERT_EQ(panel->Stars().size(), 5u);
  EXPECT_EQ(Star(0)->gameObject()->name(), "Star0") << "left to right, not hierarchy order";
  // Before any click the count already reads 5 while the confirm button is locked, so the count
  // alone does not tell whether the player has chosen.
  EXPECT_EQ(panel->ActiveStartsCount(), 5);
  EXPECT_FALSE(confirmGroup->interactable);
  EXPECT_EQ(confirmGroup->alpha, 0.3f) << "a reset leaves the alpha alone";
  // Indexes start at zero: clicking star 2 lights stars 0, 1 and 2, hence the count of three.
  Star(2)->Click();
  EXPECT_EQ(Lit(), 3);
  EXPECT_EQ(panel->ActiveStartsCount(), 3);
  EXPECT_TRUE(confirmGroup->interactable);
  EXPECT_EQ(confirmGroup->alpha, 1.f);
  panel->ResetState();
  EXPECT_EQ(Lit(), 0);
  EXPECT_FALSE(confirmGroup->interactable);
}

TEST_F(RateUs, ThreeStarsRateWithoutTheStoreAndFourOpenIt) {
  level->SetValue(5);
  Show();
  // Three stars is the highest choice that stays out of the store; the second half of the test
  // clicks the fourth star to check the other side of the limit.
  Star(2)->Click();
  confirm->Click();
  EXPECT_EQ(StoreOpens(), 0u);
  EXPECT_TRUE(rated->Value());
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(menuObject->activeSelf());
  // Level 5 still matches, but the dialog has been shown and the game is rated by now.
  EXPECT_FALSE(point->ValidAutoOpenSubMenu());

  open->Invoke();  // the settings button still opens it
  // As in Show, the reopened panel gets a frame before its stars are clicked.
  Frames(1);
  ASSERT_TRUE(menuObject->activeSelf());
  Star(3)->Click();
  confirm->Click();
  // An ASSERT, because the next line reads the first recorded call and needs it to exist.
  ASSERT_EQ(StoreOpens(), 1u);
  EXPECT_EQ(Platform::Services::CallRecord::Calls(Platform::Browser::ClientName, "OpenURL")[0].args["url"],
            RateUsMenu::kDefaultAndroidStoreLink);
}

TEST_F(RateUs, ClosingWithoutRatingLeavesTheGameUnrated) {
  level->SetValue(5);
  Show();
  // Five stars are chosen but not confirmed; choosing alone must neither rate the game nor open
  // the store.
  Star(4)->Click();
  close->Click();
  EXPECT_FALSE(rated->Value());
  EXPECT_EQ(StoreOpens(), 0u);
  // Closing releases the queue just as confirming does, so a player who declines is not held up.
  EXPECT_EQ(continued, 1);
}

TEST_F(RateUs, TheSettingsButtonClosesItsMenuOpensTheDialogAndHidesOnceRated) {
  auto* settings = Engine::SceneObject::Create("Settings")->AddComponent<Tarnwick::Components::Runtime::Menu>();
  auto* object = Engine::SceneObject::Create("Button");
  // Inactive until the opener has its references, so enabling it finds the menu, event and
  // property bound.
  object->SetActive(false);
  auto* button = object->AddComponent<Engine::UI::Button>();
  auto* opener = object->AddComponent<OpenRateUsButton>();
  auto* badge = Engine::SceneObject::Create("Badge");
  opener->_closeMenu = Engine::Ref<Tarnwick::Components::Runtime::Menu>(settings);
  opener->_openEvent = Bound<MVVM::Event<>>(open);
  opener->_gameIsRated = Bound<MVVM::Property<bool>>(rated);
  opener->_disableObjects = {badge};
  object->SetActive(true);
  EXPECT_TRUE(badge->activeSelf());
  button->Click();
  EXPECT_FALSE(settings->gameObject()->activeSelf());
  EXPECT_TRUE(menuObject->activeSelf()) << "opened on request at level 0";
  rated->SetValue(true);
  // Switching the object off and on again makes the opener run its enabling step with the game
  // already rated, which hides the badge.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
