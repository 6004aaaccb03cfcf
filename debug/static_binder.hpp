#pragma once
// Static button binding: a parameterless function marked as a debug-panel
// button (panel name, tab, group path) and registered from a static
// initialiser; the panel settings list the methods to bind by name, and at
// start-up the binder files the listed ones by panel name.
//
//   DEBUG_PANEL_BUTTON("Game.Tools", "Game.Cheats", "AddCoins", &Cheats::AddCoins,
//                      DebugPanelButtonAttribute("Cheats", "Economy/Add coins"))

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debug/debug_panel.hpp"
#include "engine/macros.hpp"

namespace Tarnwick::Core::Runtime::Debugging::Binding {

struct DebugPanelButtonAttribute {
  std::string debugPanelName;
  std::string tab;
  std::vector<std::string> path;
  bool AllowToCreateGroups = true;
  bool PreferHorizontalGroups = false;

  DebugPanelButtonAttribute() = default;
  explicit DebugPanelButtonAttribute(const std::string& path);
  DebugPanelButtonAttribute(std::string tab, const std::string& path);
  DebugPanelButtonAttribute(std::string debugPanelName, std::string tab, const std::string& path);
  DebugPanelButtonAttribute(const std::vector<std::string>& groups, const std::string& buttonName);
  DebugPanelButtonAttribute(std::string tabName, const std::vector<std::string>& groups, const std::string& buttonName);
  DebugPanelButtonAttribute(std::string debugPanelName, std::string tabName, const std::vector<std::string>& groups,
                            const std::string& buttonName);

  // The path split at "/", empty pieces dropped.
  static std::vector<std::string> SplitPath(const std::string& path);
};

struct StaticBindedButton {
  DebugPanelButtonAttribute attribute;
  SerializableMethodInfo info;
  void (*function)() = nullptr;
  void Invoke() const {
    if (function) function();
  }
};

class DebugPanelStaticBinder {
 public:
  using PanelToAttributes = std::map<std::string, std::vector<StaticBindedButton>>;

  // Files a marked function under its (assembly, type, method) names.
  static bool Register(SerializableMethodInfo info, void (*function)(), DebugPanelButtonAttribute attribute);

  static void Init_Build();
  // One button per settings entry that resolves, in list order.
  static std::vector<StaticBindedButton> FindAllMethods_Build();
  static void Cache(const std::vector<StaticBindedButton>& methods);
  static const std::vector<StaticBindedButton>& GetBindingsForPanel(const std::string& panelName);
  static std::vector<SerializableMethodInfo> GetSerializableMethods();
};

#define DEBUG_PANEL_BUTTON(Assembly, Type, Method, Function, Attribute)                               \
  [[maybe_unused]] static const bool ENGINE_CONCAT(debug_panel_button_, __COUNTER__) =               \
      ::Tarnwick::Core::Runtime::Debugging::Binding::DebugPanelStaticBinder::Register(                \
          ::Tarnwick::Core::Runtime::Debugging::SerializableMethodInfo{Assembly, Type, Method}, Function, \
          Attribute);

}  // namespace Tarnwick::Core::Runtime::Debugging::Binding
