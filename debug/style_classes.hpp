/*
 * Gives the debug panel's code one shared set of style class names, with two helpers that show or
 * hide an element by changing its class list.
 */
#pragma once
// The debug panel's style class names; the style sheets give them their look.

#include "engine/ui/document/visual_element.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

// The strings must match the selectors in the style sheets exactly: a name changed on one side
// only compiles, but the element loses that styling. Prefixes vary, as in "dp-header-button",
// "debug-panel-button" and plain "hidden", so a class name cannot be worked out from the member's
// name.
struct StyleClasses {
  static constexpr const char* background = "dp-background";
  static constexpr const char* headerButton = "dp-header-button";
  static constexpr const char* debugPanelRoot = "debug-panel-root";
  static constexpr const char* mainGroup = "debug-panel-main-group";
  static constexpr const char* horizontalGroup = "debug-panel-horizontal";
  static constexpr const char* verticalGroup = "debug-panel-vertical";
  static constexpr const char* groupTitle = "debug-panel-group-title";
  static constexpr const char* button = "debug-panel-button";
  static constexpr const char* toggle = "debug-panel-toggle";
  static constexpr const char* dropdown = "debug-panel-dropdown";
  static constexpr const char* group = "debug-panel-group";
  static constexpr const char* systemInfoGroup = "dp-system-info-group";
  static constexpr const char* expander = "debug-panel-group-expander";
  static constexpr const char* tab = "debug-panel-tab";
  static constexpr const char* selectedTab = "debug-panel-selected-tab";
  static constexpr const char* selected = "debug-panel-selected";
  // The one class the helpers below add and remove; its visual effect comes from the style sheet,
  // not from this code.
  static constexpr const char* hidden = "hidden";
  static constexpr const char* borderless = "borderless";
  static constexpr const char* noTitle = "no-title";
  static constexpr const char* fullFlex = "debug-panel-full-flex";
  static constexpr const char* horizontalSplitLine = "debug-panel-horizontal-split-line";
  static constexpr const char* horizontalSplitLineAlternative = "debug-panel-horizontal-split-line-alternative";
  static constexpr const char* verticallSplitLine = "debug-panel-vertical-split-line";
  static constexpr const char* verticallSplitLineAlternative = "debug-panel-vertical-split-line-alternative";
  static constexpr const char* overlayButton = "debug-panel-overlay-button";
  static constexpr const char* errorLogType = "error-log";
  static constexpr const char* warningLogType = "warning-log";
  static constexpr const char* infoLogType = "info-log";
  static constexpr const char* divisible2Log = "divisible-2";
  static constexpr const char* selectedLog = "selected-log";

  // Sets the wanted state whatever the current one is, so callers need not check first.
  static void SetHidden(Engine::UIElements::VisualElement& element, bool isHidden) {
    if (isHidden) element.AddToClassList(hidden);
    else element.RemoveFromClassList(hidden);
  }
  // Flips the current state, so two calls cancel out; where the wanted state is known, SetHidden
  // does not depend on what came before.
  static void ToggleHidden(Engine::UIElements::VisualElement& element) { element.ToggleInClassList(hidden); }
};

}  // namespace Tarnwick::Core::Runtime::Debugging
