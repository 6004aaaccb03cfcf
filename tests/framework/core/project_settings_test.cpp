// Settings assets of both packages: one instance per settings type, set when
// content loads and enables the asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/component.hpp"
#include "engine/content.hpp"
#include "framework/core/project_settings_asset.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Records what OnLoad saw, so that a test can tell it ran after the fields were read.
class PackageSettings final : public Pellory::ProjectSettings::Runtime::ProjectSettingsAsset<PackageSettings> {
  ENGINE_OBJECT(PackageSettings, Pellory::ProjectSettings::Runtime::ProjectSettingsAssetBase)
 public:
  int limit = 0;
  int limitSeenOnLoad = -1;
  int loads = 0;

 protected:
  void OnLoad() override {
    limitSeenOnLoad = limit;
    ++loads;
  }
};
ENGINE_REGISTER(PackageSettings, "Tests.PackageSettings", "Tests", .Field("limit", &PackageSettings::limit))

class StudioSettings final : public Tarnwick::ProjectSettings::Runtime::ProjectSettingsAsset<StudioSettings> {
  ENGINE_OBJECT(StudioSettings, Tarnwick::ProjectSettings::Runtime::ProjectSettingsAssetBase)
};
ENGINE_REGISTER(StudioSettings, "Tests.StudioSettings", "Tests")

class ProjectSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(Engine::Application::persistentDataPath()) / "content";
    fs::create_directories(dir / "settings");
    Engine::Content::SetFolder(dir);
  }
  void Write(const std::string& path, const json& j) { std::ofstream(dir / (path + ".json")) << j.dump(2); }
  fs::path dir;
};

TEST_F(ProjectSettingsTest, PackageSettingsAreTheLastLoadedAssetOfTheirType) {
  EXPECT_EQ(PackageSettings::Get(), nullptr) << "none before any asset of the type is loaded";
  Write("settings/first", {{"type", "Tests.PackageSettings"}, {"fields", {{"limit", 4}}}});
  Write("settings/second", {{"type", "Tests.PackageSettings"}, {"fields", {{"limit", 9}}}});

  auto* first = Engine::Content::Load<PackageSettings>("settings/first");
  EXPECT_EQ(PackageSettings::Get(), first);
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(first->limitSeenOnLoad, 4) << "OnLoad runs once the authored fields are in place";
  EXPECT_EQ(StudioSettings::Get(), nullptr) << "each settings type keeps its own instance";

  auto* second = Engine::Content::Load<PackageSettings>("settings/second");
  EXPECT_EQ(PackageSettings::Get(), second) << "the one enabled last wins";
  Engine::DestroyImmediate(second);
  EXPECT_EQ(PackageSettings::Get(), nullptr) << "a destroyed instance reads as none";
}

TEST_F(ProjectSettingsTest, EachPackageHasItsOwnRegisteredBase) {
  const Engine::TypeInfo* pellory = Engine::TypeRegistry::Find("Pellory.ProjectSettings.Runtime.ProjectSettingsAsset",
                                                               "Pellory.ProjectSettings.Runtime");
  const Engine::TypeInfo* studio = Engine::TypeRegistry::Find("Tarnwick.ProjectSettings.Runtime.ProjectSettingsAsset",
                                                              "Tarnwick.ProjectSettings.Runtime");
  ASSERT_NE(pellory, nullptr);
  ASSERT_NE(studio, nullptr);
  EXPECT_TRUE(pellory->IsAssignableFrom(PackageSettings::StaticType()));
  EXPECT_FALSE(studio->IsAssignableFrom(PackageSettings::StaticType()));
  EXPECT_TRUE(studio->IsAssignableFrom(StudioSettings::StaticType()));
  EXPECT_TRUE(Engine::Asset::StaticType().IsAssignableFrom(*pellory));
}

}  // namespace
