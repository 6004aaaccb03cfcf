#pragma once
// Settings assets with one instance per settings type. The engine enables an
// asset when content loads it; enabling makes it the type's instance (the one
// enabled last wins) and then runs OnLoad.

#include "engine/asset.hpp"

namespace Tarnwick::ProjectSettings::Runtime {

// The non-generic base of every settings asset.
class ProjectSettingsAssetBase : public Engine::Asset {
  ENGINE_OBJECT(ProjectSettingsAssetBase, Engine::Asset)
};

// T is the concrete settings class itself.
template <typename T>
class ProjectSettingsAsset : public ProjectSettingsAssetBase {
 public:
  // The asset of type T enabled last; none when no such asset is loaded.
  static T* Get() { return instance.Get(); }

  void OnEnable() override {
    instance = Engine::Ref<T>(static_cast<T*>(this));
    OnLoad();
  }

 protected:
  virtual void OnLoad() {}

 private:
  inline static Engine::Ref<T> instance;
};

}  // namespace Tarnwick::ProjectSettings::Runtime
