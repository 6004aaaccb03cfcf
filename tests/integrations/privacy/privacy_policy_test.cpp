// The privacy-policy module: the start-up sequence with and without a consent
// manager, the window's texts by consent state, accepting, the landscape
// threshold and popup sizes, the facade and the game's privacy components.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/screen.hpp"
#include "engine/world.hpp"
#include "integrations/consent/admob_consent_manager.hpp"
#include "integrations/privacy/game_components.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "integrations/privacy/privacy_window.hpp"
#include "integrations/sdk/velmora.hpp"
#include "integrations/webpresenter/in_app_web_presenter.hpp"
#include "platform/localization/localization.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/consent/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Core;
using namespace VelmoraSDK::Module::PrivacyPolicy;
using VelmoraSDK::Velmora;
using VelmoraSDK::VelmoraPrivacyPolicy;
using Platform::Consent::ConsentControl;
using Platform::Services::CallRecord;

namespace {

// Runs the SDK's start-up on a private copy of the content folder and checks what the player would
// see and what ends up stored. A test first stores the choices that should already exist, then
// StartSdk writes the consent answers, binds the modules and initialises, and Frames lets the
// sequence advance before Window searches the world for the controller. Accepting and closing the
// form move it on, again with frames in between. Preferences, world and service locator are shared
// state, so the order of these steps matters.
std::filesystem::path SourceContent() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "content";
}

// The bundled content with the consent stand-in's answers replaced.
void UseContent(std::string_view consentAnswers) {
  // Works on a copy under the persistent data path, so the source tree keeps its own consent
  // answers.
  const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
  std::filesystem::create_directories(folder);
  // The folder may still hold an earlier copy, for example on the second pass of the landscape
  // loop; without overwrite_existing the copy would throw on the first file already there.
  std::filesystem::copy(SourceContent(), folder, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // Must follow the copy, which would otherwise put the bundled answers back. The stream is a
  // temporary, so the file is flushed and closed before the folder is switched.
  std::ofstream(folder / "platform" / "consent.json", std::ios::trunc) << consentAnswers;
  Engine::Content::SetFolder(folder);
}

// Returns the first live controller, or null when there is none. Destroyed objects are skipped
// because the list can still hold them, and the tests read null as "the window is gone".
PrivacyPolicyController* Window() {
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed())
      if (auto* controller = object->GetComponent<PrivacyPolicyController>()) return controller;
  return nullptr;
}

class PrivacyPolicyTest : public ::testing::Test {
 protected:
  // The SDK as the game starts it: the consent manager bound before the
  // first scene, the privacy module after it.
  void StartSdk(std::string_view consentAnswers, bool withConsentManager = true) {
    // The answers go in before any module is configured, so nothing in the start-up can read the
    // bundled ones first.
    UseContent(consentAnswers);
    // Info has to be on for the log checks to mean anything: with it off, the absence of "Request
    // GDPR" would prove nothing.
    SdkTest::StoreLogLevel("Info");
    if (withConsentManager) VelmoraSDK::Module::AdMob::AdMobConfiguration::Configure();
    VelmoraPrivacyPolicy::Subscribe();
    PrivacyPolicyConfiguration::Configure();
    VelmoraSDK::Module::WebPresenter::WebPresenterConfiguration::Configure();
    Velmora::Initialize();
  }
  void Frames(int n) { Engine::Player::Current().RunFrames(n); }
  // Dereferences the resolved pointer unchecked, so call it only after StartSdk has bound the
  // module.
  IPrivacyPolicyService& Service() { return *Velmora::ServiceLocator().Resolve<IPrivacyPolicyService>(); }
  // The default of 0 makes a key that was never written read the same as a declined choice.
  static int Stored(std::string_view key) { return Engine::PlayerPrefs::GetInt(key, 0); }
  static std::string Description(PrivacyPolicyController* window) {
    return window->ActiveWindow()->_descriptionText->text();
  }
};

// With the choice stored and no TCF need, there is no reason left to ask, so no window appears and
// the SDK is ready within three frames.
TEST_F(PrivacyPolicyTest, AcceptedWithoutTcfNeedEndsAtOnce) {
  Engine::PlayerPrefs::SetInt(PrivacyPolicyConstants::GdprKey, 1);
  // Opened before the start-up, because the line it looks for would be written during it.
  Engine::LogCapture log;
  StartSdk(R"({"status": "NotRequired"})");
  Frames(3);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(log.Contains("Request GDPR"));
  EXPECT_TRUE(Velmora::IsInitialized());
}

