/*
 * Gives tests a live panel to drive. Build makes the object inside one BeginBuild/EndBuild pair
 * and lays the document out, and after that the frame, touch and key helpers push the current
 * player forward. The document, panel and object pointers are shared between Build and the helpers
 * and are null until Build has run, so root() and TabOf must come after it. CountingProvider is
 * the usual thing to add in the callback: its counters show which calls the panel made.
 */
#pragma once
// A debug panel on one object: a UI document with the authored tree the panel
// needs, a style sheet that hides "hidden", and the providers a test adds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/content_provider.hpp"
#include "debug/debug_panel.hpp"
#include "engine/application.hpp"
#include "engine/input.hpp"
#include "engine/player.hpp"
#include "engine/ui/screen.hpp"
#include "engine/world.hpp"

namespace DebugTests {

namespace D = Tarnwick::Core::Runtime::Debugging;
namespace UI = Engine::UIElements;

// A tab that counts what it hears.
class CountingProvider final : public D::ContentProvider {
  ENGINE_OBJECT(CountingProvider, D::ContentProvider)
 public:
  // Public so that the callback passed to Build can set them before the panel wakes and reads the
  // provider.
  int priority = 50;
  std::string tabName = "Counting";
  int enabledCalls = 0, disabledCalls = 0, populated = 0;
  std::int32_t GetTabPriority() const override { return priority; }
  std::string GetTabName() const override { return tabName; }
  void PopulateContent() override { ++populated; }

 protected:
  void OnPanelEnabled() override { ++enabledCalls; }
  void OnPanelDisabled() override { ++disabledCalls; }
};

// Parents are given by name and an empty parent means the top level, so each parent is listed
// before its children. Without the side menu both SideMenu and SidePanelContent go, which leaves
// four of the six elements.
inline UI::VisualTreeAsset* PanelTree(bool withSideMenu = true) {
  auto* tree = Engine::Asset::CreateInstance<UI::VisualTreeAsset>();
  auto add = [&](std::string type, std::string name, std::string parent, std::vector<std::string> classes = {}) {
    UI::ElementDesc d;
    d.type = std::move(type);
    d.name = std::move(name);
    d.parent = std::move(parent);
    d.classes = std::move(classes);
    tree->elements.push_back(d);
  };
  if (withSideMenu) {
    add("SideMenu", "SideMenu", "", {"side-menu"});
    add("VisualElement", "SidePanelContent", "SideMenu");
  }
  add("VisualElement", "ContentParent", "", {"grow"});
  add("ContentsHeader", "ContentHeader", "ContentParent");
  add("VisualElement", "ContentContainer", "ContentParent", {"grow"});
  add("Button", "MenuCancelPlaceholder", "");
  return tree;
}

inline UI::StyleSheet* HiddenSheet() {
  auto* sheet = Engine::Asset::CreateInstance<UI::StyleSheet>();
  UI::StyleRule hidden;
  hidden.className = "hidden";
  hidden.display = "none";
  UI::StyleRule menu;
  menu.className = "side-menu";
  menu.width = 300.f;
  UI::StyleRule grow;
  grow.className = "grow";
  grow.flexGrow = 1.f;
  // The copy carries flexGrow = 1 over, so only the class name changes. It has to follow the grow
  // assignments above, or both copies would lose the growth.
  UI::StyleRule main = grow;
  main.className = "debug-panel-main-group";
  UI::StyleRule full = grow;
  full.className = "debug-panel-full-flex";
  sheet->rules = {hidden, menu, grow, main, full};
  return sheet;
}

class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& settings = Engine::Player::Current().settings();
    settings.screenWidth = 1000;
    settings.screenHeight = 2000;
    Engine::Application::SetPlaying(true);
  }
  void TearDown() override { Engine::Application::SetPlaying(false); }

  // Adds the document first, then what `add` puts on the object, then the
  // panel; all wake together.
  template <typename F>
  D::DebugPanel* Build(F&& add, bool hideAtStart = false, bool withSideMenu = true) {
    // Nothing added between BeginBuild and EndBuild wakes until EndBuild, so the source asset,
    // start setting and style sheet are in place when the panel first runs.
    auto& world = Engine::World::Get();
    world.BeginBuild();
    object = Engine::SceneObject::Create("DebugPanel");
    document = object->AddComponent<UI::UIDocument>();
    document->sourceAsset = Engine::Ref<UI::VisualTreeAsset>(PanelTree(withSideMenu));
    add(*object);
    panel = object->AddComponent<D::DebugPanel>();
    panel->_baseSettings.hideAtStart = hideAtStart;
    panel->_defaultStyleSheet = Engine::Ref<UI::StyleSheet>(HiddenSheet());
    world.EndBuild();
    // Laid out here, so a test can read sizes without running a frame first.
    document->Layout();
    return panel;
  }
  // Panel with no providers and the default flags. The template can't deduce F from an empty call,
  // so Build() always lands here.
  D::DebugPanel* Build() {
    return Build([](Engine::SceneObject&) {});
  }

  static void Frame() { Engine::Player::Current().RunFrame(); }
  static void Frames(int n) { Engine::Player::Current().RunFrames(n); }
  // Finger ids run from 0 to count - 1; Touches(0) sets an empty list. No frame runs here, so a
  // test calls Frame() for the panel to see the touches.
  static void Touches(int count) {
    std::vector<Engine::Touch> touches(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) touches[static_cast<std::size_t>(i)].fingerId = i;
    Engine::Input::SetTouches(touches);
  }
  // The key is down for exactly one frame. The release comes after that frame, so frame code first
  // sees the key up in the next Frame().
  static void PressKey(Engine::KeyCode key) {
    Engine::Input::SetKey(key, true);
    Frame();
    Engine::Input::SetKey(key, false);
  }
  UI::VisualElement& root() { return document->rootVisualElement(); }
  // The top-level groups of a provider's tab, in order.
  static std::vector<D::GroupElement*> GroupsOf(const D::ContentProvider& provider) {
    std::vector<D::GroupElement*> out;
    // Looks at direct children only: a group nested in another group is left out, and children of
    // other types are skipped by the cast.
    for (const auto& child : provider.MainGroupElement()->GroupContentContainer().hierarchyChildren())
      if (auto* group = dynamic_cast<D::GroupElement*>(child.get())) out.push_back(group);
    return out;
  }
  D::TabElement& TabOf(D::ContentProvider* provider) { return *panel->TabElements().at(provider); }

  Engine::SceneObject* object = nullptr;
  UI::UIDocument* document = nullptr;
  D::DebugPanel* panel = nullptr;
};

}  // namespace DebugTests
