#pragma once
// Settings assets with one instance per settings type. The engine enables an
// asset when content loads it; enabling makes it the type's instance (the one
// enabled last wins) and then runs OnLoad.
//
// The studio framework and the Pellory core package each have the pair (a
// non-generic base and ProjectSettingsAsset<T>); a settings class derives
// from the pair of its own package. Both pairs share SingleInstanceAsset.

#include "engine/asset.hpp"

namespace Tarnwick::ProjectSettings::Runtime {

// The instance bookkeeping of a settings pair: T is the concrete settings
// class, Base the pair's non-generic base.
template <typename T, typename Base>
class SingleInstanceAsset : public Base {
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

// The non-generic base of every settings asset.
class ProjectSettingsAssetBase : public Engine::Asset {
  ENGINE_OBJECT(ProjectSettingsAssetBase, Engine::Asset)
};

// T is the concrete settings class itself.
template <typename T>
class ProjectSettingsAsset : public SingleInstanceAsset<T, ProjectSettingsAssetBase> {};

}  // namespace Tarnwick::ProjectSettings::Runtime

namespace Pellory::ProjectSettings::Runtime {

// The non-generic base of the Pellory packages' settings assets.
class ProjectSettingsAssetBase : public Engine::Asset {
  ENGINE_OBJECT(ProjectSettingsAssetBase, Engine::Asset)
};

// T is the concrete settings class itself.
template <typename T>
class ProjectSettingsAsset
    : public Tarnwick::ProjectSettings::Runtime::SingleInstanceAsset<T, ProjectSettingsAssetBase> {};

}  // namespace Pellory::ProjectSettings::Runtime