// Nothing is stored and TCF consent is required, so the window shows the TCF text. Accepting
// stores both keys, and only then does the consent form appear; the SDK counts as initialised once
// that form is closed.
TEST_F(PrivacyPolicyTest, FirstRunShowsTheWindowThenTheConsentForm) {
  Engine::LogCapture log;
  StartSdk(R"({"status": "Required", "formAvailable": true})");
  Frames(3);
  PrivacyPolicyController* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(log.Contains("Velmora:I: Request GDPR"));
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ConsentForm.Load"), 1u) << "loading started meanwhile";
  EXPECT_EQ(Description(window), PrivacyPolicyConstants::DefaultTexts().TcfDescription);
  EXPECT_EQ(window->ActiveWindow()->_headerText->text(), "Thanks for choosing this game");
  EXPECT_EQ(window->ActiveWindow()->_acceptButtonText->text(), "Continue");
  EXPECT_FALSE(ConsentControl()->IsFormShowing()) << "the window comes first";

  // Everything below depends on this click, so the test stops here if the button does not take it.
  ASSERT_TRUE(window->ActiveWindow()->_acceptButton->Click());
  Frames(2);
  EXPECT_EQ(Stored(PrivacyPolicyConstants::GdprKey), 1);
  EXPECT_EQ(Stored(PrivacyPolicyConstants::TcfGdprKey), 1);
  EXPECT_EQ(Window(), nullptr) << "destroyed once accepted";
  ASSERT_TRUE(ConsentControl()->IsFormShowing());
  // The window is done but the form is still open, and the start-up waits for it.
  EXPECT_FALSE(Velmora::IsInitialized());

  ConsentControl()->CloseForm();
  Frames(3);
  EXPECT_TRUE(Velmora::IsInitialized());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(VelmoraSDK::Module::AdMob::AdMobConsentManager::FormNumberKey), 2);
}

// The older choice is stored as 1 while the TCF key still reads 0, which selects a third text,
// neither the default nor the plain TCF one.
TEST_F(PrivacyPolicyTest, AcceptedButTcfChoiceDueShowsDefaultToTcfAndStoresBoth) {
  Engine::PlayerPrefs::SetInt(PrivacyPolicyConstants::GdprKey, 1);
  StartSdk(R"({"status": "Obtained"})");
  Frames(3);
  PrivacyPolicyController* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Description(window), PrivacyPolicyConstants::DefaultTexts().DefaultToTcfDescription);
  window->ActiveWindow()->_acceptButton->Click();
  Frames(3);
  EXPECT_EQ(Stored(PrivacyPolicyConstants::TcfGdprKey), 1);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(Velmora::IsInitialized()) << "consent obtained: no start-up form";
}

// The content says Required, yet with no manager bound the service reports no TCF need. The
// default text is shown and accepting writes only the GDPR key.
TEST_F(PrivacyPolicyTest, WithoutAConsentManagerTheWindowStillRuns) {
  StartSdk(R"({"status": "Required"})", false);
  Frames(3);
  PrivacyPolicyController* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Service().IsTcfGdprNeeded());
  EXPECT_EQ(Description(window), PrivacyPolicyConstants::DefaultTexts().DefaultDescription);
  EXPECT_FALSE(VelmoraPrivacyPolicy::IsConsentFormAvailable());
  VelmoraPrivacyPolicy::ShowUpdateConsentForm();  // nothing to call
  window->ActiveWindow()->_acceptButton->Click();
  Frames(3);
  EXPECT_EQ(Stored(PrivacyPolicyConstants::GdprKey), 1);
  // The player was shown the text without TCF, so that choice stays open and can still be asked
  // for later.
  EXPECT_EQ(Stored(PrivacyPolicyConstants::TcfGdprKey), 0);
  EXPECT_TRUE(Velmora::IsInitialized());
}

TEST_F(PrivacyPolicyTest, LandscapeFromASafeAreaOf481Units) {
  auto& settings = Engine::Player::Current().settings();
  settings.dpi = 160.f;  // one canvas unit per pixel
  settings.screenHeight = 900;
  // Both sides of the threshold. At 481 by 900 the screen is taller than wide and still counts as
  // landscape, so the width in units decides and not the aspect ratio.
  for (const auto& [width, landscape] : {std::pair{481, true}, std::pair{480, false}}) {
    SCOPED_TRACE(width);
    // Makes each width a start-up of its own. The screen values are written again after the reset
    // and before StartSdk, so that the window is built for them.
    Engine::Statics::ResetAll();
    Engine::Player::Current().settings().dpi = 160.f;
    Engine::Player::Current().settings().screenHeight = 900;
    Engine::Player::Current().settings().screenWidth = width;
    StartSdk(R"({"status": "NotRequired"})");
    Frames(3);
    PrivacyPolicyController* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ActiveWindow() == window->_landscapeWindow.Get(), landscape);
    // The layout that was not chosen must be switched off, or both would be on screen together.
    EXPECT_FALSE((landscape ? window->_portraitWindow : window->_landscapeWindow)->gameObject()->activeSelf());
  }
  // The scale factor is dpi / 160: 1080 pixels at 420 dpi are 411 units, portrait.
  Engine::Statics::ResetAll();
  // No screen values are written after this reset, so the player's defaults apply: 1080 / 2.625 is
  // about 411, well below 481.
  StartSdk(R"({"status": "NotRequired"})");
  Frames(3);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->ActiveWindow(), Window()->_portraitWindow.Get());
}

