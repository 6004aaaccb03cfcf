// The game's consent window: the layout by the safe area's shape, rotations
// that move the listeners, the application icon, accepting with and without
// TCF; the fade screen that darkens while consent is pending; the policy's
// localised name; and the cover over interstitials.
#include "integrations/game/startup/custom_privacy.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/rendering/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/screen.hpp"
#include "integrations/game/startup/ad_fade_screen.hpp"
#include "tests/integrations/game/ads_support.hpp"
#include "tests/integrations/game/startup/sdk_fakes.hpp"
#include "tests/meta/startup/startup_support.hpp"

using namespace StartupSdkTests;
using Game::Scripts::Runtime::AdFadeScreen;
using Game::Scripts::Runtime::CustomPrivacyPolicyController;
using Game::Scripts::Runtime::CustomPrivacyWindowView;
using Game::Scripts::Runtime::LocalizedPrivacyPolicy;
using Game::Scripts::Runtime::PrivacyPolicyFadeScreen;
using VelmoraSDK::Module::Core::ScreenOrientation;

namespace {

// Only the stored size changes here and no event is raised, so a test that rotates an open window
// has to raise the orientation or size event itself afterwards.
void SetScreen(int width, int height) {
  Engine::Player::Current().settings().screenWidth = width;
  Engine::Player::Current().settings().screenHeight = height;
}

Engine::UI::Button* ButtonUnder(Engine::SceneObject* parent, const char* name) {
  auto* object = Engine::SceneObject::Create(name);
  object->transform()->SetParent(parent->transform());
  return object->AddComponent<Engine::UI::Button>();
}

// The window as its prefab builds it: a screen canvas, the safe area, and
// the two layouts with their buttons and icon.
struct Window {
  CustomPrivacyPolicyController* controller = nullptr;
  CustomPrivacyWindowView* tall = nullptr;
  CustomPrivacyWindowView* wide = nullptr;
  Engine::UI::RectTransform* safeArea = nullptr;
  Engine::Sprite* defaultIcon = nullptr;

