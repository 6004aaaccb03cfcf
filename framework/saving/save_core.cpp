/*
 * Passes save streams to one process-wide serializer, after checking the requested format, and
 * wraps the folder operations that saving needs. Both stream directions share that serializer, so
 * an installed binder affects later reads through it until it is replaced or the static reset
 * removes it. The folder helpers work on the disk directly and hold no state.
 */
#include "framework/saving/save_core.hpp"

#include <filesystem>
#include <system_error>

#include "engine/application.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "framework/saving/save_id.hpp"

namespace Tarnwick::Saving::Runtime {

namespace fs = std::filesystem;

ENGINE_REGISTER_ENUM(SaveSystemCore::SerializationType, "Tarnwick.Saving.Runtime.SaveSystem+Core+SerializationType",
                     "Tarnwick.Saving.Runtime", {"Binary", 0})

namespace {

// The lambda runs once, on the first call, and the initialization of a function static is
// thread-safe in C++. The surrogates are in the selector before the serializer is handed out, so
// no caller meets it without them.
BinarySerializer& Shared() {
  static BinarySerializer* serializer = [] {
    auto* made = new BinarySerializer();  // lives for the process, like the types it knows
    auto selector = std::make_shared<SurrogateSelector>();
    SaveSystemCore::AddSurrogate(*selector, std::make_shared<Vector3Surrogate>());
    SaveSystemCore::AddSurrogate(*selector, std::make_shared<Vector3IntSurrogate>());
    SaveSystemCore::AddSurrogate(*selector, std::make_shared<QuaternionSurrogate>());
    made->SetSurrogateSelector(std::move(selector));
    return made;
  }();
  return *serializer;
}

// Runs before the stream is touched, so a refused type leaves the caller's buffer as it was.
void CheckType(SaveSystemCore::SerializationType type) {
  if (type != SaveSystemCore::SerializationType::Binary) throw Engine::NotSupportedError("Invalid serialization type");
}

// The binder belongs to an asset; a new world brings its own.
ENGINE_STATIC_RESET([] { Shared().SetBinder(nullptr); })

}  // namespace

BinarySerializer& SaveSystemCore::Serializer() { return Shared(); }

void SaveSystemCore::Serialize(SerializationType type, std::vector<std::uint8_t>& stream, const Engine::Value& graph) {
  CheckType(type);
  Shared().Serialize(graph, stream);
}

Engine::Value SaveSystemCore::Deserialize(SerializationType type, std::span<const std::uint8_t> stream) {
  CheckType(type);
  return Shared().Deserialize(stream);
}

void SaveSystemCore::SerializeEntries(SerializationType type, std::vector<std::uint8_t>& stream,
                                      const std::vector<AdaptableSaveEntry>& entries) {
  CheckType(type);
  Shared().SerializeEntries(entries, stream);
}

void SaveSystemCore::DeserializeEntries(SerializationType type, std::span<const std::uint8_t> stream,
                                        std::vector<AdaptableSaveEntry>& entries, std::vector<std::string>* dropped) {
  CheckType(type);
  Shared().DeserializeEntriesInto(stream, entries, dropped);
}

void SaveSystemCore::SetSerializationBinder(const DefaultSerializationBinder* binder) { Shared().SetBinder(binder); }

void SaveSystemCore::AddSurrogate(SurrogateSelector& selector, std::shared_ptr<const SurrogateBase> surrogate) {
  // The target is read before the move: inside one call the arguments have no fixed order, and
  // surrogate could already be empty when TargetType() is asked.
  const Engine::TypeInfo& target = surrogate->TargetType();
  selector.AddSurrogate(target, std::move(surrogate));
}

void SaveSystemCore::Log(std::string_view message, Engine::LogLevel level) {
  Engine::Log::Write(level, "SaveSystem: " + std::string(message));
}

// A folder that already exists is no error; a failure arrives as an error code and leaves as
// IOError.
void SaveSystemCore::CreateFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw Engine::IOError("Cannot create the folder " + path + ": " + ec.message());
}

// A path that cannot be examined counts as no folder, since the error code is dropped and
// is_directory then gives false.
bool SaveSystemCore::FolderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The target is created before the source is opened, so a missing source throws but leaves the new
// folder behind.
void SaveSystemCore::CopyFolderWithFiles(const std::string& from, const std::string& to) {
  CreateFolder(to);
  for (const auto& file : fs::directory_iterator(from)) {
    if (!file.is_regular_file()) continue;
    const std::string name = file.path().filename().string();
    // Leftovers of an interrupted write are no saves.
    if (Engine::IsTemporaryFileName(name)) continue;
    // A file already in the target stays as it is, so repeating an interrupted copy adds just the
    // names still absent.
    fs::copy_file(file.path(), fs::path(to) / name, fs::copy_options::skip_existing);
  }
}

void SaveSystemCore::RenameFolder(const std::string& path, const std::string& newPath) { fs::rename(path, newPath); }

std::string SaveSystemCore::GenerateUniqueName() { return SaveID::NewGUID(); }

}  // namespace Tarnwick::Saving::Runtime
