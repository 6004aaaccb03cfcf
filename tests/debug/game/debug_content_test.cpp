// The game's debug content in the debug panel: the integrations group of the
// "Options" tab, the language buttons a frame later, and the room the panel
// keeps for an advertising banner.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "binding/models/members.hpp"
#include "debug/game/banner_inset.hpp"
#include "debug/game/debug_panel_content.hpp"
#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/sections_manager.hpp"
#include "meta/items/weapon_item.hpp"
#include "platform/localization/localization.hpp"
#include "platform/services/call_record.hpp"
#include "tests/debug/panel_fixture.hpp"
#include "tests/gameplay/level/level_fixture.hpp"
#include "tests/integrations/game/ads_support.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace DebugTests {
namespace {

using Game::Scripts::Runtime::DebugPanelContent;
using Platform::Localization::LocalizationManager;
using Platform::Services::CallRecord;
using Strings = std::vector<std::string>;

class GameDebugContent : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
    std::filesystem::create_directories(folder / "platform");
    std::ofstream(folder / "platform" / "localization.json") << R"({
      "languages": ["English", "German", "Latin", "French", "Swiss German", "Spanish", "Italian", "Portuguese", "Japanese"],
      "codes": {"English": "en", "German": "de", "French": "fr", "Swiss German": "de", "Spanish": "es",
                "Italian": "it", "Portuguese": "pt", "Japanese": "ja"}})";
    Engine::Content::SetFolder(folder);
  }
  DebugPanelContent* BuildContent(const std::shared_ptr<Tarnwick::MVVM::Runtime::Members::BoolProperty>& flag = {},
                                  const std::function<void(DebugPanelContent&)>& author = {}) {
    Build([&](Engine::SceneObject& o) {
      content = o.AddComponent<DebugPanelContent>();
      if (flag) content->_infinitySkipRV.SetReference(flag);
      if (author) author(*content);
      inset = o.AddComponent<DebugPanelBannerInset>();
    });
    return content;
  }
  // The groups of the tab, by title.
  std::vector<D::GroupElement*> Groups() const { return GroupsOf(*content); }
  static std::string Title(D::GroupElement& group) {
    if (group.expander()) return group.expander()->text();
    auto label = group.Q<UI::Label>("Label");
    return label ? label->text() : std::string();
  }
  D::GroupElement& GroupTitled(const std::string& title) const {
    for (D::GroupElement* group : Groups())
      if (Title(*group) == title) return *group;
    ADD_FAILURE() << "no group " << title;
    return *Groups().front();
  }
  static Strings Buttons(D::GroupElement& group) {
    Strings out;
    for (const auto& button : group.Query<UI::Button>())
      if (button->name() != "Expander") out.push_back(button->text());
    return out;
  }
  static std::shared_ptr<UI::Button> ButtonOf(D::GroupElement& group, const std::string& text) {
    for (const auto& button : group.Query<UI::Button>())
      if (button->text() == text) return button;
    return nullptr;
  }
  std::vector<UI::VisualElement*> Zones(const char* name) {
    std::vector<UI::VisualElement*> out;
    root().parent()->Walk([&](UI::VisualElement& e) {
      if (e.name() == name) out.push_back(&e);
    });
    return out;
  }

  DebugPanelContent* content = nullptr;
  DebugPanelBannerInset* inset = nullptr;
};

TEST_F(GameDebugContent, TheOptionsTabOpensWithTheIntegrationsGroupCollapsed) {
  BuildContent();
  EXPECT_EQ(content->GetTabName(), "Options");
  auto groups = Groups();
  ASSERT_FALSE(groups.empty());
  D::GroupElement& integrations = *groups[0];
  EXPECT_EQ(Title(integrations), "Integrations");
  ASSERT_NE(integrations.expander(), nullptr);
  EXPECT_FALSE(integrations.Expanded());
  EXPECT_EQ(Buttons(integrations),
            (Strings{"Show interstitial", "Reset consent form", "Test not responding", "Play audio ad"}));
  ButtonOf(integrations, "Play audio ad")->Click();  // no ads manager: nothing
  auto toggles = integrations.Query<UI::Toggle>();
  ASSERT_EQ(toggles.size(), 1u);
  EXPECT_EQ(toggles[0]->label(), "Unlimited ad skips");
  EXPECT_FALSE(toggles[0]->value()) << "no flag authored: off";
}

