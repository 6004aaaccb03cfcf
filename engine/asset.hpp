#pragma once
// Assets: named engine objects that are not in a scene (settings, data
// models, prefabs). Authored assets are loaded from content; OnEnable runs
// when an asset is loaded or created.

#include <string>

#include "engine/component.hpp"

namespace Engine {

class Asset : public Object {
  ENGINE_OBJECT(Asset, Object)
 public:
  Asset() = default;

  // Called when the asset is loaded or created, before first use.
  virtual void OnEnable() {}
  // Called when the asset is unloaded (application end).
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // The content path it was loaded from; empty for assets made at run time.
  const std::string& assetPath() const { return assetPath_; }
  // The content loader sets the path: engine/internal/asset.hpp.
  struct Internal;

  // A new asset owned by the world; OnEnable has run when this returns.
  template <typename T>
  static T* CreateInstance() {
    auto asset = std::make_unique<T>();
    T* raw = asset.get();
    Adopt(std::move(asset));
    return raw;
  }
  static Asset* CreateInstance(const TypeInfo& type);

 private:
  static void Adopt(std::unique_ptr<Asset> asset);
  std::string assetPath_;
};

// Receives the engine's serialization callbacks: before a record is written
// and after its fields were read.
class ISerializationCallbackReceiver {
 public:
  virtual ~ISerializationCallbackReceiver() = default;
  virtual void OnBeforeSerialize() = 0;
  virtual void OnAfterDeserialize() = 0;
};

}  // namespace Engine
