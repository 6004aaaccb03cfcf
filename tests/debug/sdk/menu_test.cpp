// The SDK debug menu: building from the bundled templates, the opening rules
// of the tab tree, tab clicks, the close button, fitting the content area,
// and what happens without usable templates.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "tests/debug/sdk/support.hpp"

namespace SdkDebugTest {
namespace {

using Strings = std::vector<std::string>;

class SdkDebugMenu : public MenuFixture {};

// Instance() builds the menu on its first call, so Menu() here is what triggers the build; the
// content folder set in SetUp has to be in place by then.
TEST_F(SdkDebugMenu, BuildsHiddenWithModulesSelected) {
  VelmoraSDKDebug& menu = Menu();
  ASSERT_NE(menu.DebugObject(), nullptr);
  EXPECT_FALSE(menu.DebugObject()->activeSelf());
  EXPECT_EQ(menu.ActiveTab(), "Modules");

  const auto& levels = menu.Builder()->TabLevels();
  ASSERT_EQ(levels.size(), 2u);
  ASSERT_EQ(levels.at(0).size(), 1u);
  // A row object is named after the label it belongs to plus "Panel", so the row under "Base" is
  // "BasePanel".
  EXPECT_EQ(levels.at(0)[0]->gameObject()->name(), "BasePanel");
  Strings level1;
  for (const auto& row : levels.at(1)) level1.push_back(row->gameObject()->name());
  EXPECT_EQ(level1, (Strings{"CommandsPanel", "ConfigurationPanel", "DebugPanel"}));
  Strings buttons;
  // The buttons are read as transform children, which checks their order on screen and not just
  // that they exist.
  for (Engine::Transform* child : Row("Base")->transform()->children()) buttons.push_back(child->gameObject()->name());
  EXPECT_EQ(buttons, (Strings{"Commands", "Configuration", "Debug"}));
  EXPECT_EQ(Button("Commands", "Privacy Policy")->_tabLabel->text(), "Privacy Policy");

  // Pages are built for all the branches up front, while only the page of the active tab is
  // switched on.
  EXPECT_EQ(menu.Builder()->Content().size(), 9u);
  EXPECT_EQ(ShownRows(), (Strings{"BasePanel", "ConfigurationPanel"}));
  EXPECT_EQ(Highlighted(), (Strings{"Configuration", "Modules"}));
  EXPECT_EQ(ActivePages(), (Strings{"Modules"}));
}

TEST_F(SdkDebugMenu, TheViewOutlivesSceneLoads) {
  Engine::SceneObject* view = Menu().DebugObject();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->scene(), Engine::SceneManager::PersistentScene());
  // Starts false so that a world without any entry object fails the check below instead of passing
  // unnoticed.
  bool entry = false;
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed() && object->GetComponent<Sdk::DebugPanel::DebugEntry>())
      entry = object->scene() == Engine::SceneManager::PersistentScene();
  EXPECT_TRUE(entry);
}

// A label that has a row of its own leads on to the first leaf below it: "Base" goes to its first
// button "Commands", whose first leaf is "Application". A leaf such as "Settings" opens as itself
// and shows the row that holds it.
TEST_F(SdkDebugMenu, OpeningALabelShowsItsBranchAndFirstLeaf) {
  struct Case {
    std::string label;
    std::string active;
    Strings rows;
    Strings highlighted;
  };
  const std::vector<Case> cases = {
      {"Base", "Application", {"BasePanel", "CommandsPanel"}, {"Commands", "Application"}},
      {"Configuration", "Modules", {"BasePanel", "ConfigurationPanel"}, {"Configuration", "Modules"}},
      {"Debug", "Performance", {"BasePanel", "DebugPanel"}, {"Debug", "Performance"}},
      {"Settings", "Settings", {"BasePanel", "DebugPanel"}, {"Debug", "Settings"}},
      {"Privacy Policy", "Privacy Policy", {"BasePanel", "CommandsPanel"}, {"Commands", "Privacy Policy"}},
      {"IDs", "IDs", {"BasePanel", "ConfigurationPanel"}, {"Configuration", "IDs"}},
  };
  // The cases share one menu and run in sequence, so each also checks that the row, highlight and
  // page left by the case before it are cleared. For example, "Debug" must hide the
  // ConfigurationPanel that "Configuration" has just shown.
  for (const Case& c : cases) {
    Menu().OpenTab(c.label);
    EXPECT_EQ(Menu().ActiveTab(), c.active) << c.label;
    EXPECT_EQ(ShownRows(), c.rows) << c.label;
    EXPECT_EQ(Highlighted(), c.highlighted) << c.label;
    EXPECT_EQ(ActivePages(), Strings{c.active}) << c.label;
  }
}