TEST_F(GameDebugContent, TheTestInterstitialGoesThroughTheAdsManager) {
  BuildContent();
  auto show = ButtonOf(*Groups()[0], "Show interstitial");
  show->Click();  // no hub yet: nothing happens
  EXPECT_TRUE(CallRecord::Calls(Platform::Ads::ClientName, "Show").empty());

  AdsTest::Sdk sdk;
  AdsTest::Hub hub;
  AdsTest::SdkReady();
  AdsTest::LevelLoaded();
  show->Click();
  EXPECT_EQ(sdk.mediation->LastShownPlacement(Platform::Ads::AdType::Interstitial), DebugPanelContent::InterstitialPlacement);
}

TEST_F(GameDebugContent, TheUnlimitedAdSkipsToggleAndItsFlagKeepInStep) {
  auto flag = std::make_shared<Tarnwick::MVVM::Runtime::Members::BoolProperty>();
  flag->SetValueWithoutNotify(true);
  BuildContent(flag);
  UI::Toggle* toggle = content->infinitySkipRVToggle();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->value()) << "starts at the flag";
  int writes = 0;
  flag->ValueChanged().Add([&](const bool&, const bool&) { ++writes; });
  toggle->SetValue(false);
  EXPECT_FALSE(flag->Value());
  EXPECT_EQ(writes, 1);
  flag->SetValue(true);
  EXPECT_TRUE(toggle->value());
  EXPECT_EQ(writes, 2) << "following the flag writes nothing back";

  content->SetEnabled(false);
  flag->SetValue(false);
  EXPECT_TRUE(toggle->value()) << "a disabled tab stops listening";
}

TEST_F(GameDebugContent, LanguagesComeAFrameLaterInRowsOfSix) {
  BuildContent();
  const std::size_t before = Groups().size();
  Frame();
  auto groups = Groups();
  ASSERT_EQ(groups.size(), before + 1);
  D::GroupElement& language = *groups.back();
  EXPECT_EQ(Title(language), "Language");
  EXPECT_FALSE(language.Expanded());
  std::vector<Strings> rows;
  for (const auto& child : language.GroupContentContainer().hierarchyChildren())
    if (auto* row = dynamic_cast<D::GroupElement*>(child.get())) rows.push_back(Buttons(*row));
  // No code for Latin; Swiss German repeats "de".
  EXPECT_EQ(rows, (std::vector<Strings>{{"en", "de", "fr", "es", "it", "pt"}, {"ja"}}));

  ButtonOf(language, "ja")->Click();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Japanese");
  EXPECT_EQ(Engine::PlayerPrefs::GetString(LocalizationManager::RememberedLanguageKey), "Japanese");
}

TEST_F(GameDebugContent, NoLanguagesOutsidePlay) {
  Engine::Application::SetPlaying(false);
  BuildContent();
  const std::size_t before = Groups().size();
  Frames(2);
  EXPECT_EQ(Groups().size(), before);
}

