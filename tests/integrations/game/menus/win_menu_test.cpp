// The win menu: the bar first, then the multiplier group on the levels the
// remote parameters choose, else the regular group; the multiplier's
// arithmetic and its rewarded button.
#include <gtest/gtest.h>

#include <limits>

#include "binding/models/members.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/game/menus/win_menu.hpp"

namespace {

using namespace Game::Scripts::Runtime::Menus;
namespace Members = Tarnwick::MVVM::Runtime::Members;
namespace MVVM = Tarnwick::MVVM::Runtime;
using Tarnwick::Components::Runtime::Menu;
using Tarnwick::Components::Runtime::MenuGroup;

// Each frame advances a fixed quarter of a second, independent of the real clock.
void Frames(int count) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(0.25f);
}

// Wraps a member in the reference type that a component expects. R is named by the caller and M
// deduced; the test and the component then share one value, so a change on either side is seen by
// the other.
template <typename R, typename M>
R Bound(const std::shared_ptr<M>& member) {
  R reference;
  reference.SetReference(member);
  return reference;
}

// One row of the arithmetic table. The total starts at 100 in each row, so totalAfter is 100 plus
// the change in the level amount.
struct FactorCase {
  int level;
  float factor;
  int levelAfter;
  int totalAfter;
};

class MultiplierArithmetic : public ::testing::TestWithParam<FactorCase> {};

TEST_P(MultiplierArithmetic, TruncatesTheLevelAmountAndAddsItsGrowthToTheTotal) {
  const FactorCase c = GetParam();
  auto level = std::make_shared<Members::IntProperty>();
  auto total = std::make_shared<Members::IntProperty>();
  level->SetValue(c.level);
  total->SetValue(100);
  CurrencyEntry entry;
  entry._levelCurrency = Bound<MVVM::Property<int>>(level);
  entry._allCurrency = Bound<MVVM::Property<int>>(total);
  // For 3 and 1.5 the product 4.5 is cut to 4, a growth of 1, and the total becomes 101. A factor
  // below one shrinks both: 7 times 0.5 gives 3, and the total drops by 4 to 96.
  entry.Apply(c.factor);
  EXPECT_EQ(level->Value(), c.levelAfter);
  EXPECT_EQ(total->Value(), c.totalAfter);
}

// Used for the overflow row: three times kMax / 2 + 10 does not fit an int, so the level amount
// stops at kMax. The total grows by the difference actually gained, which still fits.
constexpr int kMax = std::numeric_limits<int>::max();
INSTANTIATE_TEST_SUITE_P(Table, MultiplierArithmetic,
                         ::testing::Values(FactorCase{3, 1.5f, 4, 101}, FactorCase{0, 2.f, 0, 100},
                                           FactorCase{25, 2.f, 50, 125}, FactorCase{7, 0.5f, 3, 96},
                                           FactorCase{kMax / 2 + 10, 3.f, kMax, kMax - (kMax / 2 + 10) + 100}));

// An item-opening bar driven by hand.
class FakeBar : public Engine::Component, public IItemOpenerUI {
  ENGINE_OBJECT(FakeBar, Engine::Component)
 public:
  bool HasItemToShow() const override { return hasItem; }
  // Both events are returned by reference, so raising the public fields from a test runs the
  // handlers the menu has attached.
  Engine::Event<>& ItemOpened() override { return opened; }
  Engine::Event<>& BarLerpCompleted() override { return completed; }
  // Read through HasItemToShow; a test that wants an empty bar clears it before activating the
  // screen.
  bool hasItem = true;
  Engine::Event<> opened;
  Engine::Event<> completed;
};
ENGINE_REGISTER(FakeBar, "Tests.FakeBar", "Tests", )

