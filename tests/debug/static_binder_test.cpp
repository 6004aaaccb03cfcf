/*
 * Checks how methods marked as debug buttons become per-panel bindings. The macros register two
 * functions under assembly, type and method names; a settings asset then lists such names, and
 * Init_Build looks them up and files the bindings under the panel name in their marker. The
 * resulting table is static, so each test step sets up its settings first and then runs Init_Build
 * again before asking for bindings.
 */
#include <gtest/gtest.h>

#include "debug/static_binder.hpp"
#include "engine/asset.hpp"

namespace DebugTests {
namespace {

namespace B = Tarnwick::Core::Runtime::Debugging::Binding;
namespace D = Tarnwick::Core::Runtime::Debugging;

int anyPresses = 0, panelPresses = 0;
void AnyPanel() { ++anyPresses; }
void ThisPanel() { ++panelPresses; }

// This marker gives a tab and a path but no panel name, so the button is meant for any panel; the
// next one names "DebugPanel" as its own.
DEBUG_PANEL_BUTTON("DebugTests", "DebugTests.Buttons", "AnyPanel", &AnyPanel, B::DebugPanelButtonAttribute("Tab", "A/Any"))
DEBUG_PANEL_BUTTON("DebugTests", "DebugTests.Buttons", "ThisPanel", &ThisPanel,
                   B::DebugPanelButtonAttribute("DebugPanel", "Tab", "B/This"))

D::DebugPanelProjectSettings* Settings(std::vector<D::SerializableMethodInfo> methods) {
  // Callers drop the returned asset, as Init_Build finds the settings by itself; after several
  // calls it goes by the latest.
  auto* s = Engine::Asset::CreateInstance<D::DebugPanelProjectSettings>();
  s->_staticBindedMethods = std::move(methods);
  return s;
}

TEST(StaticBinding, MarkerPaths) {
  using V = std::vector<std::string>;
  EXPECT_EQ(B::DebugPanelButtonAttribute(V{"A", "B"}, "Go").path, (V{"A", "B", "Go"}));
  // Leading, doubled and trailing slashes give no empty parts.
  EXPECT_EQ(B::DebugPanelButtonAttribute("/A//B/").path, (V{"A", "B"}));
  EXPECT_TRUE(B::DebugPanelButtonAttribute().path.empty());
  // The button's own name is added after its groups, so V{"G"} and "Go" become G, Go.
  const B::DebugPanelButtonAttribute full("Panel", "Tab", V{"G"}, "Go");
  EXPECT_EQ(full.debugPanelName, "Panel");
  EXPECT_EQ(full.tab, "Tab");
  EXPECT_EQ(full.path, (V{"G", "Go"}));
  EXPECT_TRUE(full.AllowToCreateGroups);
  EXPECT_FALSE(full.PreferHorizontalGroups);
}

TEST(StaticBinding, FilesListedMethodsByPanelName) {
  // No settings: an empty table and no error.
  B::DebugPanelStaticBinder::Init_Build();
  EXPECT_TRUE(B::DebugPanelStaticBinder::GetBindingsForPanel("DebugPanel").empty());

  // "Missing" was never registered. It has to be skipped without costing the valid entry beside
  // it.
  Settings({{"DebugTests", "DebugTests.Buttons", "AnyPanel"}, {"DebugTests", "DebugTests.Buttons", "Missing"}});
  B::DebugPanelStaticBinder::Init_Build();
  const auto& any = B::DebugPanelStaticBinder::GetBindingsForPanel("DebugPanel");
  ASSERT_EQ(any.size(), 1u) << "buttons for any panel; the unresolvable entry is skipped";
  anyPresses = 0;
  any[0].Invoke();
  EXPECT_EQ(anyPresses, 1);

  Settings({{"DebugTests", "DebugTests.Buttons", "AnyPanel"}, {"DebugTests", "DebugTests.Buttons", "ThisPanel"}});
  B::DebugPanelStaticBinder::Init_Build();
  const auto& mine = B::DebugPanelStaticBinder::GetBindingsForPanel("DebugPanel");
  // A panel's own buttons replace the general ones and are not added to them: "DebugPanel" gets
  // ThisPanel alone, while "Other" has none of its own and gets AnyPanel.
  ASSERT_EQ(mine.size(), 1u) << "only the panel's own when it has some";
  EXPECT_EQ(mine[0].info.method, "ThisPanel");
  EXPECT_EQ(B::DebugPanelStaticBinder::GetBindingsForPanel("Other")[0].info.method, "AnyPanel");
  EXPECT_EQ(B::DebugPanelStaticBinder::GetSerializableMethods().size(), 2u);

  // An empty list must also clear what the previous build filed.
  Settings({});
  B::DebugPanelStaticBinder::Init_Build();
  EXPECT_TRUE(B::DebugPanelStaticBinder::GetBindingsForPanel("Other").empty());
}

}  // namespace
}  // namespace DebugTests