TEST_F(GameDebugContent, ThePanelKeepsRoomForTheBannerWhileItShows) {
  BuildContent();
  AdsTest::Sdk sdk;
  Frame();  // no ads manager: nothing to follow
  AdsTest::Hub hub;
  AdsTest::SdkReady();
  AdsTest::LevelLoaded();
  sdk.mediation->Open(Platform::Ads::AdType::Banner);
  ASSERT_TRUE(hub.Ads().IsShowingBanner());
  EXPECT_FALSE(inset->IsBannerShown());
  Frame();
  EXPECT_TRUE(inset->IsBannerShown());
  // 50 dp at 420 dpi: 131 whole pixels of 2000, 6.55 % shown as 7 %.
  EXPECT_FLOAT_EQ(DebugPanelBannerInset::BannerHeight(), 131.25f);
  for (auto* zone : Zones("SafeAreaBottom")) EXPECT_EQ(*zone->style().height, UI::Length::Percent(7.f));

  hub.Ads().SetBannerVisibility(false, "");
  AdsTest::Frames(1);
  ASSERT_FALSE(hub.Ads().IsShowingBanner());
  for (auto* zone : Zones("SafeAreaBottom")) EXPECT_EQ(*zone->style().height, UI::Length::Percent(0.f));
}

TEST_F(GameDebugContent, AWildBannerHeightStaysWithinTheScreen) {
  // The mediation client's answer is outside input: far more than an int holds.
  std::ofstream(Engine::Content::folder() / "platform" / "ad_mediation.json") << R"({"bannerHeightDp": 1e30})";
  BuildContent();
  AdsTest::Sdk sdk;
  AdsTest::Hub hub;
  AdsTest::SdkReady();
  AdsTest::LevelLoaded();
  sdk.mediation->Open(Platform::Ads::AdType::Banner);
  Frame();
  ASSERT_TRUE(inset->IsBannerShown());
  for (auto* zone : Zones("SafeAreaBottom")) EXPECT_EQ(*zone->style().height, UI::Length::Percent(100.f));
}


TEST_F(GameDebugContent, TheGroupsFollowInTheirOrderAllFolded) {
  BuildContent();
  Strings titles;
  for (D::GroupElement* group : Groups()) {
    titles.push_back(Title(*group));
    EXPECT_FALSE(group->Expanded()) << titles.back();
  }
  EXPECT_EQ(titles, (Strings{"Integrations", "Level", "Hero", "Items", "Currencies", "Weekly bonus", "Notifications"}));
  EXPECT_EQ(Buttons(GroupTitled("Level")), (Strings{"Reload level", "Kill all enemies", "Save hostages", "Skip section",
                                                    "Skip all sections", "<", ">"}));
  EXPECT_EQ(Buttons(GroupTitled("Hero")), (Strings{"Destroy ropes", "Kill hero"}));
}

TEST_F(GameDebugContent, LevelButtonsWithoutALevelManagerLogAnError) {
  BuildContent();
  std::vector<std::string> errors;
  const int sink = Engine::Log::AddSink([&](const Engine::LogEntry& entry) {
    if (entry.level == Engine::LogLevel::Error) errors.push_back(entry.message);
  });
  for (const char* text : {"Reload level", "<", ">"}) ButtonOf(GroupTitled("Level"), text)->Click();
  Engine::Log::RemoveSink(sink);
  ASSERT_EQ(errors.size(), 3u);
  for (const std::string& error : errors) EXPECT_EQ(error.rfind("Level operation failed: ", 0), 0u) << error;
}

TEST_F(GameDebugContent, SectionCommandsWithoutALevelChangeNothing) {
  Tarnwick::MVVM::Runtime::DataModel* events = Game::Scripts::Runtime::Level::Test::GameEventsModel();
  BuildContent({}, [&](DebugPanelContent& c) { c._gameEvents.SetModel(events); });
  int starts = 0;
  content->_gameEvents.LevelStarted().Invoked().Add([&] { ++starts; });
  Engine::LogCapture log;
  for (const char* text : {"Kill all enemies", "Save hostages", "Skip section", "Skip all sections"})
    ButtonOf(GroupTitled("Level"), text)->Click();
  Frame();
  EXPECT_EQ(starts, 0) << "no level start is raised outside a level";
  EXPECT_FALSE(Game::Scripts::Runtime::Level::SectionsManager::NextTransitionImmediate);
  EXPECT_FALSE(content->IsSkippingAllPlatforms());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u) << "each skip says why it did nothing";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(GameDebugContent, TheInvincibleToggleFollowsTheHerosSwitch) {
  Game::Scripts::Runtime::Hero::Player::Invincible().SetValue(false);
  BuildContent();
  auto toggles = GroupTitled("Hero").Query<UI::Toggle>();
  ASSERT_EQ(toggles.size(), 1u);
  toggles[0]->SetValue(true);
  EXPECT_TRUE(Game::Scripts::Runtime::Hero::Player::Invincible().Value());
  Game::Scripts::Runtime::Hero::Player::Invincible().SetValue(false);
  EXPECT_FALSE(toggles[0]->value());
  ButtonOf(GroupTitled("Hero"), "Kill hero")->Click();  // no hero: nothing
  EXPECT_FALSE(Game::Scripts::Runtime::Hero::Player::Invincible().Value());
}

