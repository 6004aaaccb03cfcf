// The SDK debug menu in the bundled game: the widget of the main scene opens
// the menu built from the bundled templates, without an error line.
#include <gtest/gtest.h>

#include "debug/sdk/widget.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "tests/debug/sdk/support.hpp"
#include "tests/support/bundled_game.hpp"

namespace SdkDebugTest {
namespace {

TEST(BundledSdkDebugMenu, TheWidgetOpensItInTheHeadlessGame) {
  TestSupport::BootBundledGame(120);
  Sdk::DebugPanel::DebugWidget* widget = nullptr;
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed())
      if (auto* w = object->GetComponent<Sdk::DebugPanel::DebugWidget>()) widget = w;
  ASSERT_NE(widget, nullptr);

  Engine::LogCapture log;
  Engine::UI::PointerEventData tap;
  Engine::UI::ExecuteEvents::Execute(widget->gameObject(), tap, &Sdk::DebugPanel::DebugWidget::OnPointerDown);
  Engine::UI::ExecuteEvents::Execute(widget->gameObject(), tap, &Sdk::DebugPanel::DebugWidget::OnPointerUp);
  Engine::Player::Current().RunFrames(3);
  VelmoraSDKDebug& menu = VelmoraSDKDebug::Instance();
  ASSERT_NE(menu.DebugObject(), nullptr);
  EXPECT_TRUE(menu.DebugObject()->activeInHierarchy());
  EXPECT_EQ(menu.ActiveTab(), "Modules");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);

  TestSupport::QuitBundledGame();
}

}  // namespace
}  // namespace SdkDebugTest
