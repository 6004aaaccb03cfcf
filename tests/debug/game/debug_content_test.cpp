// The game's debug content in the debug panel: the integrations group of the
// "Options" tab, the language buttons a frame later, and the room the panel
// keeps for an advertising banner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "binding/models/members.hpp"
#include "debug/game/banner_inset.hpp"
#include "debug/game/debug_panel_content.hpp"
#include "engine/prefs.hpp"
#include "platform/localization/localization.hpp"
#include "platform/services/call_record.hpp"
#include "tests/debug/panel_fixture.hpp"
#include "tests/integrations/game/ads_support.hpp"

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
  DebugPanelContent* BuildContent(const std::shared_ptr<Tarnwick::MVVM::Runtime::Members::BoolProperty>& flag = {}) {
    Build([&](Engine::SceneObject& o) {
      content = o.AddComponent<DebugPanelContent>();
      if (flag) content->_infinitySkipRV.SetReference(flag);
      inset = o.AddComponent<DebugPanelBannerInset>();
    });
    return content;
  }
  // The groups of the tab, by title.
  std::vector<D::GroupElement*> Groups() const {
    std::vector<D::GroupElement*> out;
    for (const auto& child : content->MainGroupElement()->GroupContentContainer().hierarchyChildren())
      if (auto* group = dynamic_cast<D::GroupElement*>(child.get())) out.push_back(group);
    return out;
  }
  static std::string Title(D::GroupElement& group) {
    if (group.expander()) return group.expander()->text();
    auto label = group.Q<UI::Label>("Label");
    return label ? label->text() : std::string();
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
  EXPECT_EQ(Buttons(integrations), (Strings{"Show interstitial", "Reset consent form", "Test not responding"}));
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

}  // namespace
}  // namespace DebugTests
