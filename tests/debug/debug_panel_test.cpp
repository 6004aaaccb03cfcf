/*
 * Tests the debug panel as a whole: the tree it completes around its root, its tabs, its side
 * menu, the ways to show and hide it, and the space it reserves for safe areas. The tests build a
 * panel through the fixture, or by hand where a setting has to point to a component, then act as a
 * user would and read elements and provider counters. Some effects are immediate and others wait
 * for a frame: hiding the panel disables the selected provider at once, while a newly selected tab
 * enables its provider one layout later.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.hpp"
#include "tests/debug/panel_fixture.hpp"

namespace DebugTests {

// content_provider_test.cpp adds this component too and has no registration of its own for it.
ENGINE_REGISTER(CountingProvider, "DebugTests.CountingProvider", "DebugTests")

namespace {

using D::DebugPanel;
using D::SafeAreaZone;
using D::StyleClasses;

class PanelTest : public PanelFixture {
 protected:
  // Priority and name are set straight after the component is added, before the build ends,
  // because the panel sorts and names its tabs from them at start. Call it only while the object
  // is still being built.
  CountingProvider* AddProvider(Engine::SceneObject& o, int priority, const std::string& name) {
    auto* p = o.AddComponent<CountingProvider>();
    p->priority = priority;
    p->tabName = name;
    return p;
  }
};

TEST_F(PanelTest, CompletesTheTree) {
  Build();
  UI::VisualElement& r = root();
  UI::VisualElement* top = r.parent();
  ASSERT_NE(top, nullptr);
  // The widgets layer comes before the root among the parent's children, so an open panel is drawn
  // above the widgets and takes their touches.
  ASSERT_EQ(top->ElementAt(0)->name(), "WidgetsParent");
  EXPECT_EQ(top->ElementAt(1), &r);
  UI::VisualElement* widgets = top->ElementAt(0);
  ASSERT_EQ(widgets->childCount(), 3u);
  EXPECT_EQ(widgets->ElementAt(0)->name(), "SafeAreaTop");
  EXPECT_EQ(widgets->ElementAt(1)->name(), "WidgetsContent");
  EXPECT_EQ(widgets->ElementAt(2)->name(), "SafeAreaBottom");
  // Ignore lets touches on empty parts of the layer pass through to what lies below.
  EXPECT_EQ(widgets->pickingMode, UI::PickingMode::Ignore);
  EXPECT_EQ(panel->WidgetsContent()->pickingMode, UI::PickingMode::Ignore);
  EXPECT_TRUE(r.ClassListContains(StyleClasses::debugPanelRoot));
  EXPECT_EQ(r.ElementAt(0)->name(), "SafeAreaTop");
  EXPECT_EQ(r.ElementAt(r.childCount() - 1)->name(), "SafeAreaBottom");

  auto* header = panel->GetContentsHeader();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->ClassListContains(StyleClasses::background));
  EXPECT_TRUE(panel->GetSideMenu()->ClassListContains(StyleClasses::background));
  ASSERT_EQ(header->childCount(), 4u);
  EXPECT_TRUE(header->ElementAt(0)->ClassListContains("dp-menu-button"));
  EXPECT_EQ(header->ElementAt(1)->name(), "LeftZone");
  EXPECT_EQ(header->ElementAt(2)->name(), "RightZone");
  EXPECT_TRUE(header->ElementAt(3)->ClassListContains("dp-close-button"));
  EXPECT_TRUE(header->ElementAt(3)->ClassListContains(StyleClasses::headerButton));
}

TEST_F(PanelTest, ASecondEnableKeepsTheTree) {
  Build();
  const std::size_t before = root().parent()->childCount();
  // Enabling again must find the elements of the first run and not add them twice: the header
  // would otherwise grow beyond its 4 children.
  panel->SetEnabled(false);
  panel->SetEnabled(true);
  EXPECT_EQ(root().parent()->childCount(), before);
  EXPECT_EQ(panel->GetContentsHeader()->childCount(), 4u);
}

TEST_F(PanelTest, AMissingElementIsLoggedAndStopsInitialisation) {
  // Created before the build, since the error is logged while the panel starts.
  Engine::LogCapture log;
  CountingProvider* provider = nullptr;
  Build([&](Engine::SceneObject& o) { provider = AddProvider(o, 0, "A"); }, false, /*withSideMenu=*/false);
  EXPECT_TRUE(log.Contains("Query element with name SideMenu and type SideMenu not found", Engine::LogLevel::Error));
  // Initialisation stops before any tab is made, so the provider is never asked for its content
  // either.
  EXPECT_TRUE(panel->TabElements().empty());
  EXPECT_EQ(provider->populated, 0);
}