// Calls the size calculation directly, without starting the SDK. The view's own rectangle is the
// input and the popup's rectangle receives the result.
TEST_F(PrivacyPolicyTest, PopupSizeKeepsToItsMaximaAndZeroIsUnbounded) {
  auto* object = Engine::SceneObject::Create("View");
  auto* own = object->AddComponent<Engine::UI::RectTransform>();
  own->sizeDelta = Engine::Vector2(1000.f, 500.f);
  auto* popup = Engine::SceneObject::Create("Popup")->AddComponent<Engine::UI::RectTransform>();
  auto* view = object->AddComponent<PrivacyWindowView>();
  view->_rectTransform = own;
  view->_popupRect = popup;
  view->_widthRelativeToScreen = 0.905f;
  view->_heightRelativeToScreen = 0.5f;
  view->_maxWidth = 0;
  view->_maxHeight = 200;
  view->UpdateViewSize();
  // 1000 * 0.905 = 905 stays because a maximum of 0 sets no limit; 500 * 0.5 = 250 is cut to 200.
  EXPECT_EQ(popup->sizeDelta, Engine::Vector2(905.f, 200.f));
  view->_maxWidth = 700;
  view->_maxHeight = -1;
  view->UpdateViewSize();
  // Now 905 is cut to 700, and the negative maximum leaves 250 alone. The height is 250 and not
  // 100, which shows that the second call starts again from the view's 500 and not from the
  // popup's earlier 200.
  EXPECT_EQ(popup->sizeDelta, Engine::Vector2(700.f, 250.f));
}

TEST_F(PrivacyPolicyTest, LinksAndTheFacade) {
  Engine::PlayerPrefs::SetInt(PrivacyPolicyConstants::GdprKey, 1);
  SdkTest::StoreLogLevel("Info");
  VelmoraPrivacyPolicy::ShowPrivacyPolicy();  // before the SDK: nothing, no line
  StartSdk(R"({"status": "Obtained"})");
  Frames(3);
  int closed = 0;
  // Subscribed well before the form is opened; the lambda holds the local counter by reference, so
  // the form must close within this test.
  VelmoraPrivacyPolicy::OnConsentFormClosed().Add([&] { ++closed; });
  PrivacyPolicyController* window = Window();
  ASSERT_NE(window, nullptr);
  window->ActiveWindow()->_termsLinkButton->Click();
  auto loads = CallRecord::Calls("WebView", "Load");
  // Exactly one load also proves that the call made before the SDK existed opened no page.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].args["url"], "https://example.com/terms");
  window->ActiveWindow()->_acceptButton->Click();
  Frames(3);
  ASSERT_TRUE(Velmora::IsInitialized());

  // Opened only now, so the closing line checked below cannot come from the start-up.
  Engine::LogCapture log;
  EXPECT_TRUE(VelmoraPrivacyPolicy::IsConsentFormAvailable());
  VelmoraPrivacyPolicy::ShowUpdateConsentForm();
  Frames(3);
  ASSERT_TRUE(ConsentControl()->IsFormShowing());
  ConsentControl()->CloseForm();
  Frames(2);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.Contains("Velmora:I: CMP form closed."));
}