class WinScreen : public ::testing::Test {
 protected:
  // Builds the whole screen under an inactive root. Each test adjusts its values first and then
  // activates the root, which is when the menu makes its decisions.
  void SetUp() override {
    // Start level, step and free tries. Level 3 is past the start of 2 and the step is 1, so the
    // multiplier is offered unless a test changes the text.
    params->SetValue("2;1;1");
    levelNumber->SetValue(3);
    levelMoney->SetValue(40);
    allMoney->SetValue(140);
    root = Engine::SceneObject::Create("Win");
    root->SetActive(false);
    bar = Child(root, "Bar")->AddComponent<FakeBar>();
    blocker = Child(root, "Blocker");
    auto* groupsObject = Child(root, "Groups");
    groups = groupsObject->AddComponent<MenuGroup>();
    multiplier = Child(groupsObject, "Multiplier")->AddComponent<Menu>();
    regular = Child(groupsObject, "Regular")->AddComponent<Menu>();
    // One of the two is open at a time.
    multiplier->_type = Tarnwick::Components::Runtime::MenuType::Main;
    regular->_type = Tarnwick::Components::Runtime::MenuType::Main;
    groups->_items = {multiplier, regular};
    groups->_closeAllAtStart = false;
    item = Child(root, "ItemMenu")->AddComponent<Menu>();
    // Closed from the start, so that a later open state can only come from the menu under test.
    item->gameObject()->SetActive(false);

    panel = multiplier->gameObject()->AddComponent<MultiplierPanel>();
    noThanks = Child(multiplier->gameObject(), "NoThanks")->AddComponent<Engine::UI::Button>();
    auto* adObject = Child(multiplier->gameObject(), "Ad");
    adObject->AddComponent<Engine::UI::Button>();
    reward = adObject->AddComponent<Game::Scripts::Integrations::RewardAdButton>();
    button = adObject->AddComponent<WinMultiplierButton>();
    button->_currencyEntries.resize(2);
    button->_currencyEntries[0]._levelCurrency = Bound<MVVM::Property<int>>(levelMoney);
    button->_currencyEntries[0]._allCurrency = Bound<MVVM::Property<int>>(allMoney);
    // This entry is switched off but bound to the same amounts as the first. Were it applied as
    // well, the level money would be doubled twice, from 40 to 160, and the test would notice.
    button->_currencyEntries[1]._use = MVVM::ValueProvider<bool>(false);
    button->_currencyEntries[1]._levelCurrency = Bound<MVVM::Property<int>>(levelMoney);
    button->_currencyEntries[1]._allCurrency = Bound<MVVM::Property<int>>(allMoney);
    label = adObject->AddComponent<Platform::Localization::LocalizationParamsManager>();
    button->_localizationParamsManager = {label};
    panel->_noThanksButton = noThanks;
    panel->_adButton = button;
    panel->_regularGroup = regular;

    // The menu is added last and while the root is inactive, so all its references are filled in
    // before it runs.
    menu = root->AddComponent<WinMenu>();
    menu->_itemOpenerUI = bar;
    menu->_raycastBlocker = blocker;
    menu->_itemOpenMenu = item;
    menu->_rawParams = Bound<MVVM::Property<std::string>>(params);
    menu->_levelNumber = Bound<MVVM::Property<int>>(levelNumber);
    menu->_muliplierMenuGroup = groups;
    menu->_multiplierGroup = multiplier;
    menu->_regularGroup = regular;
  }
  static Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name) {
    auto* child = Engine::SceneObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
  }
  // Looks at the object's own flag and not at its parents, so it tells which of the groups was
  // chosen.
  bool Open(const Menu* m) const { return m->gameObject()->activeSelf(); }

  // The fixture keeps these four properties and the components hold references to them, so a
  // SetValue in a test acts like a change in the live model.
  std::shared_ptr<Members::StringProperty> params = std::make_shared<Members::StringProperty>();
  std::shared_ptr<Members::IntProperty> levelNumber = std::make_shared<Members::IntProperty>();
  std::shared_ptr<Members::IntProperty> levelMoney = std::make_shared<Members::IntProperty>();
  std::shared_ptr<Members::IntProperty> allMoney = std::make_shared<Members::IntProperty>();
  Engine::SceneObject* root = nullptr;
  FakeBar* bar = nullptr;
  Engine::SceneObject* blocker = nullptr;
  MenuGroup* groups = nullptr;
  Menu* multiplier = nullptr;
  Menu* regular = nullptr;
  Menu* item = nullptr;
  MultiplierPanel* panel = nullptr;
  Engine::UI::Button* noThanks = nullptr;
  Game::Scripts::Integrations::RewardAdButton* reward = nullptr;
  WinMultiplierButton* button = nullptr;
  Platform::Localization::LocalizationParamsManager* label = nullptr;
  WinMenu* menu = nullptr;
};