TEST_F(PanelTest, HiddenAtStartRaisesTheStateOnce) {
  int raised = 0;
  bool last = true;
  // Subscribing before the build would need the panel: count through a provider instead.
  CountingProvider* provider = nullptr;
  Build([&](Engine::SceneObject& o) { provider = AddProvider(o, 0, "A"); }, /*hideAtStart=*/true);
  // Added after the build, so whatever was raised during the start is not counted; the single
  // raise comes from ToggleDrawing below.
  panel->onEnableStateChanged.Add([&](bool s) { ++raised, last = s; });
  EXPECT_FALSE(panel->IsEnabledPanel());
  EXPECT_FALSE(root().enabledSelf());
  EXPECT_FALSE(root().visible);
  EXPECT_FALSE(provider->EnableState());
  panel->ToggleDrawing();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(last);
}

TEST_F(PanelTest, ThreeTouchesToggleAndLockOutFor20Frames) {
  Build();
  ASSERT_TRUE(panel->IsEnabledPanel());
  // The three fingers stay down until Touches(0). Frame N hides the panel, the next 20 frames
  // ignore the touches, and frame N + 21 shows it again because they are still held.
  Touches(3);
  Frame();  // frame N
  EXPECT_FALSE(panel->IsEnabledPanel());
  for (int i = 1; i <= 20; ++i) {
    Frame();
    EXPECT_FALSE(panel->IsEnabledPanel()) << "frame N+" << i;
  }
  Frame();  // N + 21 reads the touches again
  EXPECT_TRUE(panel->IsEnabledPanel());
  Touches(0);
  // Thirty frames outlast the lock-out begun by the second toggle; without them the two-finger
  // check below would pass merely because touches were being ignored.
  Frames(30);
  EXPECT_TRUE(panel->IsEnabledPanel());
  Touches(2);
  Frame();
  EXPECT_TRUE(panel->IsEnabledPanel()) << "two fingers are not enough";
}

TEST_F(PanelTest, TheKeyToggles_AlsoDuringTheLockOut) {
  Build();
  PressKey(Engine::KeyCode::Escape);
  EXPECT_FALSE(panel->IsEnabledPanel());
  // The key has hidden the panel, so this touch shows it and starts the lock-out that the next key
  // press falls into.
  Touches(3);
  Frame();
  EXPECT_TRUE(panel->IsEnabledPanel());
  PressKey(Engine::KeyCode::Escape);
  EXPECT_FALSE(panel->IsEnabledPanel()) << "the key works during the lock-out";
  // The fingers are still down as well, but the lock-out covers this frame, so neither input
  // toggles.
  Frame();
  EXPECT_FALSE(panel->IsEnabledPanel()) << "a held key goes down once";
}

TEST_F(PanelTest, WithoutMultitouchTouchesNeverToggle) {
  Build();
  // Changed after the build on purpose: the setting is read while the panel runs, not just at
  // start.
  panel->_baseSettings.activateWithMultitouch.Enabled = false;
  Touches(5);
  Frames(3);
  EXPECT_TRUE(panel->IsEnabledPanel());
  PressKey(Engine::KeyCode::Escape);
  EXPECT_FALSE(panel->IsEnabledPanel());
}

TEST_F(PanelTest, TabsFollowPriorityAndTheLowestIsSelectedFirst) {
  CountingProvider *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  // Added out of order, so the expected sequence 0, 100, 100, 200 can come only from sorting, and
  // the two equal entries show that the sort is stable.
  Build([&](Engine::SceneObject& o) {
    a = AddProvider(o, 200, "Logs");
    b = AddProvider(o, 0, "System");
    c = AddProvider(o, 100, "Options");
    d = AddProvider(o, 100, "Options2");  // equal priority keeps component order
  });
  auto* content = panel->GetSideMenu()->Content();
  auto tabs = D::TabElement::GetTabs(*content);
  ASSERT_EQ(tabs.size(), 4u);
  EXPECT_EQ(tabs[0]->name(), "TabSystem");
  EXPECT_EQ(tabs[1]->name(), "TabOptions");
  EXPECT_EQ(tabs[2]->name(), "TabOptions2");
  EXPECT_EQ(tabs[3]->name(), "TabLogs");
  EXPECT_TRUE(tabs[0]->ClassListContains(StyleClasses::tab));
  EXPECT_TRUE(tabs[0]->Selected());
  EXPECT_FALSE(tabs[1]->Selected());
  // The content of a tab that is not selected stays in the tree and is only hidden by a class.
  EXPECT_TRUE(c->MainGroupElement()->ClassListContains(StyleClasses::hidden));
  EXPECT_FALSE(b->MainGroupElement()->ClassListContains(StyleClasses::hidden));
  EXPECT_EQ(D::TabElement::FirstOrDefault(*content, "Logs"), tabs[3]);
  EXPECT_EQ(D::TabElement::FirstOrDefault(*content, "Nope"), nullptr);

  // The enable state follows one layout later.
  Frame();
  EXPECT_TRUE(b->EnableState());
  EXPECT_EQ(b->enabledCalls, 1);
  EXPECT_FALSE(a->EnableState());
  (void)d;
}

