#pragma once
// Pools of data assets: blank instances or copies of a source asset.
// AssetPool<> pools the base asset type.

#include <memory>
#include <string>

#include "engine/asset.hpp"
#include "engine/player.hpp"
#include "framework/pooling/engine_object_pool.hpp"

namespace Tarnwick::Pooling::Runtime {

template <typename T = Engine::Asset>
class AssetPool : public EngineObjectPool<T> {
  static_assert(std::is_base_of_v<Engine::Asset, T>, "an asset pool holds assets");

 public:
  // Blank instances.
  explicit AssetPool(const PoolConfig& config) : EngineObjectPool<T>(nullptr, config), _createClearObject(true) {}
  AssetPool() : AssetPool(PoolConfig::Default()) {}
  // Copies of the source.
  AssetPool(T* source, const PoolConfig& config) : EngineObjectPool<T>(source, config), _createClearObject(false) {}
  explicit AssetPool(T* source) : AssetPool(source, PoolConfig::Default()) {}

  std::string ToString() const override {
    return "Tarnwick.Pooling.Runtime.AssetPool`1[" + Engine::TypeOf<T>().fullName + "]";
  }

 protected:
  T* CreateObject() override {
    if (_createClearObject) return Engine::Asset::CreateInstance<T>();
    return detail::CopyOf<T>(this->objectSource.Get());
  }

  bool _createClearObject;
};

// One shared blank-instance pool per asset type, made on first use with the
// default configuration.
template <typename T>
class GenericAssetPool {
 public:
  GenericAssetPool() = delete;

  static T* Get() { return pool().Get(); }
  static PooledObject<T> Get(T*& element) { return pool().Get(element); }
  static void Release(T* element) { pool().Release(element); }

 private:
  static AssetPool<T>& pool() {
    auto& slot = Slot();
    if (!slot) {
      slot = std::make_unique<AssetPool<T>>();
      // The world and its assets are torn down between tests; so is the pool.
      static const bool registered = Engine::Statics::OnReset([] { Slot().reset(); });
      (void)registered;
    }
    return *slot;
  }
  static std::unique_ptr<AssetPool<T>>& Slot() {
    static std::unique_ptr<AssetPool<T>> pool;
    return pool;
  }
};

}  // namespace Tarnwick::Pooling::Runtime
