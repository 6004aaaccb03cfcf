#pragma once
// The key/value store of stored settings: ints, floats and strings, kept in
// "prefs.json" in the persistent data folder. Save writes the file through a
// temporary file and a rename; the player saves at quit.

#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
  // Saves when a value was set or deleted since the last save (the player
  // calls it at quit).
  static void SaveChanges();

  // Drops the in-memory state; the next access reads the file again.
  static void Unload();
};

}  // namespace Engine