TEST_F(PanelTest, TheFirstProviderSettingPicksTheFirstTab) {
  // Built by hand because the setting needs a reference to a provider that already exists on the
  // object. The fixture's own members are filled in, so helpers such as TabOf work as usual.
  auto& world = Engine::World::Get();
  world.BeginBuild();
  object = Engine::SceneObject::Create("DebugPanel");
  document = object->AddComponent<UI::UIDocument>();
  document->sourceAsset = Engine::Ref<UI::VisualTreeAsset>(PanelTree());
  AddProvider(*object, 0, "System");
  auto* logs = AddProvider(*object, 200, "Logs");
  panel = object->AddComponent<D::DebugPanel>();
  panel->_baseSettings.hideAtStart = false;
  // By priority System, at 0, would be selected first; the setting overrides that in favour of
  // Logs, at 200.
  panel->_baseSettings._firstProvider = {true, Engine::Ref<Engine::Component>(logs)};
  world.EndBuild();
  EXPECT_TRUE(TabOf(logs).Selected());
}

TEST_F(PanelTest, SelectingTabsEnablesAndDisablesProviders) {
  CountingProvider *sys = nullptr, *logs = nullptr;
  Build([&](Engine::SceneObject& o) {
    sys = AddProvider(o, 0, "System");
    logs = AddProvider(o, 200, "Logs");
  });
  // The first tab is selected during the build, but its provider is enabled only with this frame.
  Frame();
  ASSERT_EQ(sys->enabledCalls, 1);
  TabOf(logs).Click();
  Frame();
  EXPECT_EQ(sys->disabledCalls, 1);
  EXPECT_EQ(logs->enabledCalls, 1);
  EXPECT_TRUE(logs->EnableState());
  TabOf(logs).Click();  // already selected: nothing
  Frame();
  EXPECT_EQ(logs->enabledCalls, 1);

  panel->ToggleDrawing();  // hide
  // No Frame call comes before this check: hiding disables the provider of the selected tab at
  // once, and showing the panel enables the same one again, its second time.
  EXPECT_EQ(logs->disabledCalls, 1);
  EXPECT_FALSE(logs->EnableState());
  panel->ToggleDrawing();
  EXPECT_EQ(logs->enabledCalls, 2);
}

TEST_F(PanelTest, ATabClickClosesTheMenuAtTheEndOfTheFrame) {
  CountingProvider *sys = nullptr, *logs = nullptr;
  Build([&](Engine::SceneObject& o) {
    sys = AddProvider(o, 0, "System");
    logs = AddProvider(o, 200, "Logs");
  });
  Frame();
  auto* menu = panel->GetSideMenu();
  auto& tab = TabOf(logs);
  EXPECT_FALSE(tab.visible) << "tabs show only while the menu is open";
  menu->ToggleMenu();
  EXPECT_TRUE(menu->IsMenuOpened());
  EXPECT_TRUE(tab.visible);
  Frame();
  auto contentParent = root().Q("ContentParent");
  // The open menu pushes the content 300 to the right. Closed, the content is back at 0 and the
  // menu sits at -300, outside the left edge.
  EXPECT_EQ(contentParent->style().left->value, 300.f);

  tab.Click();
  EXPECT_TRUE(tab.Selected());
  EXPECT_TRUE(menu->IsMenuOpened()) << "closing waits for the end of the frame";
  Frame();
  EXPECT_FALSE(menu->IsMenuOpened());
  EXPECT_EQ(contentParent->style().left->value, 0.f);
  EXPECT_EQ(menu->style().left->value, -300.f);
  EXPECT_FALSE(tab.visible);
  (void)sys;
}

