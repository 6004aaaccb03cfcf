#pragma once
// SaveSystem::Core: the serializer shared by the whole process (with the
// vector, integer-vector and quaternion surrogates) and the file helpers.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.hpp"
#include "engine/type_builder.hpp"
#include "framework/saving/save_serializer.hpp"

namespace Tarnwick::Saving::Runtime {

class SaveSystemCore {
 public:
  enum class SerializationType { Binary = 0 };

  // Created once, with the three surrogates.
  static BinarySerializer& Serializer();

  // Any kind but Binary throws NotSupportedError "Invalid serialization type".
  static void Serialize(SerializationType type, std::vector<std::uint8_t>& stream, const Engine::Value& graph);
  static Engine::Value Deserialize(SerializationType type, std::span<const std::uint8_t> stream);
  // A key/value save's entries (BinarySerializer::SerializeEntries and DeserializeEntriesInto).
  static void SerializeEntries(SerializationType type, std::vector<std::uint8_t>& stream,
                               const std::vector<AdaptableSaveEntry>& entries);
  static void DeserializeEntries(SerializationType type, std::span<const std::uint8_t> stream,
                                 std::vector<AdaptableSaveEntry>& entries, std::vector<std::string>* dropped);

  // Installs the binder on the shared serializer; null removes it. The binder
  // must outlive its use (binder assets live for the process).
  static void SetSerializationBinder(const DefaultSerializationBinder* binder);
  // Registers the surrogate for its TargetType.
  static void AddSurrogate(SurrogateSelector& selector, std::shared_ptr<const SurrogateBase> surrogate);

  // "SaveSystem: <message>" at the level; line breaks are kept.
  static void Log(std::string_view message, Engine::LogLevel level);

  // Creates the folder with its missing parents.
  static void CreateFolder(const std::string& path);
  static bool FolderExists(const std::string& path);
  // Creates the target, then copies each file lying directly in the source
  // into it under the same name, never overwriting.
  static void CopyFolderWithFiles(const std::string& from, const std::string& to);
  static void RenameFolder(const std::string& path, const std::string& newPath);
  // A new GUID text.
  static std::string GenerateUniqueName();
};

ENGINE_ENUM_TYPE(SaveSystemCore::SerializationType)

}  // namespace Tarnwick::Saving::Runtime