namespace Members = Tarnwick::MVVM::Runtime::Members;

std::shared_ptr<Members::IntProperty> Currency(const std::string& name, int value) {
  auto member = std::make_shared<Members::IntProperty>();
  member->SetName(name);
  member->SetValueWithoutNotify(value);
  return member;
}

TEST_F(GameDebugContent, CurrencyButtonsAddAndStayWithinZeroAndTheLargestInt) {
  auto money = Currency("AllMoney", 0), keys = Currency("Keys", 0), gems = Currency("Gems", 0),
       skips = Currency("SkipRV", 0), hammers = Currency("Hammers", 0);
  BuildContent({}, [&](DebugPanelContent& c) {
    c._allMoney.SetReference(money);
    c._keys.SetReference(keys);
    c._allGems.SetReference(gems);
    c._allSkipRV.SetReference(skips);
    c._hammers.SetReference(hammers);
  });
  D::GroupElement& currencies = GroupTitled("Currencies");
  std::vector<Strings> rows;
  std::vector<std::string> labels;
  for (const auto& child : currencies.GroupContentContainer().hierarchyChildren())
    if (auto* row = dynamic_cast<D::GroupElement*>(child.get())) {
      rows.push_back(Buttons(*row));
      labels.push_back(row->Query<UI::Label>().front()->text());
    }
  EXPECT_EQ(rows, (std::vector<Strings>{{"+100", "+1K", "+10K"},
                                        {"+1", "+3", "-3"},
                                        {"+100", "+500", "+1K"},
                                        {"+1", "+10", "+100"},
                                        {"+100", "+1K", "+10K"}}));
  EXPECT_EQ(labels, (Strings{"Add AllMoney:", "Add Keys:", "Add Gems:", "Add SkipRV:", "Add Hammers:"}));

  struct Case {
    std::shared_ptr<Members::IntProperty> currency;
    std::size_t row;
    int start;
    const char* button;
    int expected;
  };
  const Case cases[] = {
      {keys, 1, 2, "-3", 0},                     // never below zero
      {keys, 1, 5, "-3", 2},
      {money, 0, 50, "+10K", 10050},
      {money, 0, INT_MAX - 5, "+100", INT_MAX},  // saturates, no wrap
      {hammers, 4, INT_MAX, "+10K", INT_MAX},
      {gems, 2, -7, "+100", 93},
  };
  std::vector<D::GroupElement*> rowGroups;
  for (const auto& child : currencies.GroupContentContainer().hierarchyChildren())
    if (auto* row = dynamic_cast<D::GroupElement*>(child.get())) rowGroups.push_back(row);
  for (const Case& c : cases) {
    c.currency->SetValue(c.start);
    ButtonOf(*rowGroups[c.row], c.button)->Click();
    EXPECT_EQ(c.currency->Value(), c.expected) << c.start << " " << c.button;
  }
}

