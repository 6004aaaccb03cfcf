// The debug panel in the bundled game: booted from the content, hidden at
// start, opened by its key, its tabs in order, and the log tab holding the
// start-up lines.
#include <gtest/gtest.h>

#include "debug/debug_panel.hpp"
#include "debug/logger_provider.hpp"
#include "engine/input.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace D = Tarnwick::Core::Runtime::Debugging;

// Returns the first panel on an object that is not destroyed, or null if there is none. Destroyed
// objects can still be in the world's list, so they are skipped.
D::DebugPanel* FindPanel() {
  for (auto& object : Engine::World::Get().objects())
    if (!object->destroyed())
      if (auto* panel = object->GetComponent<D::DebugPanel>()) return panel;
  return nullptr;
}

TEST(BundledDebugPanel, OpensByItsKeyInTheHeadlessGame) {
  TestSupport::BootBundledGame(60);
  D::DebugPanel* panel = FindPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsEnabledPanel()) << "hidden at start";
  auto tabs = D::TabElement::GetTabs(*panel->GetSideMenu()->Content());
  // Must hold before the lines below index up to tabs[4].
  ASSERT_EQ(tabs.size(), 5u);
  EXPECT_EQ(tabs[0]->name(), "TabSystem");
  EXPECT_EQ(tabs[1]->name(), "TabOptions");
  EXPECT_EQ(tabs[2]->name(), "TabABTests");
  EXPECT_EQ(tabs[3]->name(), "TabLogs");
  EXPECT_EQ(tabs[4]->name(), "TabAnalysis");

  // The key is held for exactly one frame and then released, so the panel sees a single press and
  // toggles once.
  Engine::Input::SetKey(Engine::KeyCode::Escape, true);
  Engine::Player::Current().RunFrame();
  Engine::Input::SetKey(Engine::KeyCode::Escape, false);
  EXPECT_TRUE(panel->IsEnabledPanel());

  auto* logs = panel->gameObject()->GetComponent<D::LoggerProvider>();
  ASSERT_NE(logs, nullptr);
  // Logged before the log tab is opened, which shows that messages are collected while the tab is
  // out of view.
  Engine::Debug::LogWarning("seen by the panel");
  EXPECT_EQ(logs->messages().back()->Message, "seen by the panel");
  tabs[3]->Click();  // the logs
  // Gives the panel frames to switch tabs before the test looks for the clear button in the shared
  // header.
  Engine::Player::Current().RunFrames(2);
  EXPECT_TRUE(logs->EnableState());
  EXPECT_NE(logs->clearHeaderButton(), nullptr);
  EXPECT_EQ(logs->clearHeaderButton()->parent(), &panel->GetContentsHeader()->RightContainer());

  TestSupport::QuitBundledGame();
}

}  // namespace
