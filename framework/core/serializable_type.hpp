#pragma once
// A run-time type stored as its full name and library name, so authored
// content can name a type; resolved lazily and cached.

#include <string>

#include "engine/type_builder.hpp"

namespace Tarnwick::Core::Runtime {

class SerializableType {
  ENGINE_TYPE(SerializableType)
 public:
  SerializableType() = default;
  explicit SerializableType(const Engine::TypeInfo& type) { Set(type); }

  SerializableType& Set(const Engine::TypeInfo& type);
  // None when the names match no registered type.
  const Engine::TypeInfo* Get();

  const std::string& TypeString() const { return _type; }
  const std::string& AssemblyString() const { return _assembly; }
  std::string ToString() const { return "SerializableType asm " + _assembly + " t " + _type; }

  // Before serialization the cache is marked stale, so the next Get resolves again.
  void OnBeforeSerialize() { _isDirty = true; }
  void OnAfterDeserialize() {}

  static SerializableType ComponentType();
  static SerializableType AssetType();
  static SerializableType ObjectType();

  std::string _type;
  std::string _assembly;

 private:
  const Engine::TypeInfo* _cachedType = nullptr;
  bool _isDirty = true;
};

}  // namespace Tarnwick::Core::Runtime
