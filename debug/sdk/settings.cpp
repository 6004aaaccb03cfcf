/*
 * Backs the debug menu's stored settings with integer player prefs, registers the templates asset
 * and the package list with the engine, and makes the template copies. DebugObjects::Spawn calls
 * SpawnObject first and RefuseCopy only when the copy's root lacks the wanted component, so a
 * missing template and an unfit one each log an error and give the caller null.
 */
#include "debug/sdk/settings.hpp"

#include "engine/prefs.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Debug::Configuration {

#define LIB "VelmoraSDK.Module.Debug"
ENGINE_REGISTER(DebugObjects, "VelmoraSDK.Module.Debug.Configuration.DebugObjects", LIB,
                .Field("_debugEntry", &DebugObjects::_debugEntry)
                .Field("_debugCoreView", &DebugObjects::_debugCoreView)
                .Field("_debugTabPanel", &DebugObjects::_debugTabPanel)
                .Field("_tabView", &DebugObjects::_tabView)
                .Field("_tabContent", &DebugObjects::_tabContent)
                .Field("_contentSection", &DebugObjects::_contentSection)
                .Field("_debugInfo", &DebugObjects::_debugInfo)
                .Field("_debugButton", &DebugObjects::_debugButton)
                .Field("_debugSlider", &DebugObjects::_debugSlider)
                .Field("_debugToggle", &DebugObjects::_debugToggle)
                .Field("_debugStatus", &DebugObjects::_debugStatus)
                .Field("_debugDropdown", &DebugObjects::_debugDropdown)
                .Field("_debugInputField", &DebugObjects::_debugInputField))
ENGINE_REGISTER(PackageData::PackageInfo, "VelmoraSDK.Module.Debug.Configuration.PackageData+PackageInfo", LIB,
                .Field("Package", &PackageData::PackageInfo::Package)
                .Field("DisplayName", &PackageData::PackageInfo::DisplayName)
                .Field("Version", &PackageData::PackageInfo::Version))
ENGINE_REGISTER(PackageData, "VelmoraSDK.Module.Debug.Configuration.PackageData", LIB,
                .Field("_packages", &PackageData::_packages))
#undef LIB

namespace {
// A key that was never stored reads as 0 and so counts as false, as does a negative value.
bool Flag(std::string_view key) { return Engine::PlayerPrefs::GetInt(key, 0) > 0; }
}  // namespace

bool DebugSettings::IsFold() { return Flag(FoldKey); }
void DebugSettings::SetIsFold(bool fold) { Engine::PlayerPrefs::SetInt(FoldKey, fold ? 1 : 0); }

// The check sits on the read because SetFontSize stores whatever it is given: a stored 0 or -4
// comes back as 30, a stored 12 as 12.
int DebugSettings::FontSize() {
  const int size = Engine::PlayerPrefs::GetInt(FontSizeKey, DefaultFontSize);
  return size > 0 ? size : DefaultFontSize;
}
void DebugSettings::SetFontSize(int size) { Engine::PlayerPrefs::SetInt(FontSizeKey, size); }

bool DebugSettings::IsDebugModules() { return Flag(DebugModulesKey); }
void DebugSettings::SetIsDebugModules(bool debugModules) {
  Engine::PlayerPrefs::SetInt(DebugModulesKey, debugModules ? 1 : 0);
}

// The name is used only in the error line. A null parent is passed on to the engine as it is; the
// menu's entry and core view are made that way.
Engine::SceneObject* DebugObjects::SpawnObject(const Engine::Ref<Engine::Prefab>& prefab, Engine::Transform* parent,
                                               std::string_view name) {
  const Engine::Prefab* source = prefab.Get();
  if (!source) {
    Velmora::Logger().LogError("No debug template " + std::string(name) + " in " +
                               std::string(DebugConstants::DebugObjectsResourcesPath));
    return nullptr;
  }
  Engine::SceneObject* copy = Engine::Instantiate(source, parent);
  // Moving each new copy to the end keeps siblings in the order they were created.
  if (copy) copy->transform()->SetAsLastSibling();
  return copy;
}

// Takes over the copy: it is handed to Destroy here, so the caller must not use it afterwards.
void DebugObjects::RefuseCopy(Engine::SceneObject* copy, std::string_view name, std::string_view typeName) {
  Velmora::Logger().LogError("Debug template " + std::string(name) + " has no " + std::string(typeName));
  Engine::Destroy(copy);
}

std::string PackageData::PackageInfo::DebugName() const {
  static constexpr std::string_view prefix = "VelmoraSDK.";
  std::string name = DisplayName;
  // Each pass cuts one prefix and searches again from the same spot, so repeats in a row go too:
  // "VelmoraSDK.VelmoraSDK.Ads" becomes "VelmoraSDK.Ads", then "Ads". The name gets shorter with
  // each cut, so the loop ends.
  for (std::size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at)) name.erase(at, prefix.size());
  return name;
}

}  // namespace VelmoraSDK::Module::Debug::Configuration