TEST_F(PanelTest, HidingThePanelClosesTheMenu) {
  Build();
  panel->GetSideMenu()->ToggleMenu();
  panel->ToggleDrawing();
  // Checked without a frame: hiding the panel closes the menu at once, unlike a tab click, which
  // waits for the end of the frame.
  EXPECT_FALSE(panel->GetSideMenu()->IsMenuOpened());
}

TEST_F(PanelTest, TheCloseButtonAndTheCancelPlaceholder) {
  Build();
  auto* header = panel->GetContentsHeader();
  // Child 3 is the close button, as CompletesTheTree checks. The cast itself checks nothing, so a
  // changed header order has to be followed here.
  static_cast<UI::Button*>(header->ElementAt(3))->Click();
  EXPECT_FALSE(panel->IsEnabledPanel());
  panel->ToggleDrawing();
  panel->GetSideMenu()->ToggleMenu();
  root().Q<UI::Button>("MenuCancelPlaceholder")->Click();
  Frame();
  EXPECT_FALSE(panel->GetSideMenu()->IsMenuOpened());
}

TEST_F(PanelTest, SafeAreaReservations) {
  Build();
  // Walks from the root's parent, because the panel and the widgets layer each have a zone of the
  // same name and a reservation has to reach both.
  auto zones = [&](const char* name) {
    std::vector<UI::VisualElement*> out;
    root().parent()->Walk([&](UI::VisualElement& e) {
      if (e.name() == name) out.push_back(&e);
    });
    return out;
  };
  // The loops below would pass without checking anything on an empty list, so the count is
  // asserted first.
  ASSERT_EQ(zones("SafeAreaBottom").size(), 2u);
  // The height is a share of the screen: 100 / 2000 = 5 %. A later call with the same name
  // replaces the reservation, and 0 gives the space back.
  panel->SetSafeAreaModifier(SafeAreaZone::Bottom, "banner", 100);  // of 2000 pixels
  for (auto* z : zones("SafeAreaBottom")) EXPECT_EQ(*z->style().height, UI::Length::Percent(5.f));
  panel->SetSafeAreaModifier(SafeAreaZone::Bottom, "banner", 0);
  for (auto* z : zones("SafeAreaBottom")) EXPECT_EQ(*z->style().height, UI::Length::Percent(0.f));
  panel->SetSafeAreaModifier(SafeAreaZone::Bottom, "banner", 30);  // 1.5 % rounds to even
  for (auto* z : zones("SafeAreaBottom")) EXPECT_EQ(*z->style().height, UI::Length::Percent(2.f));
  panel->SetSafeAreaModifier(SafeAreaZone::Top, "notch", 50);  // 2.5 % rounds to even
  for (auto* z : zones("SafeAreaTop")) EXPECT_EQ(*z->style().height, UI::Length::Percent(2.f));
  EXPECT_THROW(
      {
        try {
          // The value 7 is outside the enum. The inner try checks the message and throws again, so
          // that EXPECT_THROW still sees the exception.
          panel->SetSafeAreaModifier(static_cast<SafeAreaZone>(7), "x", 1);
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Missing resolution data");
          throw;
        }
      },
      std::exception);

  // A zero-high screen reserves nothing rather than dividing by zero.
  Engine::Player::Current().settings().screenHeight = 0;
  panel->SetSafeAreaModifier(SafeAreaZone::Top, "notch", 50);
  for (auto* z : zones("SafeAreaTop")) EXPECT_EQ(*z->style().height, UI::Length::Percent(0.f));
}

TEST_F(PanelTest, DefaultReservationsComeFromTheSafeArea) {
  // Set before the build, because the panel takes its default reservations from it at start. The
  // area runs from 100 to 1900 of 2000, so each end reserves 100 / 2000 = 5 %.
  Engine::Screen::SetSafeArea(Engine::Rect{0.f, 100.f, 1000.f, 1800.f});  // 100 bottom, 100 top
  Build();
  std::vector<UI::VisualElement*> zones;
  // Starts at the root and not at its parent, so the zones of the widgets layer are left out and
  // two remain.
  root().Walk([&](UI::VisualElement& e) {
    if (e.name() == "SafeAreaTop" || e.name() == "SafeAreaBottom") zones.push_back(&e);
  });
  ASSERT_EQ(zones.size(), 2u);
  for (auto* z : zones) EXPECT_EQ(*z->style().height, UI::Length::Percent(5.f));
  // The safe area belongs to the whole process and would otherwise carry over into later tests.
  Engine::Screen::ResetSafeArea();
}

}  // namespace
}  // namespace DebugTests
