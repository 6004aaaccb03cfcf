// The in-app web presenter: one view at a time, its toolbar, closing, load
// errors from the stand-in's answers, and the frame on screen-size changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content.hpp"
#include "engine/player.hpp"
#include "integrations/sdk/velmora.hpp"
#include "integrations/webpresenter/in_app_web_presenter.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Core;
using VelmoraSDK::Module::WebPresenter::InAppWebPresenter;
using VelmoraSDK::Module::WebPresenter::WebPresenterModuleInstaller;
using VelmoraSDK::Velmora;
using Platform::Services::CallRecord;

namespace {

// Every test begins with the SDK already started and the in-app presenter in place, counting how
// often it reports being shown and closed.
class WebPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdkTest::StoreLogLevel("Info");
    // The installer has to be added before Initialize, as modules are not accepted once start-up
    // is over.
    Velmora::ServiceLocator().AddInstaller(std::make_shared<WebPresenterModuleInstaller>());
    Velmora::Initialize();
    // Start-up completes at the end of this frame.
    Engine::Player::Current().RunFrame();
    // A borrowed pointer: the presenter is a component on the SDK's root object.
    presenter = dynamic_cast<InAppWebPresenter*>(Velmora::WebPresenter().get());
    ASSERT_NE(presenter, nullptr) << "the module replaced the native presenter";
    presenter->OnShowed().Add([this] { ++showed; });
    presenter->OnClosed().Add([this] { ++closed; });
  }
  // Asks the presenter afresh on each call, since closing and reopening changes the view. With no
  // view the cast yields null, so a test must open one before using the result.
  Platform::WebView::StandInWebView* View() {
    return dynamic_cast<Platform::WebView::StandInWebView*>(presenter->View());
  }

  InAppWebPresenter* presenter = nullptr;
  int showed = 0, closed = 0;
};

TEST_F(WebPresenterTest, ReplacesTheNativePresenter) {
  Engine::SceneObject* root = Velmora::Instance().RootObject();
  // The native component is gone from the root, so the two presenters do not exist side by side.
  EXPECT_EQ(root->GetComponent<NativeWebPresenter>(), nullptr);
  EXPECT_EQ(root->GetComponent<InAppWebPresenter>(), presenter);
}

TEST_F(WebPresenterTest, SecondOpenIsRefusedAndCloseAllowsANewOne) {
  Engine::LogCapture log;
  presenter->Show("https://example.com/privacy");
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(View()->shown());
  EXPECT_EQ(showed, 1);
  // Toolbar and zoom settings are checked through the recorded platform calls, each with the
  // arguments it was given.
  auto done = CallRecord::Calls("WebView", "SetEmbeddedToolbarDoneButtonText");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].args["text"], "CLOSE");
  EXPECT_EQ(CallRecord::Calls("WebView", "SetEmbeddedToolbarBackgroundColor")[0].args["color"],
            nlohmann::ordered_json({1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(CallRecord::Calls("WebView", "Show")[0].args["fade"], false);
  EXPECT_EQ(CallRecord::Count("WebView", "SetZoomEnabled"), 1u);

  // Refused because the first view is still open. The refusal line masks the query value, and the
  // Load count stays at 1.
  presenter->OpenURL("https://example.com/terms?session=abc123");
  EXPECT_TRUE(log.Contains(
      "Velmora:I: Can't open url 'https://example.com/terms?session=****', cause web view already displayed!"));
  EXPECT_EQ(View()->url(), "https://example.com/privacy") << "the first view stays";
  EXPECT_EQ(CallRecord::Count("WebView", "Load"), 1u);

  // The close is expected after the next frame. A further frame then checks that it is reported
  // once and not on every frame.
  View()->UserClose();
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(presenter->IsWebViewActive());
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(closed, 1);

  // Closing has released the presenter, so the same object opens a second view and Load is called
  // again.
  presenter->OpenURL("https://example.com/terms");
  EXPECT_EQ(showed, 2);
  EXPECT_EQ(CallRecord::Count("WebView", "Load"), 2u);
}

TEST_F(WebPresenterTest, FrameFollowsTheScreenOnlyWhileOpen) {
  auto& settings = Engine::Player::Current().settings();
  settings.screenWidth = 2000;
  Engine::Player::Current().RunFrame();
  // The width changed while nothing was open, so no frame may be sent to the platform.
  EXPECT_EQ(CallRecord::Count("WebView", "SetFrame"), 0u);
  presenter->OpenURL("https://example.com/privacy");
  // Opening takes the size of that moment: the new width of 2000 and the untouched height of 1920.
  EXPECT_EQ(View()->frame(), (Engine::Rect{0.f, 0.f, 2000.f, 1920.f}));
  settings.screenWidth = 1920;
  settings.screenHeight = 1080;
  // An open view picks up the changed size within one frame.
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(View()->frame(), (Engine::Rect{0.f, 0.f, 1920.f, 1080.f}));
}

TEST_F(WebPresenterTest, LoadFailuresComeFromTheAnswersAndKeepTheViewOpen) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "web-view-answers";
  std::filesystem::create_directories(folder / "platform");
  // The stream is a temporary that closes at the end of this statement, so the answers are fully
  // on disk before the content folder is switched.
  std::ofstream(folder / "platform" / "web_view.json")
      << R"({"loadFailures": {"https://down.example.com/": {"status": 503, "error": "Service Unavailable"}}})";
  Engine::Content::SetFolder(folder);
  Engine::LogCapture log;
  presenter->OpenURL("https://down.example.com/");
  EXPECT_FALSE(log.Contains("load failed")) << "reported on the main thread in the next frame";
  Engine::Player::Current().RunFrame();
  EXPECT_TRUE(log.Contains(
      "Velmora:I: URL 'https://down.example.com/' load failed with status '503', error: 'Service Unavailable'"));
  // A failed load is only logged; the view stays until it is closed.
  EXPECT_TRUE(presenter->IsWebViewActive());
  std::filesystem::remove_all(folder);
}

}  // namespace
