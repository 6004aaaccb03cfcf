#pragma once
// Application-wide facts: the persistent data folder, the editor flag, and
// writing files safely.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Application {
 public:
  // The folder for save files and stored settings, without a trailing
  // separator; created on first use. Set by the --data-dir flag, else the
  // environment variable TW_DATA_DIR, else a per-user default.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);

  // Our player is never the editor.
  static constexpr bool isEditor = false;
  static bool isPlaying();
  static void SetPlaying(bool playing);

  // Asks the player to run the quit sequence after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();

  static void Reset();
};

// Replaces a file's content through a temporary file in the same folder,
// flushed and synced, then renamed over the old file: a reader sees either
// the old or the new content. Throws IOError naming the path on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; throws IOError naming the path on failure.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace Engine