TEST_F(SdkDebugMenu, AnUnknownLabelChangesNothing) {
  // The capture has to exist before OpenTab, as it can only report what is logged during its
  // lifetime.
  Engine::LogCapture log;
  Menu().OpenTab("Nowhere");
  EXPECT_EQ(Menu().ActiveTab(), "Modules");
  EXPECT_EQ(ActivePages(), (Strings{"Modules"}));
  EXPECT_TRUE(log.Contains("Velmora:E: No tab Nowhere in the debug menu", Engine::LogLevel::Error));
}

// Fitting is deferred: showing the view or changing the tab asks for it, and the height is set
// during the next frame.
TEST_F(SdkDebugMenu, TheContentAreaTakesWhatTheTabRowsLeave) {
  Menu().SetDebugActive(true);
  auto* view = Menu().Builder()->CoreView();
  // Moves the tab rows 20 down from the top, which the fitted height has to allow for as well.
  view->TabsParent()->anchoredPosition.y = -20.f;
  Engine::UI::RectTransform* content = view->ContentParent();
  // A height of 1 is one that no fit would produce, so the value shows at each point whether a fit
  // has run.
  content->sizeDelta.y = 1.f;
  Frames(1);
  // The screen height of 1920 less 240 for the tab rows less the offset of 20 gives 1660.
  const float fitted = 1920.f - 240.f - 20.f;
  EXPECT_FLOAT_EQ(content->sizeDelta.y, fitted) << "one frame after the view is shown";

  // The active tab again: no fit is asked for.
  content->sizeDelta.y = 1.f;
  Menu().OpenTab("Modules");
  // More frames than a fit needs, so a late one would also be noticed.
  Frames(3);
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 1.f);

  Menu().OpenTab("IDs");
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 1.f) << "the fit waits a frame";
  Frames(1);
  EXPECT_FLOAT_EQ(content->sizeDelta.y, fitted);
}

TEST_F(SdkDebugMenu, TabButtonsOpenTheirTab) {
  Menu().SetDebugActive(true);
  // "Debug" on the base row is a branch, so a click follows the same rule as OpenTab and ends at
  // its first leaf, "Performance".
  ASSERT_TRUE(Button("Base", "Debug")->_button->Click());
  EXPECT_EQ(Menu().ActiveTab(), "Performance");
  EXPECT_EQ(ShownRows(), (Strings{"BasePanel", "DebugPanel"}));
  EXPECT_EQ(Highlighted(), (Strings{"Debug", "Performance"}));

  // A leaf on the row already shown: the row stays and just the highlight and the page move.
  ASSERT_TRUE(Button("Debug", "Settings")->_button->Click());
  EXPECT_EQ(Menu().ActiveTab(), "Settings");
  EXPECT_EQ(Highlighted(), (Strings{"Debug", "Settings"}));
  EXPECT_EQ(ActivePages(), (Strings{"Settings"}));

  // Buttons of a hidden row are not there to press.
  EXPECT_FALSE(Button("Commands", "Analytics")->_button->Click());
  EXPECT_EQ(Menu().ActiveTab(), "Settings");
}

TEST_F(SdkDebugMenu, TheCloseButtonHidesTheViewEveryTime) {
  auto& close = *Menu().Builder()->CoreView()->_closeButton;
  // Several rounds are needed, because a listener added at each showing would still count 1 in the
  // first round and reach 2 in the second.
  for (int i = 0; i < 3; ++i) {
    Menu().SetDebugActive(true);
    EXPECT_TRUE(Menu().DebugObject()->activeSelf());
    EXPECT_EQ(close.onClick.Count(), 1u) << "showing again adds no second listener";
    // Goes through the button itself, so the assertion also proves that the button can be pressed
    // while the view is shown.
    ASSERT_TRUE(close.Click());
    EXPECT_FALSE(Menu().DebugObject()->activeSelf());
  }
}

