/*
 * Builds the fixed menu tree and finds the label path to a tab by recursive search, completing the
 * path as the recursion unwinds.
 */
#include "debug/sdk/config.hpp"

namespace VelmoraSDK::Module::Debug::Configuration {

namespace {
TabConfig Leaf(std::string_view label) { return TabConfig(std::string(label)); }

// Depth first; each tab found below prepends its own label on the way back.
bool Search(std::string_view label, const TabConfig& node, std::vector<std::string>& path) {
  if (node.Label == label) {
    path.push_back(node.Label);
    // An inner tab runs on to its first leaf: "Debug" gives Debug, Performance here, and the
    // caller one level up puts Base in front.
    for (const TabConfig* first = &node; !first->SubTabs.empty(); first = &first->SubTabs.front())
      path.push_back(first->SubTabs.front().Label);
    return true;
  }
  for (const TabConfig& child : node.SubTabs) {
    if (Search(label, child, path)) {
      path.insert(path.begin(), node.Label);
      return true;
    }
  }
  return false;
}
}  // namespace

DebugConfig::DebugConfig()
    : _config(std::string(Base),
              {TabConfig(std::string(Commands), {Leaf(Application), Leaf(Analytics), Leaf(Advertising), Leaf(PrivacyPolicy)}),
               TabConfig(std::string(Configuration), {Leaf(Modules), Leaf(IDs), Leaf(PackageVersions)}),
               TabConfig(std::string(Debug), {Leaf(Performance), Leaf(Settings)})}) {}

bool DebugConfig::TryGetPathToOption(std::string_view label, const TabConfig& config, std::vector<std::string>& path) {
  // Search only adds to path, so old entries must go first; label must not view a string inside
  // path.
  path.clear();
  return Search(label, config, path);
}

}  // namespace VelmoraSDK::Module::Debug::Configuration
