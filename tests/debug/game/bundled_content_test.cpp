// The game's debug commands in the bundled headless game: each reaches its
// outside client, as the record of outside calls shows.
#include <gtest/gtest.h>

#include "debug/debug_panel.hpp"
#include "debug/game/debug_panel_content.hpp"
#include "engine/content.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"
#include "platform/ads/ad_mediation.hpp"
#include "platform/notifications/local_notifications.hpp"
#include "platform/services/call_record.hpp"
#include "tests/support/bundled_game.hpp"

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
  TestSupport::BootBundledGame(240);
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

  // The authored references of the other groups are bound to the game's own members and assets.
  log.Clear();
  ASSERT_TRUE(content->_keys.HasReference());
  content->_keys.SetValue(1);
  ButtonOf(*content, "+3")->Click();
  EXPECT_EQ(content->_keys.Value(), 4);
  ButtonOf(*content, "-3")->Click();
  ButtonOf(*content, "-3")->Click();
  EXPECT_EQ(content->_keys.Value(), 0);
  CallRecord::Clear();
  ButtonOf(*content, "Push 1")->Click();
  Engine::Player::Current().RunFrames(30);
  ASSERT_NE(content->_notificationsController.Get(), nullptr);
  const auto first = content->_notificationsStorage->GetNotificationData(0);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(content->_notificationsController->Title(), first->first);
  EXPECT_GE(CallRecord::Count(Platform::Notifications::ClientName, "SendNotification"), 1u);
  bool abTab = false;
  for (const auto& [provider, tab] : panel->TabElements())
    abTab = abTab || provider->GetTabName() == "ABTests";
  EXPECT_TRUE(abTab);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);

  TestSupport::QuitBundledGame();
}

}  // namespace
