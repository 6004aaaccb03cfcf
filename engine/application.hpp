#pragma once
// Application-wide facts: the persistent data folder, the editor flag, and
// reading and writing files safely.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Application {
 public:
  // The folder for save files and stored settings, without a trailing
  // separator; created on first use. Set by the --data-dir flag, else the
  // environment variable TW_DATA_DIR, else a per-user default.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // Changes each time the data folder is set: readers that cache what lies in
  // it compare this instead of building the path on every call.
  static unsigned dataPathGeneration();

  // Our player is never the editor.
  static constexpr bool isEditor = false;
  static constexpr std::string_view productName = "Ropegun";
  static bool isPlaying();
  static void SetPlaying(bool playing);

  // Asks the player to run the quit sequence after the current frame.
  static void Quit();
  static bool quitRequested();

  static void Reset();

  // What only the engine calls: engine/internal/application.hpp.
  struct Internal;
};

// Whether WriteFileAtomically syncs the folder itself, or leaves that to one
// SyncFolder after a batch of files (until then the new names may not
// survive a power loss, each file keeping its old or its new content).
enum class FolderSync { Now, Later };

// Replaces a file's content through a temporary file in the same folder,
// flushed and synced, then renamed over the old file, and the folder synced:
// a reader sees either the old or the new content. Throws IOError naming the
// path on failure, also when the folder cannot be synced (the new content is
// then in place, but may not survive a power loss).
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FolderSync folderSync = FolderSync::Now);
// Makes the renames in a folder durable. A file system that cannot sync
// folders is no failure; anything else throws IOError "Cannot sync <what>: ...".
void SyncFolder(const std::filesystem::path& folder, std::string_view what);
// Folder syncs done by this process, for tests and benches.
std::size_t FolderSyncCount();

// Whether a file name is one of WriteFileAtomically's temporary files:
// "." + the target's name + ".tmp" + six letters or digits.
bool IsTemporaryFileName(std::string_view fileName);

// The most a whole-file read takes unless its caller says otherwise.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// Reads a whole regular file into out, replacing its content. Opens without
// blocking and checks the kind first, so a folder, FIFO or device in place of
// the file is an IOError, never a wait. A file larger than maxBytes (by its
// size or by what it yields) is an IOError "Cannot read <path>: it is larger
// than <maxBytes> bytes" before more than that is held. Throws IOError naming
// the path.
void ReadFileInto(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                  std::size_t maxBytes = kMaxFileBytes);
// As ReadFileInto, but false (out untouched) when nothing lies at the path:
// one open where a look first and a read after would take two. Anything else
// there that is no readable file (a dangling or looping link, a folder) is
// the IOError ReadFileInto gives.
bool ReadFileIfPresent(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                       std::size_t maxBytes = kMaxFileBytes);
// Reads a whole regular file as ReadFileInto does.
std::string ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

// Whether anything lies at the path (a dangling link too), or whether that
// cannot be told: false only for a path known to be free.
bool MayExist(const std::filesystem::path& path);

// Moves a damaged file aside in its folder, to "<name>.bad", else
// "<name>.bad.2", "<name>.bad.3" and so on: the first name not taken, so an
// earlier copy is never replaced. Returns the new path; throws IOError.
std::filesystem::path MoveAside(const std::filesystem::path& path);
// Keeps a copy of a file's bytes beside it under the same names as
// MoveAside, leaving the file itself in place. Returns the copy's path.
std::filesystem::path CopyAside(const std::filesystem::path& path, std::string_view bytes);

}  // namespace Engine