TEST_F(WinScreen, TheBarPlaysBehindTheBlockerThenTheMultiplierIsOffered) {
  root->SetActive(true);
  EXPECT_TRUE(blocker->activeSelf());
  EXPECT_FALSE(Open(multiplier));
  EXPECT_FALSE(Open(regular));
  // Stands for the end of the bar's animation. Until then the blocker is up and neither group is
  // open.
  bar->completed.Raise();
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_TRUE(Open(multiplier));
  EXPECT_FALSE(Open(regular));
  EXPECT_EQ(reward->MaxFreeClicksCount(), 1) << "free tries from the parameters";
  EXPECT_EQ(label->GetParameterValue("multiplier"), "2");

  button->ApplyMultiplier();  // as a granted reward runs it
  // Twice 40 is 80; the growth of 40 is added to the total of 140, which gives 180.
  EXPECT_EQ(levelMoney->Value(), 80);
  EXPECT_EQ(allMoney->Value(), 180) << "the second entry is not in use";
  EXPECT_TRUE(Open(regular));
  EXPECT_FALSE(Open(multiplier));
}

TEST_F(WinScreen, LevelsOutsideTheFeatureGetTheRegularGroup) {
  // Three ways to be left out at level 3: a negative start, a start of 5 not yet reached, and a
  // step of 2 that misses because 3 - 2 = 1.
  for (const char* text : {"-1;1;2", "5;0;2", "2;2;2"}) {
    SCOPED_TRACE(text);
    params->SetValue(text);
    root->SetActive(true);
    bar->completed.Raise();
    EXPECT_TRUE(Open(regular));
    EXPECT_FALSE(Open(multiplier));
    // Closing the screen makes the next pass activate it afresh, so each text is judged by a newly
    // opened menu.
    root->SetActive(false);
  }
}

TEST_F(WinScreen, AMalformedRemoteTextKeepsTheFeatureOffWithoutFailingTheMenu) {
  // Neither part is a number and the third is absent. The text must end up in the log as an error,
  // with the regular group as the fallback.
  params->SetValue("two;one");
  Engine::LogCapture log;
  root->SetActive(true);
  bar->completed.Raise();
  EXPECT_TRUE(Open(regular));
  EXPECT_FALSE(log.Contains("", Engine::LogLevel::Exception));
  EXPECT_TRUE(log.Contains("two;one", Engine::LogLevel::Error));
}

TEST_F(WinScreen, NothingOnTheBarNeverShowsTheBlocker) {
  bar->hasItem = false;
  root->SetActive(true);
  EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(WinScreen, AnOpenedItemOpensItsMenuOnTheNextFrame) {
  root->SetActive(true);
  bar->opened.Raise();
  // The event alone does not open the item menu; the menu defers that to the following frame.
  EXPECT_FALSE(Open(item));
  Frames(1);
  EXPECT_TRUE(Open(item));
}

TEST_F(WinScreen, NewParametersReachTheButtonAtOnce) {
  root->SetActive(true);
  bar->completed.Raise();
  // The third value goes from 1 to 4 while the screen is already open, and the button must show it
  // without a frame in between.
  params->SetValue("2;1;4");
  EXPECT_EQ(reward->MaxFreeClicksCount(), 4);
}

TEST_F(WinScreen, NoThanksWithoutALevelManagerDoesNothing) {
  root->SetActive(true);
  bar->completed.Raise();
  // The button accepts the click, but with no level manager to continue to, the multiplier group
  // stays open.
  EXPECT_TRUE(noThanks->Click());
  EXPECT_TRUE(Open(multiplier));
}

TEST_F(WinScreen, AMultiplierGroupWithoutItsPanelIsAConfigurationError) {
  Engine::Destroy(panel);
  // The destroyed panel is removed during this frame, before the root is activated, so the menu
  // comes up without it. The resulting exception is caught in the log and does not leave
  // SetActive.
  Frames(1);
  Engine::LogCapture log;
  root->SetActive(true);
  EXPECT_TRUE(log.Contains(std::string(WinMenu::kNoMultiplierPanel), Engine::LogLevel::Exception));
}

}  // namespace
