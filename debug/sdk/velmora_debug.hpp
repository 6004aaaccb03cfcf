#pragma once
// The SDK debug menu: a singleton built on first use from the DebugObjects
// templates, with the fixed tab tree, one page per leaf tab, and a factory
// of section elements for the SDK modules' registrars.
//
//   auto& debug = VelmoraSDKDebug::Instance();          // builds, hidden
//   debug.CreateButton("Application", "Game", "Crash", {}, {}, [] { ... });
//   debug.OpenTab("Application");
//   debug.SetDebugActive(true);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debug/sdk/config.hpp"
#include "debug/sdk/elements.hpp"
#include "debug/sdk/settings.hpp"
#include "debug/sdk/views.hpp"

namespace VelmoraSDK::Module::Debug::DebugCore {

class DebugBuilder {
 public:
  DebugBuilder(const Configuration::DebugConfig& debugConfig, Configuration::DebugObjects* debugObjects);

  // The entry and the core view (both kept across scene loads), the rows of
  // tab buttons and the leaf pages, all hidden. Nothing without a core view.
  void BuildMenu();

  DebugPanel::DebugCoreView* CoreView() const { return _coreView.Get(); }
  // Level number (0 for the root's row) to the rows of that level.
  const std::map<int, std::vector<Engine::Ref<DebugPanel::DebugTabPanel>>>& TabLevels() const { return _tabLevels; }
  // Leaf label to its page.
  const std::map<std::string, Engine::Ref<DebugPanel::TabContent>, std::less<>>& Content() const { return _content; }
  const std::shared_ptr<Tab>& RootTab() const { return _root; }
  Configuration::DebugObjects* Objects() const { return _debugObjects.Get(); }

 private:
  void CreateSubTabs(const std::shared_ptr<Tab>& tab, const Configuration::TabConfig& config);

  const Configuration::DebugConfig& _debugConfig;
  Engine::Ref<Configuration::DebugObjects> _debugObjects;
  Engine::Ref<DebugPanel::DebugCoreView> _coreView;
  Engine::Ref<DebugPanel::DebugEntry> _entry;
  std::shared_ptr<Tab> _root;
  std::map<int, std::vector<Engine::Ref<DebugPanel::DebugTabPanel>>> _tabLevels;
  std::map<std::string, Engine::Ref<DebugPanel::TabContent>, std::less<>> _content;
};

class VelmoraSDKDebug {
 public:
  using Check = DebugElements::Base::Check;
  static constexpr std::string_view NoActiveTab = "None";

  // Built on first use: the menu starts hidden with "Modules" selected.
  static VelmoraSDKDebug& Instance();

  // Shows the leaf reached from `label` (an inner tab leads to its first leaf).
  void OpenTab(std::string_view label);
  void SetDebugActive(bool active);
  // The core view's object; none when the menu could not be built.
  Engine::SceneObject* DebugObject() const;
  // Re-evaluates the activity of every element of the leaf's sections.
  void UpdateTab(std::string_view label);

  const std::string& ActiveTab() const { return _activeTab; }
  const DebugBuilder* Builder() const { return _debugBuilder.get(); }

  // --- the element factory: leaf tab, section, element label first ---
  void CreateButton(std::string_view tab, std::string_view section, std::string_view label, Check autoUpdate,
                    Check activityCheck, std::function<void()> onClick);
  void CreateSlider(std::string_view tab, std::string_view section, std::string_view label,
                    const DebugElements::Base::SliderSetup& setup, Check autoUpdate, Check activityCheck,
                    std::function<void(float)> onValueChanged);
  void CreateInfo(std::string_view tab, std::string_view section, std::string_view label, std::string_view info);
  void CreateInfo(std::string_view tab, std::string_view section, std::string_view label,
                  std::function<std::string()> info, Check isUpdateNeeded);
  void CreateToggle(std::string_view tab, std::string_view section, std::string_view label, bool initial,
                    Check autoUpdate, Check activityCheck, std::function<void(bool)> onToggle);
  void CreateStatus(std::string_view tab, std::string_view section, std::string_view label, bool initial,
                    Check autoUpdate, Check activityCheck);
  void CreateDropdown(std::string_view tab, std::string_view section, std::string_view label,
                      const std::vector<std::string>& options, int initialIndex, std::function<void(int)> onSelect);
  void CreateInputField(std::string_view tab, std::string_view section, std::string_view label,
                        std::string_view initialText, std::function<void(const std::string&)> onChanged);

  // The section of a leaf, created on first use; none (logged) for a label
  // that is not a leaf.
  DebugPanel::ContentSection* GetContainerForElement(std::string_view tab, std::string_view section);

  static void Reset();

 private:
  VelmoraSDKDebug();
  // The template's copy as the last child of the section's container.
  template <typename T>
  T* CreateElement(std::string_view tab, std::string_view section,
                   Engine::Ref<Engine::Prefab> Configuration::DebugObjects::*field, std::string_view templateName);

  std::string _activeTab{NoActiveTab};
  Configuration::DebugConfig _debugConfig;
  Engine::Ref<Configuration::DebugObjects> _debugObjects;
  std::unique_ptr<DebugBuilder> _debugBuilder;
  std::vector<std::string> _path;  // reused by OpenTab
};

}  // namespace VelmoraSDK::Module::Debug::DebugCore

namespace VelmoraSDK::Module::Debug {
using DebugCore::VelmoraSDKDebug;
}  // namespace VelmoraSDK::Module::Debug