TEST(CurrencyEntry, APlainAmountNamesItself) {
  EXPECT_EQ(DebugPanelContent::CurrencyEntry(100).Name, "+100");
  EXPECT_EQ(DebugPanelContent::CurrencyEntry(0).Name, "0");
  EXPECT_EQ(DebugPanelContent::CurrencyEntry(-3).Name, "-3");
  EXPECT_FALSE(DebugPanelContent::CurrencyEntry(5).SetValue);
  auto set = Currency("Keys", 9);
  Tarnwick::MVVM::Runtime::Property<int> property;
  property.SetReference(set);
  DebugPanelContent::ApplyCurrencyEntry(property, {"=4", 4, true});
  EXPECT_EQ(set->Value(), 4);
  DebugPanelContent::ApplyCurrencyEntry(property, {"=-1", -1, true});
  EXPECT_EQ(set->Value(), 0);
}

TEST_F(GameDebugContent, ItemButtonsOpenAndCloseByKind) {
  using namespace Game::Scripts::Runtime::Items;
  auto* weapon1 = ItemsTest::MakeItem<WeaponItem>("weapon-1");
  auto* weapon2 = ItemsTest::MakeItem<WeaponItem>("weapon-2");
  auto* hand = ItemsTest::MakeItem<HandItem>("hand-1");
  auto* save = ItemsTest::MakeSave<ItemsSave>("items");
  save->_items = {weapon1, weapon2, hand};
  ItemsTest::MakeSystem({save})->Init();
  BuildContent({}, [&](DebugPanelContent& c) { c._itemsSave = save; });
  D::GroupElement& items = GroupTitled("Items");
  auto opened = [&] {
    return std::vector<bool>{weapon1->GetPersistentState().Opened, weapon2->GetPersistentState().Opened,
                             hand->GetPersistentState().Opened};
  };
  ButtonOf(items, "Open random weapon")->Click();
  auto state = opened();
  EXPECT_EQ(state[0] + state[1], 1) << "one weapon opened";
  EXPECT_FALSE(state[2]);
  ButtonOf(items, "Open random weapon")->Click();
  EXPECT_EQ(opened(), (std::vector<bool>{true, true, false})) << "the other, closed one";
  ButtonOf(items, "Open random weapon")->Click();
  EXPECT_EQ(opened(), (std::vector<bool>{true, true, false})) << "all open: nothing changes";

  ButtonOf(items, "Close all items")->Click();
  EXPECT_EQ(opened(), (std::vector<bool>{false, false, false}));
  ButtonOf(items, "Open all hand items")->Click();
  EXPECT_EQ(opened(), (std::vector<bool>{false, false, true}));
  ButtonOf(items, "Open all weapons")->Click();
  ButtonOf(items, "Close all items")->Click();
  ButtonOf(items, "Open all items")->Click();
  EXPECT_EQ(opened(), (std::vector<bool>{true, true, true}));
}

TEST_F(GameDebugContent, WeeklyBonusAndNotificationButtons) {
  auto dayBack = std::make_shared<Tarnwick::MVVM::Runtime::VoidEvent>();
  auto* storage = Engine::Asset::CreateInstance<Game::Scripts::Runtime::Notifications::NotificationsStorage>();
  storage->_notificationsData = {{"a", "b"}, {"c", "d"}, {"e", "f"}};
  BuildContent({}, [&](DebugPanelContent& c) {
    c._subtractWeeklyRewardDay.SetReference(dayBack);
    c._notificationsStorage = storage;
  });
  int raised = 0;
  dayBack->Invoked().Add([&] { ++raised; });
  D::GroupElement& weekly = GroupTitled("Weekly bonus");
  ASSERT_EQ(Buttons(weekly).size(), 1u);
  ButtonOf(weekly, Buttons(weekly)[0])->Click();
  EXPECT_EQ(raised, 1);

  D::GroupElement& notifications = GroupTitled("Notifications");
  EXPECT_EQ(Buttons(notifications), (Strings{"Push 1", "Push 2", "Push 3", "Schedule daily"}));
  ButtonOf(notifications, "Push 2")->Click();  // no controller: nothing
}

}  // namespace
}  // namespace DebugTests
