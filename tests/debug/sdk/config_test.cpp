// The SDK debug menu's tab tree, the path from its root to a label, and package names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/sdk/config.hpp"
#include "debug/sdk/settings.hpp"

namespace {

using VelmoraSDK::Module::Debug::Configuration::DebugConfig;
using VelmoraSDK::Module::Debug::Configuration::TabConfig;
using Path = std::vector<std::string>;

// Takes one level only; labels of nested tabs are not included.
std::vector<std::string> Labels(const std::vector<TabConfig>& tabs) {
  std::vector<std::string> out;
  for (const TabConfig& t : tabs) out.push_back(t.Label);
  return out;
}

// Compares whole lists, so a tab added, removed or moved in the tree fails here until the expected
// lists are changed too.
TEST(DebugConfigTree, HoldsTheFixedTabsInOrder) {
  const DebugConfig config;
  const TabConfig& root = config.Config();
  EXPECT_EQ(root.Label, "Base");
  // ASSERT, since the lines below index the three groups and must not run on a shorter list.
  ASSERT_EQ(Labels(root.SubTabs), (Path{"Commands", "Configuration", "Debug"}));
  EXPECT_EQ(Labels(root.SubTabs[0].SubTabs), (Path{"Application", "Analytics", "Advertising", "Privacy Policy"}));
  EXPECT_EQ(Labels(root.SubTabs[1].SubTabs), (Path{"Modules", "IDs", "Package Versions"}));
  EXPECT_EQ(Labels(root.SubTabs[2].SubTabs), (Path{"Performance", "Settings"}));
  for (const TabConfig& group : root.SubTabs)
    for (const TabConfig& leaf : group.SubTabs) EXPECT_TRUE(leaf.SubTabs.empty()) << leaf.Label;
}

// A label that names a group does not stop there: the path goes on through the first sub-tab at
// each level. "Base" takes Commands, then Application; "Debug" takes Performance. A leaf label
// such as "Settings" ends on itself, even when it is not the first in its group.
TEST(DebugConfigTree, PathsLeadFromTheRootToALeaf) {
  struct Case {
    std::string label;
    Path path;
  };
  const std::vector<Case> cases = {
      {"Modules", {"Base", "Configuration", "Modules"}},
      {"Configuration", {"Base", "Configuration", "Modules"}},
      {"Base", {"Base", "Commands", "Application"}},
      {"Debug", {"Base", "Debug", "Performance"}},
      {"Settings", {"Base", "Debug", "Settings"}},
      {"Privacy Policy", {"Base", "Commands", "Privacy Policy"}},
      {"Package Versions", {"Base", "Configuration", "Package Versions"}},
      {"IDs", {"Base", "Configuration", "IDs"}},
  };
  const DebugConfig config;
  for (const Case& c : cases) {
    Path path;
    EXPECT_TRUE(DebugConfig::TryGetPathToOption(c.label, config.Config(), path)) << c.label;
    EXPECT_EQ(path, c.path) << c.label;
  }
}

TEST(DebugConfigTree, AnUnknownLabelLeavesAnEmptyPath) {
  const DebugConfig config;
  // Matching is exact: "modules" fails on case, the empty label matches no tab, and
  // "Base/Commands" is not read as a path.
  for (std::string label : {"None", "", "modules", "Base/Commands"}) {
    // Starts filled, so the check below proves that a failed search clears the caller's path and
    // does not merely leave it alone.
    Path path{"left over"};
    EXPECT_FALSE(DebugConfig::TryGetPathToOption(label, config.Config(), path)) << label;
    EXPECT_TRUE(path.empty()) << label;
  }
}

TEST(DebugConfigTree, TheConstantsAreTheTreeLabels) {
  EXPECT_EQ(DebugConfig::PrivacyPolicy, "Privacy Policy");
  EXPECT_EQ(DebugConfig::PackageVersions, "Package Versions");
  const DebugConfig config;
  // Thirteen constants for thirteen tabs: the root, three groups and nine leaves. A constant whose
  // text drifts from its tab's label would fail the search.
  for (auto label : {DebugConfig::Base, DebugConfig::Commands, DebugConfig::Application, DebugConfig::Analytics,
                     DebugConfig::Advertising, DebugConfig::PrivacyPolicy, DebugConfig::Configuration,
                     DebugConfig::Modules, DebugConfig::IDs, DebugConfig::PackageVersions, DebugConfig::Debug,
                     DebugConfig::Performance, DebugConfig::Settings}) {
    Path path;
    EXPECT_TRUE(DebugConfig::TryGetPathToOption(label, config.Config(), path)) << label;
  }
}

}  // namespace

namespace {

// The prefix goes at every position, not just the front, so two occurrences in one name are both
// dropped. The match is case-sensitive, and a name that is only the prefix becomes empty.
TEST(DebugPackageData, TheDebugNameDropsTheSdkPrefixWherever) {
  using VelmoraSDK::Module::Debug::Configuration::PackageData;
  struct Case {
    std::string display;
    std::string debug;
  };
  // The removal is one pass: taking the inner match out of "VelmoraVelmoraSDK.SDK." joins the rest
  // into a new "VelmoraSDK.", which stays.
  for (const Case& c : {Case{"VelmoraSDK.Advertising", "Advertising"}, Case{"Core", "Core"},
                        Case{"VelmoraSDK.Module.VelmoraSDK.Debug", "Module.Debug"}, Case{"VelmoraSDK.", ""},
                        Case{"VelmoraVelmoraSDK.SDK.", "VelmoraSDK."}, Case{"velmorasdk.Ads", "velmorasdk.Ads"}}) {
    PackageData::PackageInfo info;
    info.DisplayName = c.display;
    EXPECT_EQ(info.DebugName(), c.debug) << c.display;
  }
}

}  // namespace
