/*
 * Gives the debug menu tests a fixture that points the engine at the bundled content and finds
 * parts of the built menu by label. The lookups start from the menu's builder: rows come from its
 * tab levels, buttons from a row, pages from its content map, and sections and elements from a
 * page. They hold no state and read the live menu at each call. The first lookup builds the menu
 * if nothing has done so, so a test that needs other content must choose it beforehand.
 */
#pragma once
// The SDK debug menu built from the bundled templates, and lookups into it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "debug/sdk/velmora_debug.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "tests/support/bundled_game.hpp"

namespace SdkDebugTest {

namespace Sdk = VelmoraSDK::Module::Debug;
using Sdk::DebugCore::VelmoraSDKDebug;
using Sdk::DebugPanel::ContentSection;
using Sdk::DebugPanel::DebugTabPanel;
using Sdk::DebugPanel::TabContent;
using Sdk::DebugPanel::TabView;

// The folder in the source tree. Tests that need different templates copy from it and do not write
// into it.
inline std::filesystem::path SourceContent() { return TestSupport::BundledContentFolder(); }

class MenuFixture : public ::testing::Test {
 protected:
  // Only selects the folder and builds nothing, which leaves a test free to switch folders or to
  // check that no menu exists yet.
  void SetUp() override { Engine::Content::SetFolder(SourceContent()); }

  static VelmoraSDKDebug& Menu() { return VelmoraSDKDebug::Instance(); }
  static void Frames(int n) { Engine::Player::Current().RunFrames(n); }

  // The row whose buttons are the children of `parent`.
  static DebugTabPanel* Row(std::string_view parent) {
    // The root row has no Parent and so is never matched; a label without a row of its own, such
    // as "IDs", gives null.
    for (const auto& [level, rows] : Menu().Builder()->TabLevels())
      for (const auto& row : rows)
        if (row && row->Parent && row->Parent->Label() == parent) return row.Get();
    return nullptr;
  }
  // Takes the parent label too, since it first finds the row and then looks among that row's
  // buttons. Null if either is missing.
  static TabView* Button(std::string_view parent, std::string_view label) {
    DebugTabPanel* row = Row(parent);
    if (!row) return nullptr;
    for (const auto& view : row->_tabs)
      if (view && view->Tab && view->Tab->Label() == label) return view.Get();
    return nullptr;
  }
  static TabContent* Page(std::string_view label) {
    const auto& content = Menu().Builder()->Content();
    const auto it = content.find(label);
    return it == content.end() ? nullptr : it->second.Get();
  }
  static ContentSection* Section(std::string_view tab, std::string_view label) {
    TabContent* page = Page(tab);
    if (!page) return nullptr;
    const auto it = page->ContentSections.find(label);
    return it == page->ContentSections.end() ? nullptr : it->second.Get();
  }
  // The elements of a section's container, in order.
  template <typename T>
  static std::vector<T*> Elements(std::string_view tab, std::string_view section) {
    // A missing page, section or container gives an empty list, so a size check fails cleanly
    // instead of crashing. Children without a T are passed over.
    std::vector<T*> out;
    ContentSection* s = Section(tab, section);
    if (!s || !s->Container()) return out;
    for (Engine::Transform* child : s->Container()->transform()->children())
      if (T* t = child->gameObject()->GetComponent<T>()) out.push_back(t);
    return out;
  }
  // The labels of the rows shown, and of the highlighted button in each.
  static std::vector<std::string> ShownRows() {
    std::vector<std::string> out;
    for (const auto& [level, rows] : Menu().Builder()->TabLevels())
      for (const auto& row : rows)
        if (row && row->gameObject()->activeSelf()) out.push_back(row->gameObject()->name());
    return out;
  }
  // A button counts as highlighted when its background has its own active colour. Hidden rows are
  // left out, so the result follows the visible path from the top row down, for example
  // "Configuration" and then "Modules".
  static std::vector<std::string> Highlighted() {
    std::vector<std::string> out;
    for (const auto& [level, rows] : Menu().Builder()->TabLevels())
      for (const auto& row : rows)
        if (row && row->gameObject()->activeSelf())
          for (const auto& view : row->_tabs)
            if (view && view->_background->color() == view->_active) out.push_back(view->Tab->Label());
    return out;
  }
  // Returns labels and not objects, in the order of the content map; with one tab open it holds
  // exactly that tab's label.
  static std::vector<std::string> ActivePages() {
    std::vector<std::string> out;
    for (const auto& [label, page] : Menu().Builder()->Content())
      if (page && page->gameObject()->activeSelf()) out.push_back(label);
    return out;
  }
};

}  // namespace SdkDebugTest
