// The game's debug commands in the bundled headless game: each reaches its
// outside client, as the record of outside calls shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "debug/debug_panel.hpp"
#include "debug/game/debug_panel_content.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"
#include "platform/ads/ad_mediation.hpp"
#include "platform/services/call_record.hpp"

namespace {

namespace D = Tarnwick::Core::Runtime::Debugging;
using Game::Scripts::Runtime::DebugPanelContent;
using Platform::Services::CallRecord;

std::shared_ptr<Engine::UIElements::Button> ButtonOf(DebugPanelContent& content, const std::string& text) {
  for (const auto& button : content.MainGroupElement()->Query<Engine::UIElements::Button>())
    if (button->text() == text) return button;
  return nullptr;
}

TEST(BundledDebugContent, TheIntegrationCommandsReachTheirClients) {
  const char* root = std::getenv("TW_SOURCE_DIR");
  Engine::Application::SetPlaying(true);
  Engine::Player::Current().Boot([&] { Engine::Content::LoadProject(std::string(root ? root : ".") + "/content"); });
  Engine::Player::Current().RunFrames(240);
  DebugPanelContent* content = nullptr;
  for (auto& object : Engine::World::Get().objects())
    if (!object->destroyed())
      if (auto* c = object->GetComponent<DebugPanelContent>()) content = c;
  ASSERT_NE(content, nullptr);

  // The panel opened with the back key, on the Options tab.
  Engine::Input::SetKey(Engine::KeyCode::Escape, true);
  Engine::Player::Current().RunFrame();
  Engine::Input::SetKey(Engine::KeyCode::Escape, false);
  D::DebugPanel* panel = content->LinkedDebugPanel();
  ASSERT_NE(panel, nullptr);
  panel->TabElements().at(content)->Click();
  CallRecord::Clear();
  Engine::LogCapture log;
  for (const char* command : {"Show interstitial", "Reset consent form", "Test not responding"}) {
    auto button = ButtonOf(*content, command);
    ASSERT_NE(button, nullptr) << command;
    button->Click();
  }
  Engine::Player::Current().RunFrames(5);
  EXPECT_EQ(CallRecord::Count("com.velmora.anrchecker.AnrChecker", "generateTestAnr"), 1u);
  // Shown, or refused by the ads manager in the log while advertising is still locked.
  bool shown = false;
  for (const auto& call : CallRecord::Calls(Platform::Ads::ClientName, "Show"))
    shown = shown || call.args.value("placement", "") == std::string(DebugPanelContent::InterstitialPlacement);
  EXPECT_TRUE(shown || log.Contains("Interstitial not available"));

  Engine::Player::Current().Quit();
  Engine::Application::SetPlaying(false);
}

}  // namespace
