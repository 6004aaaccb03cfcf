#pragma once
// The authored side of pools: pool assets that describe a shared pool, the
// containers that group them, the settings asset that creates every shared
// pool before the first scene loads, and references through which
// components use a shared pool.

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/asset.hpp"
#include "framework/core/project_settings_asset.hpp"
#include "framework/core/serializable_type.hpp"
#include "framework/pooling/component_pool.hpp"
#include "framework/pooling/pool_config.hpp"
#include "framework/pooling/poolable_particle.hpp"

namespace Tarnwick::Pooling::Runtime {

// The non-generic base of pool assets.
class PoolObjectBase : public Engine::Asset {
  ENGINE_OBJECT(PoolObjectBase, Engine::Asset)
 public:
  // Creates the shared pool and its parent under "pools_v2".
  virtual void Init() = 0;
  // The element type callers may request; none when it does not resolve.
  virtual const Engine::TypeInfo* GetTargetType() = 0;
};

// A shared pool of copies of one component's scene object.
template <typename T>
class PoolObject : public PoolObjectBase {
 public:
  T* elementTemplate() const { return _elementTemplate.Get(); }
  void SetElementTemplate(T* value) { _elementTemplate = value; }
  const PoolConfig& config() const { return _config; }
  void SetConfig(const PoolConfig& value) { _config = value; }

  // Throws InvalidOperationError "Pool element prefab is null!" without a template.
  void Init() override {
    T* element = _elementTemplate.Get();
    if (!element) throw Engine::InvalidOperationError("Pool element prefab is null!");
    Engine::Transform* parent = PoolParentProvider::GetParent(element->gameObject()->name());
    _pool = std::make_unique<ComponentPool<T>>(element, parent, _config);
  }
  const Engine::TypeInfo* GetTargetType() override { return &Engine::TypeOf<T>(); }

  // Before Init these raise NullReferenceError.
  T* Get() { return pool().Get(); }
  void Release(T* element) { pool().Release(element); }

  // The component whose scene object every element copies.
  Engine::Ref<T> _elementTemplate;
  PoolConfig _config = PoolConfig::Default();
  // Made by Init.
  std::unique_ptr<ComponentPool<T>> _pool;

 private:
  ComponentPool<T>& pool() {
    if (!_pool) throw Engine::NullReferenceError("The pool of " + name() + " is not initialised.");
    return *_pool;
  }
};

class ComponentPoolObject final : public PoolObject<Engine::Component> {
  ENGINE_OBJECT(ComponentPoolObject, PoolObject<Engine::Component>)
};

class ParticlePoolObject final : public PoolObject<PoolableParticle> {
  ENGINE_OBJECT(ParticlePoolObject, PoolObject<PoolableParticle>)
};

// A pool asset whose element type the author chooses.
class UniversalPoolObject final : public PoolObjectBase, public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(UniversalPoolObject, PoolObjectBase)
 public:
  UniversalPoolObject();

  // Errors (InvalidOperationError): "Pool element prefab is null!" without a
  // template; "Pool target type not found. Serialized type data: {0}" when the
  // type does not resolve.
  void Init() override;
  const Engine::TypeInfo* GetTargetType() override;

  // T must be the target type or derived from it, else InvalidOperationError
  // "Invalid requested type {0}. Pool target type is {1}.". An element that is
  // not a T goes straight back to the pool, and none is returned.
  template <typename T>
  T* Get() {
    CheckRequested(Engine::TypeOf<T>());
    Engine::Component* element = pool().Get();
    T* typed = dynamic_cast<T*>(element);
    if (!typed && element) pool().Release(element);
    return typed;
  }
  template <typename T>
  void Release(T* element) {
    CheckRequested(Engine::TypeOf<T>());
    pool().Release(element);
  }

  void OnBeforeSerialize() override { _serializedTargetType.OnBeforeSerialize(); }
  // The target type is resolved again from the authored data.
  void OnAfterDeserialize() override;

  Core::Runtime::SerializableType _serializedTargetType;
  Engine::Ref<Engine::Component> _elementTemplate;
  PoolConfig _config = PoolConfig::Default();
  const Engine::TypeInfo* _targetType = nullptr;
  std::unique_ptr<ComponentPool<>> _pool;

 private:
  void CheckRequested(const Engine::TypeInfo& requested);
  ComponentPool<>& pool();
};

class IPoolObjectReference {
  ENGINE_TYPE(IPoolObjectReference)
 public:
  virtual ~IPoolObjectReference() = default;
  // Set (before and after serialization) when a pool asset is set whose
  // target type is not T or derived from T.
  virtual bool IsInvalid() const = 0;
};

// A serialisable reference to a shared universal pool, for elements of type T.
template <typename T>
class PoolObjectReference : public IPoolObjectReference {
 public:
  // Get<T> / Release<T> of the referenced pool asset; NullReferenceError without one.
  T* Get() { return asset().template Get<T>(); }
  void Release(T* element) { asset().template Release<T>(element); }

  // When valid: the asset's template as a T (none if it is not one). The
  // result is whether that value is set.
  bool TryGetReferenceTemplate(T*& out) const {
    out = nullptr;
    if (IsValid()) out = dynamic_cast<T*>(_pool->_elementTemplate.Get());
    return out != nullptr;
  }

  // Without a pool asset: not valid, and not flagged invalid either.
  bool IsValid() const {
    const UniversalPoolObject* pool = _pool.Get();
    return pool && pool->_targetType && Engine::TypeOf<T>().IsAssignableFrom(*pool->_targetType);
  }
  bool IsInvalid() const override { return _isInvalid; }

  void OnBeforeSerialize() { _isInvalid = _pool.Get() && !IsValid(); }
  void OnAfterDeserialize() { _isInvalid = _pool.Get() && !IsValid(); }

  Engine::Ref<UniversalPoolObject> _pool;
  bool _isInvalid = false;

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<PoolObjectReference>(
            "Tarnwick.Pooling.Runtime.PoolObjectReference`1[[" + Engine::TypeOf<T>().fullName + "]]",
            "Tarnwick.Pooling.Runtime")
            .Field("_pool", &PoolObjectReference::_pool)
            .Field("_isInvalid", &PoolObjectReference::_isInvalid)
            .template Implements<IPoolObjectReference>()
            .Build();
    return info;
  }

 private:
  UniversalPoolObject& asset() const {
    UniversalPoolObject* pool = _pool.Get();
    if (!pool) throw Engine::NullReferenceError("The pool reference has no pool asset.");
    return *pool;
  }
};

// A group of pool assets.
class PoolObjectsContainer final : public Engine::Asset {
  ENGINE_OBJECT(PoolObjectsContainer, Engine::Asset)
 public:
  // Init of every pool asset in array order; a missing entry raises
  // NullReferenceError naming its index.
  void Init();

  std::vector<Engine::Ref<PoolObjectBase>> _poolObjects;
};

class PoolingProjectSettings final : public ProjectSettings::Runtime::ProjectSettingsAsset<PoolingProjectSettings> {
  ENGINE_OBJECT(PoolingProjectSettings, ProjectSettings::Runtime::ProjectSettingsAssetBase)
 public:
  // Before the first scene loads: Init of every container in order. A missing
  // entry raises InvalidOperationError "PoolObjectsContainer at index {0} is
  // null! Check your project settings." and stops there. Without a settings
  // asset there is nothing to create.
  static void Init();

  std::vector<Engine::Ref<PoolObjectsContainer>> _containers;
};

}  // namespace Tarnwick::Pooling::Runtime