// A content folder of its own, with the bundled prefabs and the given
// templates asset (none: no asset at all).
void UseTemplates(const char* debugObjects) {
  // Call this before the first Menu(), since the menu reads its templates when it is built. The
  // folder set here replaces the bundled one chosen in SetUp.
  const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
  // Also creates the content folder itself, which the recursive copy below needs as an existing
  // parent for its "debug" target.
  std::filesystem::create_directories(folder / "resources");
  std::filesystem::copy(SourceContent() / "debug", folder / "debug", std::filesystem::copy_options::recursive);
  // The temporary stream is closed at the end of this statement, so the asset is complete on disk
  // before the folder is put to use.
  if (debugObjects) std::ofstream(folder / "resources" / "DebugObjects.json") << debugObjects;
  Engine::Content::SetFolder(folder);
}

TEST_F(SdkDebugMenu, WithoutTemplatesItLogsAndStaysEmpty) {
  UseTemplates(nullptr);
  // Placed between choosing the templates and the first Menu() call, because the error is logged
  // during the build.
  Engine::LogCapture log;
  VelmoraSDKDebug& menu = Menu();
  EXPECT_TRUE(log.Contains("Velmora:E: No debug objects in resources DebugObjects", Engine::LogLevel::Error));
  EXPECT_EQ(menu.DebugObject(), nullptr);
  EXPECT_EQ(menu.ActiveTab(), "None");
  // Without a view these calls have nothing to act on; the point is that they return normally, and
  // that CreateButton names the tab it could not find.
  menu.OpenTab("IDs");
  menu.SetDebugActive(true);
  menu.CreateButton("Application", "Game", "Press", {}, {}, [] {});
  EXPECT_TRUE(log.Contains("Velmora:E: No menu data for tab Application! Please check DebugConfig configuration"));
}

TEST_F(SdkDebugMenu, ATemplateWithoutItsComponentIsRefused) {
  // Both fields point at the entry prefab. It is right for _debugEntry, but it carries no
  // DebugCoreView, so the copy made for _debugCoreView has to be thrown away again.
  UseTemplates(R"({"type": "VelmoraSDK.Module.Debug.Configuration.DebugObjects",
                   "fields": {"_debugEntry": {"asset": "debug/sdk/entry"},
                              "_debugCoreView": {"asset": "debug/sdk/entry"}}})");
  Engine::LogCapture log;
  EXPECT_EQ(Menu().DebugObject(), nullptr);
  EXPECT_TRUE(log.Contains("Velmora:E: Debug template _debugCoreView has no DebugCoreView"));
  // Lets the end-of-frame teardown of the refused copy finish before the objects are counted.
  Frames(1);
  // Both copies come from one prefab and would share this name, so a count of 2 would mean that
  // the refused one was left behind.
  std::size_t views = 0;
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed() && object->name() == "VelmoraSDKDebugEntry(Clone)") ++views;
  EXPECT_EQ(views, 1u) << "the refused copy is gone, the entry stays";
}

TEST_F(SdkDebugMenu, MissingRowsStillLeaveThePages) {
  // The asset leaves out _debugTabPanel, so no row can be made, while the templates for pages,
  // sections and info lines are present.
  UseTemplates(R"({"type": "VelmoraSDK.Module.Debug.Configuration.DebugObjects",
                   "fields": {"_debugCoreView": {"asset": "debug/sdk/core_view"},
                              "_tabContent": {"asset": "debug/sdk/tab_content"},
                              "_contentSection": {"asset": "debug/sdk/content_section"},
                              "_debugInfo": {"asset": "debug/sdk/info"}}})");
  Engine::LogCapture log;
  VelmoraSDKDebug& menu = Menu();
  EXPECT_TRUE(log.Contains("Velmora:E: No debug template _debugTabPanel in DebugObjects"));
  EXPECT_TRUE(menu.Builder()->TabLevels().empty());
  EXPECT_EQ(menu.Builder()->Content().size(), 9u);
  // With no rows to show or highlight, opening a tab must still switch to its page.
  menu.OpenTab("Settings");
  EXPECT_EQ(ActivePages(), (Strings{"Settings"}));
  // Elements can still be added too: the section is made inside the page, which does not depend on
  // the rows.
  menu.CreateInfo("Settings", "About", "Version", "1");
  EXPECT_EQ(Elements<Sdk::DebugElements::DebugInfo>("Settings", "About").size(), 1u);
}

}  // namespace
}  // namespace SdkDebugTest
