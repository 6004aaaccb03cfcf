/*
 * Translates the library and type name recorded in a save file into the names of a registered
 * type. The game's binder converts the library first, then runs its text renamings over library
 * and type, and hands the result to the default binder, which looks it up in the type registry. A
 * name the registry does not know comes back from that last step as it went in, so no error is
 * raised here.
 */
#include "framework/saving/serialization_binder.hpp"

#include <algorithm>

#include "engine/log.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(SerializationBinderObject, "Tarnwick.Saving.Runtime.SerializationBinderObject",
                "Tarnwick.Saving.Runtime")

std::string FullLibraryName(std::string_view library) {
  // A comma means the name already carries its version details, so they are not added twice. An
  // empty name stays empty because it stands for the core library.
  if (library.empty() || library.find(',') != std::string_view::npos) return std::string(library);
  return std::string(library) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

Engine::Nrbf::TypeName DefaultSerializationBinder::BindToType(const std::string& assemblyName,
                                                              const std::string& typeName) const {
  if (assemblyName.empty()) return {assemblyName, typeName};
  // "Entry[]" and "Entry[][]" resolve through their element type.
  std::string_view element = typeName;
  while (element.ends_with("[]")) element.remove_suffix(2);
  const Engine::TypeInfo* type = Engine::TypeRegistry::Find(element, assemblyName);
  if (!type || !type->registered || type->library.empty()) return {assemblyName, typeName};
  // The array suffix removed for the lookup is put back: for "Entry[][]" element is "Entry", 5
  // characters, so substr(5) appends "[][]" to the registered full name.
  return {FullLibraryName(type->library), type->fullName + typeName.substr(element.size())};
}

}  // namespace Tarnwick::Saving::Runtime

namespace Game::Scripts::Runtime::Saving {

ENGINE_REGISTER(SerializationBinder::AssemblyConversion, "Game.Scripts.Runtime.Saving.SerializationBinder+AssemblyConversion",
                "Game.Scripts.Runtime",
                .Field("oldAssemblies", &SerializationBinder::AssemblyConversion::oldAssemblies)
                .Field("newAssembly", &SerializationBinder::AssemblyConversion::newAssembly))
ENGINE_REGISTER(SerializationBinder::RenamingData, "Game.Scripts.Runtime.Saving.SerializationBinder+RenamingData",
                "Game.Scripts.Runtime",
                .Field("oldKeys", &SerializationBinder::RenamingData::oldKeys)
                .Field("newKey", &SerializationBinder::RenamingData::newKey))
ENGINE_REGISTER(SerializationBinder::CustomBinder, "Game.Scripts.Runtime.Saving.SerializationBinder+CustomBinder",
                "Game.Scripts.Runtime",
                .Field("_conversions", &SerializationBinder::CustomBinder::_conversions)
                .Field("_keysReplayser", &SerializationBinder::CustomBinder::_keysReplayser))
ENGINE_REGISTER(SerializationBinder, "Game.Scripts.Runtime.Saving.SerializationBinder", "Game.Scripts.Runtime",
                .Field("_binder", &SerializationBinder::_binder))

std::string SerializationBinder::RenamingData::Process(std::string value) const {
  // Each key works on the result of the one before, so a later key can also match text that an
  // earlier replacement inserted.
  for (const std::string& oldKey : oldKeys) {
    // An empty key would match everywhere and never advance.
    if (oldKey.empty()) continue;
    std::string out;
    std::size_t from = 0;
    // The search goes on behind the match in the old text, so newKey may itself contain oldKey
    // without looping: with "A" replaced by "AB", "A.A" becomes "AB.AB".
    for (std::size_t at = value.find(oldKey); at != std::string::npos; at = value.find(oldKey, from)) {
      out.append(value, from, at - from);
      out += newKey;
      from = at + oldKey.size();
    }
    // A match moves from past a non-empty key, so 0 here means that nothing matched and value can
    // stay untouched.
    if (from == 0) continue;
    out.append(value, from, std::string::npos);
    value = std::move(out);
  }
  return value;
}

Engine::Nrbf::TypeName SerializationBinder::CustomBinder::BindToType(const std::string& assemblyName,
                                                                     const std::string& typeName) const {
  std::string assembly = assemblyName;
  std::string type = typeName;
  for (const AssemblyConversion& conversion : _conversions) {
    const auto& old = conversion.oldAssemblies;
    if (std::find(old.begin(), old.end(), assembly) == old.end()) continue;
    Engine::Debug::Log("SerializationBinder: assembly " + assembly + " of type " + type + " is converted to " +
                       conversion.newAssembly);
    assembly = conversion.newAssembly;
    // Conversions do not chain: with A to B listed before B to C, a library A ends as B.
    break;
  }
  // Unlike the conversions, the renamings are all applied, and they see the converted library, so
  // their order in the list matters.
  for (const RenamingData& renaming : _keysReplayser) {
    assembly = renaming.Process(std::move(assembly));
    type = renaming.Process(std::move(type));
  }
  return DefaultSerializationBinder::BindToType(assembly, type);
}

}  // namespace Game::Scripts::Runtime::Saving
