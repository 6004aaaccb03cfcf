#pragma once
// What the SDK debug menu keeps outside itself: the stored settings, the
// templates asset it is built from, and the package list.

#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/content.hpp"
#include "integrations/sdk/utilities.hpp"

namespace VelmoraSDK::Module::Debug::Configuration {

struct DebugConstants {
  static constexpr std::string_view DebugObjectsResourcesPath = "DebugObjects";
  // Where the asset is authored; not read while the game runs.
  static constexpr std::string_view DebugObjectsEditorPath =
      "Packages/com.velmorasdk.module.debug/Editor/Files/DebugObjects.asset";
};

// Stored key/value settings. The flags are ints, true when above 0.
class DebugSettings {
 public:
  DebugSettings() = delete;

  static constexpr std::string_view FoldKey = "DebugFolding";
  static constexpr std::string_view FontSizeKey = "DebugFontSize";
  static constexpr std::string_view DebugModulesKey = "DebugModules";
  static constexpr int DefaultFontSize = 30;

  static bool IsFold();
  static void SetIsFold(bool fold);
  // The stored size, or 30 when none or when the stored one is no size (0 or less).
  static int FontSize();
  static void SetFontSize(int size);
  static bool IsDebugModules();
  static void SetIsDebugModules(bool debugModules);
};

// The templates the menu is built from, loaded from the resources under
// "DebugObjects". Each names a prefab whose root carries the component.
class DebugObjects final : public Engine::Asset {
  ENGINE_OBJECT(DebugObjects, Engine::Asset)
 public:
  Engine::Ref<Engine::Prefab> _debugEntry;
  Engine::Ref<Engine::Prefab> _debugCoreView;
  Engine::Ref<Engine::Prefab> _debugTabPanel;
  Engine::Ref<Engine::Prefab> _tabView;
  Engine::Ref<Engine::Prefab> _tabContent;
  Engine::Ref<Engine::Prefab> _contentSection;
  Engine::Ref<Engine::Prefab> _debugInfo;
  Engine::Ref<Engine::Prefab> _debugButton;
  Engine::Ref<Engine::Prefab> _debugSlider;
  Engine::Ref<Engine::Prefab> _debugToggle;
  Engine::Ref<Engine::Prefab> _debugStatus;
  Engine::Ref<Engine::Prefab> _debugDropdown;
  Engine::Ref<Engine::Prefab> _debugInputField;

  const Engine::Ref<Engine::Prefab>& DebugEntry() const { return _debugEntry; }
  const Engine::Ref<Engine::Prefab>& DebugCoreView() const { return _debugCoreView; }
  const Engine::Ref<Engine::Prefab>& DebugTabPanel() const { return _debugTabPanel; }
  const Engine::Ref<Engine::Prefab>& TabView() const { return _tabView; }
  const Engine::Ref<Engine::Prefab>& TabContent() const { return _tabContent; }
  const Engine::Ref<Engine::Prefab>& ContentSection() const { return _contentSection; }
  const Engine::Ref<Engine::Prefab>& DebugInfo() const { return _debugInfo; }
  const Engine::Ref<Engine::Prefab>& DebugButton() const { return _debugButton; }
  const Engine::Ref<Engine::Prefab>& DebugSlider() const { return _debugSlider; }
  const Engine::Ref<Engine::Prefab>& DebugToggle() const { return _debugToggle; }
  const Engine::Ref<Engine::Prefab>& DebugStatus() const { return _debugStatus; }
  const Engine::Ref<Engine::Prefab>& DebugDropdown() const { return _debugDropdown; }
  const Engine::Ref<Engine::Prefab>& DebugInputField() const { return _debugInputField; }

  // A copy of `prefab` as the last child of `parent`, and its root's T. None,
  // with an SDK error line naming the template, when the template is missing
  // or its root has no T (the copy is then destroyed).
  template <typename T>
  static T* Spawn(const Engine::Ref<Engine::Prefab>& prefab, Engine::Transform* parent, std::string_view name) {
    Engine::SceneObject* copy = SpawnObject(prefab, parent, name);
    if (!copy) return nullptr;
    if (T* t = copy->GetComponent<T>()) return t;
    RefuseCopy(copy, name, Core::TypeName<T>());
    return nullptr;
  }

 private:
  static Engine::SceneObject* SpawnObject(const Engine::Ref<Engine::Prefab>& prefab, Engine::Transform* parent,
                                          std::string_view name);
  static void RefuseCopy(Engine::SceneObject* copy, std::string_view name, std::string_view typeName);
};

class PackageData final : public Core::SingletonSettingsAsset<PackageData> {
  ENGINE_OBJECT(PackageData, Engine::Asset)
 public:
  struct PackageInfo {
    ENGINE_TYPE(PackageInfo)
   public:
    std::string Package;
    std::string DisplayName;
    std::string Version;
    // DisplayName without any "VelmoraSDK.".
    std::string DebugName() const;
  };

  std::vector<PackageInfo> _packages;
};

}  // namespace VelmoraSDK::Module::Debug::Configuration