  // Anything that is not the tall view, null included, gives the tall one, so pass only one of
  // this window's two views.
  CustomPrivacyWindowView* Other(CustomPrivacyWindowView* view) const { return view == tall ? wide : tall; }
};

// Builds one layout with the parts the controller works on: three buttons that take listeners and
// an image that takes the icon.
CustomPrivacyWindowView* Layout(Engine::SceneObject* parent, const char* name) {
  auto* object = Engine::SceneObject::Create(name);
  object->transform()->SetParent(parent->transform());
  object->AddComponent<Engine::UI::RectTransform>();
  auto* view = object->AddComponent<CustomPrivacyWindowView>();
  view->_acceptButton = ButtonUnder(object, "Accept");
  view->_privacyLinkButton = ButtonUnder(object, "Privacy");
  view->_termsLinkButton = ButtonUnder(object, "Terms");
  auto* icon = Engine::SceneObject::Create("Icon");
  icon->transform()->SetParent(object->transform());
  view->_iconSource = icon->AddComponent<Engine::UI::Image>();
  // Both layouts begin hidden, so a layout found active later was switched on by the controller
  // and not by this set-up.
  object->SetActive(false);
  return view;
}

Window MakeWindow() {
  Window w;
  auto* root = Engine::SceneObject::Create("PrivacyWindow");
  // The root stays inactive until the controller's fields are assigned. Adding the controller to
  // an active object could run its enabling code while the safe area and both layouts are still
  // null.
  root->SetActive(false);
  root->AddComponent<Engine::UI::Canvas>();
  root->AddComponent<Engine::UI::RectTransform>();
  auto* area = Engine::SceneObject::Create("SafeArea");
  area->transform()->SetParent(root->transform());
  w.safeArea = area->AddComponent<Engine::UI::RectTransform>();
  w.tall = Layout(area, "Portrait");
  w.wide = Layout(area, "Landscape");
  w.defaultIcon = Engine::Sprite::Create(Engine::Texture2D::Create(8, 8), Engine::Rect{0.f, 0.f, 8.f, 8.f},
                                         Engine::Vector2(0.f));
  w.controller = root->AddComponent<CustomPrivacyPolicyController>();
  w.controller->_safeAreaRect = w.safeArea;
  w.controller->_portraitWindow = w.tall;
  w.controller->_landscapeWindow = w.wide;
  w.controller->_defaultIcon = w.defaultIcon;
  root->SetActive(true);
  // One frame is run before the window is handed over, so tests can look at the chosen layout
  // straight away.
  Engine::Player::Current().RunFrame();  // Start
  return w;
}

// The wide layout begins at a width-to-height ratio of 0.6, the limit included. The ratio is taken
// from the safe area and not the screen: 1200x1920 alone gives 0.625 and is wide, but with 60 cut
// from both sides 1080 / 1920 = 0.5625 is left and the tall layout shows.
TEST(ConsentWindow, TheLayoutFollowsTheSafeAreasShape) {
  struct Case {
    int width, height;
    Engine::Rect safeArea;  // empty: the whole screen
    bool wide;
  };
  const Case cases[] = {
      {1080, 1920, {}, false},                           // 0.5625
      {1200, 1920, {}, true},                            // 0.625
      {1152, 1920, {}, true},                            // exactly 0.6
      {1920, 1080, {}, true},
      {1200, 1920, {60.f, 0.f, 1080.f, 1920.f}, false},  // notches left and right: 1080 wide
      {0, 0, {}, false},                                 // a screen without a size divides nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Engine::Statics::ResetAll();
    SetScreen(c.width, c.height);
    // A case with an empty rectangle sets no safe area and relies on the one in force after the
    // reset.
    if (c.safeArea.width > 0.f) Engine::Screen::SetSafeArea(c.safeArea);
    Services sdk;
    Window w = MakeWindow();
    CustomPrivacyWindowView* shown = c.wide ? w.wide : w.tall;
    // Three checks together: the controller names the expected layout, that layout is switched on,
    // and the other is off. Showing both at once would fail the last one.
    EXPECT_EQ(w.controller->CurrentWindow(), shown);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_FALSE(w.Other(shown)->gameObject()->activeSelf());
    // For the 0x0 case a plain inset / size would be 0 / 0, which is NaN in floating point and
    // would spoil the anchors without any error.
    EXPECT_TRUE(std::isfinite(w.safeArea->anchorMin.x) && std::isfinite(w.safeArea->anchorMax.y));
  }
}

// Anchors are fractions of the screen: the lower corner is 50 / 1000 = 0.05 and 100 / 2000 = 0.05,
// the upper one (50 + 900) / 1000 = 0.95 and (100 + 1700) / 2000 = 0.9. The zero size delta
// matters too, since any other value would make the rectangle larger or smaller than its anchors.
TEST(ConsentWindow, SafeAreaAnchorsComeFromTheInsets) {
  SetScreen(1000, 2000);
  Engine::Screen::SetSafeArea(Engine::Rect{50.f, 100.f, 900.f, 1700.f});
  Services sdk;
  Window w = MakeWindow();
  EXPECT_FLOAT_EQ(w.safeArea->anchorMin.x, 0.05f);
  EXPECT_FLOAT_EQ(w.safeArea->anchorMin.y, 0.05f);
  EXPECT_FLOAT_EQ(w.safeArea->anchorMax.x, 0.95f);
  EXPECT_FLOAT_EQ(w.safeArea->anchorMax.y, 0.9f);
  EXPECT_EQ(w.safeArea->sizeDelta, Engine::Vector2(0.f));
}

TEST(ConsentWindow, RotatingMovesTheListenersSoOneTapAcceptsOnce) {
  SetScreen(1080, 1920);
  Services sdk;
  Window w = MakeWindow();
  ASSERT_EQ(w.controller->CurrentWindow(), w.tall);
  SetScreen(1920, 1080);
  // The new size is stored before the event is raised, so a listener that measures the screen
  // already sees 1920x1080. The fake's own orientation value stays Portrait; only the event's
  // argument says Landscape.
  sdk.orientation->changed.Raise(ScreenOrientation::Landscape);
  ASSERT_EQ(w.controller->CurrentWindow(), w.wide);
  // The hidden layout's buttons no longer reach the service.
  w.tall->_acceptButton->onClick.Raise();
  w.tall->_termsLinkButton->onClick.Raise();
  // Raising onClick calls whatever is still subscribed, even though the button's layout is hidden.
  // Counts of zero therefore show that the listeners were taken off, not merely that the button
  // could not be tapped.
  EXPECT_EQ(sdk.privacy->accepts, 0);
  EXPECT_EQ(sdk.privacy->termsOpened, 0);
  ASSERT_TRUE(w.wide->_acceptButton->Click());
  // A listener added twice would make this 2, which is why the fake counts calls and does not just
  // keep a flag.
  EXPECT_EQ(sdk.privacy->accepts, 1);
  ASSERT_TRUE(w.wide->_privacyLinkButton->Click());
  ASSERT_TRUE(w.wide->_termsLinkButton->Click());
  EXPECT_EQ(sdk.privacy->privacyOpened, 1);
  EXPECT_EQ(sdk.privacy->termsOpened, 1);
  // A size change back to tall.
  SetScreen(1080, 1920);
  // The way back uses the other event, so both signals of the orientation service are shown to
  // switch the layout.
  sdk.orientation->sizeChanged.Raise(1080, 1920);
  ASSERT_EQ(w.controller->CurrentWindow(), w.tall);
  w.wide->_acceptButton->onClick.Raise();
  ASSERT_TRUE(w.tall->_acceptButton->Click());
  // One acceptance came from the wide layout before and one from the tall layout now. The raise on
  // the hidden wide button must add nothing, or the count would be 3.
  EXPECT_EQ(sdk.privacy->accepts, 2);
}

// The TCF acceptance comes on top of the ordinary one and does not replace it: accepts is 1 in
// both rounds, while tcfAccepts is 1 only when TCF is needed.
TEST(ConsentWindow, AcceptingRecordsTheTcfAcceptanceWhenItIsNeeded) {
  for (const bool tcf : {false, true}) {
    SCOPED_TRACE(tcf);
    Engine::Statics::ResetAll();
    Services sdk;
    // Set before the window is built, so it holds for anything the controller asks while starting
    // as well as for the tap.
    sdk.privacy->tcfNeeded = tcf;
    Window w = MakeWindow();
    ASSERT_TRUE(w.controller->CurrentWindow()->_acceptButton->Click());
    EXPECT_EQ(sdk.privacy->accepts, 1);
    EXPECT_EQ(sdk.privacy->tcfAccepts, tcf ? 1 : 0);
  }
  // Without the SDK's service the tap is said to do nothing.
  Engine::Statics::ResetAll();
  Window w = MakeWindow();
  // Capturing starts after the window has been built, so errors logged while it opens without
  // services are not counted. The single error belongs to the tap.
  Engine::LogCapture log;
  w.controller->CurrentWindow()->_acceptButton->Click();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST(ConsentWindow, BothLayoutsShowTheAppIconOrTheDefaultOne) {
  {
    Services sdk;
    // Without a configured texture both layouts must fall back to the sprite assigned to the
    // controller.
    VelmoraSDK::Velmora::Settings()->AppIconTexture = nullptr;
    Window w = MakeWindow();
    EXPECT_EQ(w.tall->_iconSource->sprite.Get(), w.defaultIcon);
    EXPECT_EQ(w.wide->_iconSource->sprite.Get(), w.defaultIcon);
  }
  Engine::Statics::ResetAll();
  Services sdk;
  Engine::Texture2D* texture = Engine::Texture2D::Create(64, 32);
  VelmoraSDK::Velmora::Settings()->AppIconTexture = texture;
  Window w = MakeWindow();
  Engine::Sprite* icon = w.tall->_iconSource->sprite.Get();
  ASSERT_NE(icon, nullptr);
  // Comparing pointers shows that one sprite is made and shared by both layouts, not one for each.
  EXPECT_EQ(w.wide->_iconSource->sprite.Get(), icon);
  EXPECT_EQ(icon->texture(), texture);
  EXPECT_EQ(icon->rect().width, 64.f);
  EXPECT_EQ(icon->rect().height, 32.f);
  // The pivot is in pixels and lies at the centre: 64 / 2 = 32 and 32 / 2 = 16. The texture is not
  // square, so swapped sides would be noticed.
  EXPECT_EQ(icon->pivot(), Engine::Vector2(32.f, 16.f));
}

TEST(ConsentWindow, DefaultTextsAreSevenNonEmptyTexts) {
  // The texts are fetched with no window and no services set up, so they must not depend on
  // either.
  const auto texts = CustomPrivacyPolicyController::GetDefaultTexts();
  for (const std::string* t : {&texts.Header, &texts.DefaultDescription, &texts.TcfDescription,
                               &texts.PrivacyPolicyLinkText, &texts.TermsOfUseLinkText, &texts.AcceptButton,
                               &texts.DefaultToTcfDescription})
    EXPECT_FALSE(t->empty());
  // Two equal descriptions would pass the check for empty texts, yet players would read the same
  // words with and without TCF.
  EXPECT_NE(texts.DefaultDescription, texts.TcfDescription);
}

// Runs the real prefab in place of the hand-built window, so references missing from the authored
// content show up here. Widths 1080 and 1200 at height 1920 give 0.5625 and 0.625, one on each
// side of the 0.6 limit.
TEST(ConsentWindow, TheAuthoredWindowPicksItsLayoutAndAccepts) {
  // Without the variable the content folder is looked for under the working directory.
  const char* root = std::getenv("TW_SOURCE_DIR");
  for (const auto& [width, wide] : {std::pair{1080, false}, std::pair{1200, true}}) {
    SCOPED_TRACE(width);
    Engine::Statics::ResetAll();
    Engine::Content::SetFolder(std::filesystem::path(root ? root : ".") / "content");
    SetScreen(width, 1920);
    Services sdk;
    sdk.privacy->tcfNeeded = true;
    // Capturing starts before the prefab is loaded, so the final count of zero covers loading,
    // starting and accepting.
    Engine::LogCapture log;
    Engine::SceneObject* window = Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/custom_privacy_window"));
    Engine::Player::Current().RunFrame();
    auto* controller = window->GetComponent<CustomPrivacyPolicyController>();
    ASSERT_NE(controller, nullptr);
    CustomPrivacyWindowView* shown = controller->CurrentWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown == controller->_landscapeWindow.Get(), wide);
    // Takes a localised label found below the shown layout and expects the TCF term on it, because
    // tcfNeeded was set before the window was created.
    auto* policy = shown->GetComponentInChildren<Platform::Localization::Localize>();
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(policy->Term(), "Privacy/TcfPolicy");
    ASSERT_TRUE(shown->_acceptButton->Click());
    EXPECT_EQ(sdk.privacy->accepts, 1);
    EXPECT_EQ(sdk.privacy->tcfAccepts, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  }
}

// --- the darkening while consent is pending ------------------------------------------------

struct Fade {
  PrivacyPolicyFadeScreen* screen = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
};

// The group starts at alpha 1, so a drop to 0 can only come from the screen under test. Fading in
// means covering (alpha 1) and fading out means uncovering (alpha 0).
Fade MakeFade() {
  Fade f;
  auto* object = Engine::SceneObject::Create("PrivacyFade");
  object->SetActive(false);
  f.group = object->AddComponent<Engine::UI::CanvasGroup>();
  f.group->alpha = 1.f;  // authored covered
  f.screen = object->AddComponent<PrivacyPolicyFadeScreen>();
  f.screen->_fadeIn = StartupTests::AlphaRunner(object, f.group, 1.f, 0.2f);
  f.screen->_fadeOut = StartupTests::AlphaRunner(object, f.group, 0.f, 0.2f);
  object->SetActive(true);
  return f;
}

class CoverTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture. The settings instance is created first and the tween
  // engines are started after it, before any cover is built.
  void SetUp() override {
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
  }
};

TEST_F(CoverTest, WithoutAFormAndWithThePolicyAcceptedItUncoversOnceTheSdkIsReady) {
  Services sdk;
  sdk.privacy->accepted = true;
  Fade f = MakeFade();
  Engine::Player::Current().RunFrames(3);
  EXPECT_EQ(f.group->alpha, 1.f) << "it does not follow enabling or level loads";
  // Alpha is read straight after this raise with no frame in between, so a fade spread over frames
  // would fail the next check.
  VelmoraSDK::Velmora::OnInitialized().Raise();
  EXPECT_EQ(f.group->alpha, 0.f) << "at once";
}

// Two routes lead to uncovering. The wait needs both changeable consent and an accepted policy,
// while the form's own events switch the cover at once whatever the policy says. The steps try one
// condition at a time to keep the routes apart.
TEST_F(CoverTest, TheFormCoversAndTheWaitUncoversOnceThePolicyIsAccepted) {
  Services sdk;
  sdk.consent->formAvailable = true;
  Fade f = MakeFade();
  VelmoraSDK::Velmora::OnInitialized().Raise();
  Engine::Player::Current().RunFrames(3);
  EXPECT_EQ(f.group->alpha, 1.f);
  sdk.consent->mutableConsent = true;
  Engine::Player::Current().RunFrames(3);
  EXPECT_EQ(f.group->alpha, 1.f) << "the policy is not accepted yet";
  sdk.consent->formShowed.Raise();
  EXPECT_EQ(f.group->alpha, 1.f);
  sdk.consent->formClosed.Raise();
  EXPECT_EQ(f.group->alpha, 0.f) << "the form's closing uncovers";
  sdk.consent->formShowed.Raise();
  EXPECT_EQ(f.group->alpha, 1.f) << "and its showing covers";
  sdk.privacy->accepted = true;
  // No event is raised for the acceptance, so the cover has to notice it by itself within these
  // two frames.
  Engine::Player::Current().RunFrames(2);
  EXPECT_EQ(f.group->alpha, 0.f);
  // Destroyed, it hears the form no more.
  Engine::Destroy(f.screen->gameObject());
  // Gives the teardown a frame to run before the listeners are counted.
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(sdk.consent->formShowed.Count(), 0u);
}

// With the service present, the term depends on two answers: no TCF need gives the classic name, a
// need without acceptance the TCF name, and a need after acceptance the moved one. Without the
// service the classic name is used whatever the flags say.
TEST(LocalizedPrivacyPolicy, NamesThePolicyInForce) {
  struct Case {
    bool service, tcfNeeded, accepted;
    const char* term;
  };
  const Case cases[] = {
      {true, false, false, "classic"}, {true, false, true, "classic"}, {true, true, false, "tcf"},
      {true, true, true, "moved"},     {false, true, true, "classic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Engine::Statics::ResetAll();
    Services sdk(true, c.service);
    sdk.privacy->tcfNeeded = c.tcfNeeded;
    // This is the ordinary acceptance. The fake's TCF acceptance stays false, so TCF still counts
    // as needed in the "moved" case.
    sdk.privacy->accepted = c.accepted;
    auto* object = Engine::SceneObject::Create("PolicyLabel");
    object->SetActive(false);
    object->AddComponent<Engine::UI::Text>();
    auto* localize = object->AddComponent<Platform::Localization::Localize>();
    auto* policy = object->AddComponent<LocalizedPrivacyPolicy>();
    policy->_localize = localize;
    policy->_classicGDPR = "classic";
    policy->_tcfGDRP = "tcf";
    policy->_GDRPmovedIntoTcf = "moved";
    object->SetActive(true);
    // No frame is run after activation, so the term must be set while the object is being enabled.
    EXPECT_EQ(localize->Term(), c.term);
  }
}

// --- the cover over interstitials -----------------------------------------------------------------

// An interstitial cover, authored covered; returns the group it fades.
Engine::UI::CanvasGroup* MakeAdCover() {
  auto* object = Engine::SceneObject::Create("InterstitialCover");
  object->SetActive(false);
  auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
  group->alpha = 1.f;
  auto* cover = object->AddComponent<AdFadeScreen>();
  cover->_fadeIn = StartupTests::AlphaRunner(object, group, 1.f, 0.2f);
  cover->_fadeOut = StartupTests::AlphaRunner(object, group, 0.f, 0.2f);
  object->SetActive(true);
  return group;
}

TEST_F(CoverTest, TheAdCoverFollowsTheInterstitialRequestAndItsFailure) {
  AdsTest::Sdk ads;
  AdsTest::Hub hub("0;0;*");
  AdsTest::SdkReady();
  AdsTest::LevelLoaded();
  // The cover is made after the hub is ready and the level has loaded. It is authored at alpha 1,
  // so the 0 checked next shows that it uncovers on being enabled.
  Engine::UI::CanvasGroup* group = MakeAdCover();
  EXPECT_EQ(group->alpha, 0.f) << "uncovered from the start";
  hub.Ads().ShowInterstitial("level_end");
  EXPECT_EQ(group->alpha, 1.f) << "covered once requested";
  // An opening that ends in an error is not followed by a close here, so the failure itself has to
  // uncover, or the game would stay hidden.
  ads.mediation->Open(AdsTest::AdType::Interstitial, AdsTest::AdActionResultType::Error);
  EXPECT_EQ(group->alpha, 0.f) << "the failure uncovers";
  hub.Ads().ShowInterstitial("level_end");
  // A successful opening changes nothing on the cover; only the close that follows lifts it.
  ads.mediation->Open(AdsTest::AdType::Interstitial);
  EXPECT_EQ(group->alpha, 1.f);
  ads.mediation->Close(AdsTest::AdType::Interstitial);
  EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(CoverTest, WithoutAnAdsManagerTheAdCoverStaysUncoveredAndSaysSo) {
  // No hub is built in this test. Capturing must begin before the cover is made, because the error
  // is logged while the cover is being set up.
  Engine::LogCapture log;
  Engine::UI::CanvasGroup* group = MakeAdCover();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(group->alpha, 0.f);
}

}  // namespace
