/*
 * Keeps a type as two names and resolves them through the type registry only when asked. Changing
 * the type through Set marks the cached pointer stale, and the next Get looks it up again.
 */
#include "framework/core/serializable_type.hpp"

#include "engine/asset.hpp"

namespace Tarnwick::Core::Runtime {

ENGINE_REGISTER(SerializableType, "Tarnwick.Core.Runtime.SerializableType", "Tarnwick.Core.Runtime",
                .Field("_type", &SerializableType::_type)
                .Field("_assembly", &SerializableType::_assembly))

SerializableType& SerializableType::Set(const Engine::TypeInfo& type) {
  _assembly = type.library;
  _type = type.fullName;
  _isDirty = true;
  return *this;
}

const Engine::TypeInfo* SerializableType::Get() {
  if (_isDirty) {
    // A failed lookup is cached as well: null keeps coming back until the cache is next marked
    // stale. Without a library name, the full name alone decides.
    _cachedType = _assembly.empty() ? Engine::TypeRegistry::Find(_type) : Engine::TypeRegistry::Find(_type, _assembly);
    _isDirty = false;
  }
  return _cachedType;
}

SerializableType SerializableType::ComponentType() { return SerializableType(Engine::TypeOf<Engine::Component>()); }
SerializableType SerializableType::AssetType() { return SerializableType(Engine::TypeOf<Engine::Asset>()); }
SerializableType SerializableType::ObjectType() { return SerializableType(Engine::TypeOf<Engine::Object>()); }

}  // namespace Tarnwick::Core::Runtime