// The stored choice together with NotRequired lets the SDK finish without a window, leaving the
// components to be tested on their own.
TEST_F(PrivacyPolicyTest, GameComponentsFollowTheFacade) {
  using namespace Game::Scripts::Integrations;
  Engine::PlayerPrefs::SetInt(PrivacyPolicyConstants::GdprKey, 1);
  StartSdk(R"({"status": "NotRequired"})");
  Frames(3);
  // Builds a checker on an inactive object, fills in its fields and then activates it, so the
  // component first wakes with its settings in place. The result is whether the content object
  // ended up active.
  auto checker = [](bool invert) {
    auto* content = Engine::SceneObject::Create("Content");
    auto* object = Engine::SceneObject::Create("Checker");
    object->SetActive(false);
    auto* c = object->AddComponent<CMPChecker>();
    c->_content = content;
    c->_isInvert = invert;
    object->SetActive(true);
    return content->activeSelf();
  };
  EXPECT_FALSE(checker(false)) << "no form";
  EXPECT_TRUE(checker(true)) << "inverted: shown when no form is there";

  auto* object = Engine::SceneObject::Create("PrivacyButton");
  auto* button = object->AddComponent<Engine::UI::Button>();
  object->AddComponent<PrivacyButton>()->_privacyAction = PrivacyAction::PrivacyPolicyLink;
  // Gives the new component a frame to start before the button is clicked.
  Frames(1);
  button->Click();
  auto loads = CallRecord::Calls("WebView", "Load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].args["url"], "https://example.com/privacy");

  auto* android = Engine::SceneObject::Create("AndroidOnly");
  android->SetActive(false);
  android->AddComponent<DisableAtPlatform>()->_andorid = true;
  android->SetActive(true);
  // No frame has run since the activation, so the component switched its object off while it was
  // being activated.
  EXPECT_FALSE(android->activeSelf());
}

// German is chosen, but several terms have only an English text, which covers both the translation
// and the fall-back to the default language.
TEST_F(PrivacyPolicyTest, TranslatedTextsReachTheWindow) {
  UseContent(R"({"status": "NotRequired"})");
  // Written after UseContent, which sets the folder and would copy the bundled files over it. The
  // font term names "gothic" in German, but only "main" is listed under fonts.
  std::ofstream(Engine::Content::folder() / "platform" / "localization.json") << R"({
    "languages": ["English", "German"],
    "terms": {"H": {"English": "Welcome", "German": "Willkommen"}, "D": {"English": "Read this"},
              "T": {"English": "TCF"}, "P": {"English": "Privacy"}, "U": {"English": "Terms"},
              "A": {"English": "OK"}, "F": {"English": "main", "German": "gothic"}},
    "fonts": {"main": "fonts/main"}})";
  std::filesystem::create_directories(Engine::Content::folder() / "fonts");
  std::ofstream(Engine::Content::folder() / "fonts" / "main.json") << R"({"type": "Engine.Font", "name": "main"})";
  // The language has to be set before the component is activated, since the texts are taken at
  // that moment.
  Platform::Localization::LocalizationManager::SetCurrentLanguage("German");

  auto* object = Engine::SceneObject::Create("Localization");
  object->SetActive(false);
  auto* localization = object->AddComponent<Game::VelmoraStore::VelmoraPrivacyPolicyLocalization>();
  localization->_headerTems = "H";
  localization->_defaultDescriptionTerms = "D";
  localization->_tcfDescriptionTerms = "T";
  localization->_privacyPolicyLinkTextTems = "P";
  localization->_termsOfUseLinkTerms = "U";
  localization->_acceptButtonTerms = "A";
  // Activation puts the texts into the service locator, from where the next line reads them
  // without a frame in between.
  object->SetActive(true);
  Ptr<PrivacyPolicyTexts> texts = Velmora::ServiceLocator().Resolve<PrivacyPolicyTexts>();
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->Header, "Willkommen");
  EXPECT_EQ(texts->DefaultDescription, "Read this") << "the default language's text";
  EXPECT_EQ(texts->DefaultToTcfDescription, "TCF") << "no optional term: the TCF text";

  auto* labelObject = Engine::SceneObject::Create("Label");
  labelObject->SetActive(false);
  auto* label = labelObject->AddComponent<Engine::UI::Text>();
  auto* setter = labelObject->AddComponent<Game::VelmoraStore::LocalizedFontSetter>();
  setter->_fontTerm = "F";
  setter->_text = label;
  labelObject->SetActive(true);
  EXPECT_EQ(label->font.Get(), nullptr) << "no font named gothic";
  // The label's font follows the language change at once, while the texts resolved above stay as
  // they were.
  Platform::Localization::LocalizationManager::SetCurrentLanguage("English");
  ASSERT_NE(label->font.Get(), nullptr);
  EXPECT_EQ(label->font->name(), "main");

  SdkTest::StoreLogLevel("Info");
  // The steps are written out because StartSdk would copy the bundled content over the files
  // prepared here.
  PrivacyPolicyConfiguration::Configure();
  Velmora::Initialize();
  Frames(3);
  ASSERT_NE(Window(), nullptr);
  // Still German although the language is now English: the window uses the texts stored when the
  // component was activated.
  EXPECT_EQ(Window()->ActiveWindow()->_headerText->text(), "Willkommen");
  EXPECT_EQ(Window()->ActiveWindow()->_acceptButtonText->text(), "OK");
}

}  // namespace
