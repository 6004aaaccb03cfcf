#pragma once
// The SDK debug menu's fixed tab tree. Labels are unique in the tree and are
// a tab's identity everywhere: content lookup, paths and the active tab.

#include <string>
#include <string_view>
#include <vector>

namespace VelmoraSDK::Module::Debug::Configuration {

struct TabConfig {
  // A leaf.
  explicit TabConfig(std::string label) : Label(std::move(label)) {}
  TabConfig(std::string label, std::vector<TabConfig> subTabs) : Label(std::move(label)), SubTabs(std::move(subTabs)) {}

  std::string Label;
  std::vector<TabConfig> SubTabs;  // empty for a leaf
};

class DebugConfig {
 public:
  static constexpr std::string_view Base = "Base";
  static constexpr std::string_view Commands = "Commands";
  static constexpr std::string_view Application = "Application";
  static constexpr std::string_view Analytics = "Analytics";
  static constexpr std::string_view Advertising = "Advertising";
  static constexpr std::string_view PrivacyPolicy = "Privacy Policy";
  static constexpr std::string_view Configuration = "Configuration";
  static constexpr std::string_view Modules = "Modules";
  static constexpr std::string_view IDs = "IDs";
  static constexpr std::string_view PackageVersions = "Package Versions";
  static constexpr std::string_view Debug = "Debug";
  static constexpr std::string_view Performance = "Performance";
  static constexpr std::string_view Settings = "Settings";

  DebugConfig();

  // The root "Base".
  const TabConfig& Config() const { return _config; }

  // The labels from the root down to `label`, then down its first children
  // to a leaf, so an inner tab leads to its first leaf. Fills `path` (after
  // clearing it) and returns true when the label is in the tree; leaves it
  // empty otherwise.
  static bool TryGetPathToOption(std::string_view label, const TabConfig& config, std::vector<std::string>& path);

 private:
  TabConfig _config;
};

}  // namespace VelmoraSDK::Module::Debug::Configuration
