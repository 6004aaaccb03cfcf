#pragma once
// Type binding of save files: when the reader meets a recorded library and
// type name, a binder may rewrite them before the type is looked up, so that
// files of older builds still read after types or libraries were renamed.
// Only reading is affected; files are written under the types' own names.

#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "engine/nrbf/reader.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Saving::Runtime {

// The default by-name binding: a recorded name that names a registered type
// (nested types joined by "+", arrays ending in "[]", the library compared by
// its simple name) resolves to that type's own names; any other name is left
// as it is, and the reader refuses it unless it is a type saves may hold.
class DefaultSerializationBinder {
 public:
  virtual ~DefaultSerializationBinder() = default;
  // assemblyName is the library's full name; empty for the core library.
  virtual Engine::Nrbf::TypeName BindToType(const std::string& assemblyName, const std::string& typeName) const;
};

// An asset that supplies the binder to install on the save files' serializer.
class SerializationBinderObject : public Engine::Asset {
  ENGINE_OBJECT(SerializationBinderObject, Engine::Asset)
 public:
  virtual const DefaultSerializationBinder& Binder() const = 0;
};

// The library's full name as save files record it: a simple name gets
// ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
std::string FullLibraryName(std::string_view library);

}  // namespace Tarnwick::Saving::Runtime

namespace Game::Scripts::Runtime::Saving {

// The game's binder asset: library conversions, then text renamings.
class SerializationBinder final : public Tarnwick::Saving::Runtime::SerializationBinderObject {
  ENGINE_OBJECT(SerializationBinder, Tarnwick::Saving::Runtime::SerializationBinderObject)
 public:
  struct AssemblyConversion {
    ENGINE_TYPE(AssemblyConversion)
   public:
    std::vector<std::string> oldAssemblies;
    std::string newAssembly;
  };

  struct RenamingData {
    ENGINE_TYPE(RenamingData)
   public:
    // Replaces every occurrence of each old key, in list order, with newKey.
    // An empty old key matches nothing.
    std::string Process(std::string value) const;

    std::vector<std::string> oldKeys;
    std::string newKey;
  };

  struct CustomBinder final : Tarnwick::Saving::Runtime::DefaultSerializationBinder {
    ENGINE_TYPE(CustomBinder)
   public:
    // The first conversion listing the library (whole text) replaces it, and is
    // logged; then every renaming rewrites the library and then the type name.
    Engine::Nrbf::TypeName BindToType(const std::string& assemblyName, const std::string& typeName) const override;

    std::vector<AssemblyConversion> _conversions;
    std::vector<RenamingData> _keysReplayser;
  };

  const Tarnwick::Saving::Runtime::DefaultSerializationBinder& Binder() const override { return _binder; }

  CustomBinder _binder;
};

}  // namespace Game::Scripts::Runtime::Saving
