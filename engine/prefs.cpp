#include "engine/prefs.hpp"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Engine {

namespace {
struct Prefs {
  bool loaded = false;
  std::string path;
  nlohmann::json values = nlohmann::json::object();
};
Prefs& P() {
  static Prefs p;
  return p;
}

std::filesystem::path FilePath() { return std::filesystem::path(Application::persistentDataPath()) / "prefs.json"; }

Prefs& Loaded() {
  auto& p = P();
  const std::string path = FilePath().string();
  if (p.loaded && p.path == path) return p;
  p.loaded = true;
  p.path = path;
  p.values = nlohmann::json::object();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return p;
  try {
    auto parsed = nlohmann::json::parse(ReadFile(path));
    if (parsed.is_object()) p.values = std::move(parsed);
    else Debug::LogError("Stored settings in " + path + " are not an object; starting empty.");
  } catch (const std::exception& e) {
    Debug::LogError("Stored settings in " + path + " could not be read: " + e.what());
  }
  return p;
}

const nlohmann::json* Find(std::string_view key) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}
}  // namespace

// Each value keeps its kind, as the platform's store does: {"t": "int"|"float"|"string", "v": ...}.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const auto* e = Find(key);
  if (!e || !e->is_object() || e->value("t", "") != "int" || !e->contains("v") || !(*e)["v"].is_number_integer())
    return defaultValue;
  return (*e)["v"].get<int>();
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const auto* e = Find(key);
  if (!e || !e->is_object() || e->value("t", "") != "float" || !e->contains("v") || !(*e)["v"].is_number())
    return defaultValue;
  return (*e)["v"].get<float>();
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const auto* e = Find(key);
  if (!e || !e->is_object() || e->value("t", "") != "string" || !e->contains("v") || !(*e)["v"].is_string())
    return std::string(defaultValue);
  return (*e)["v"].get<std::string>();
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Loaded().values[std::string(key)] = {{"t", "int"}, {"v", value}};
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Loaded().values[std::string(key)] = {{"t", "float"}, {"v", value}};
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Loaded().values[std::string(key)] = {{"t", "string"}, {"v", std::string(value)}};
}
bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) { Loaded().values.erase(std::string(key)); }
void PlayerPrefs::DeleteAll() { Loaded().values = nlohmann::json::object(); }

void PlayerPrefs::Save() {
  auto& p = Loaded();
  try {
    WriteFileAtomically(p.path, p.values.dump(2));
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Stored settings could not be saved: ") + e.what());
  }
}

void PlayerPrefs::Unload() { P() = Prefs{}; }

ENGINE_STATIC_RESET(&PlayerPrefs::Unload)

}  // namespace Engine
