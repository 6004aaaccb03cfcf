#include "engine/prefs.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Engine {

namespace {
struct Prefs {
  bool loaded = false;
  bool keepFile = false;  // the file could not be read: this run never replaces it
  bool changed = false;   // set or deleted since the last save
  unsigned generation = 0;  // the data folder it was loaded from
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
  // Values are read often (some every frame): only a new data folder loads.
  if (p.loaded && p.generation == Application::dataPathGeneration()) return p;
  const std::string path = FilePath().string();
  p = Prefs{};
  p.loaded = true;
  p.generation = Application::dataPathGeneration();
  p.path = path;
  if (!MayExist(path)) return p;
  std::string text;
  try {
    text = ReadFile(path);
  } catch (const std::exception& e) {
    // Nothing is known to be wrong with the content: it stays as it is.
    p.keepFile = true;
    Debug::LogError("Stored settings in " + path + " could not be read: " + e.what() +
                    " (left in place, and not saved over in this run)");
    return p;
  }
  std::string problem;
  try {
    auto parsed = nlohmann::json::parse(text);
    if (parsed.is_object()) {
      p.values = std::move(parsed);
      return p;
    }
    problem = "Stored settings in " + path + " are not an object; starting empty";
  } catch (const std::exception& e) {
    problem = "Stored settings in " + path + " could not be read: " + e.what();
  }
  // Damaged: kept for inspection, so that the next save does not replace the only copy.
  try {
    problem += " (moved aside to " + MoveAside(path).string() + ")";
  } catch (const std::exception& e) {
    p.keepFile = true;
    problem += std::string(" (it could not be moved aside: ") + e.what() + "; it is not saved over in this run)";
  }
  Debug::LogError(problem + ".");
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
  const auto& v = (*e)["v"];
  // The file is outside input: a number beyond an int is no int.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
  }
  const auto i = v.get<std::int64_t>();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i) : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const auto* e = Find(key);
  if (!e || !e->is_object() || e->value("t", "") != "float" || !e->contains("v") || !(*e)["v"].is_number())
    return defaultValue;
  const double v = (*e)["v"].get<double>();
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const auto* e = Find(key);
  if (!e || !e->is_object() || e->value("t", "") != "string" || !e->contains("v") || !(*e)["v"].is_string())
    return std::string(defaultValue);
  return (*e)["v"].get<std::string>();
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Loaded().values[std::string(key)] = {{"t", "int"}, {"v", value}};
  P().changed = true;
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Loaded().values[std::string(key)] = {{"t", "float"}, {"v", value}};
  P().changed = true;
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Loaded().values[std::string(key)] = {{"t", "string"}, {"v", std::string(value)}};
  P().changed = true;
}
bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (Loaded().values.erase(std::string(key)) > 0) P().changed = true;
}
void PlayerPrefs::DeleteAll() { Loaded().values = nlohmann::json::object(); }

void PlayerPrefs::Save() {
  auto& p = Loaded();
  if (p.keepFile && MayExist(p.path)) {
    Debug::LogError("Stored settings could not be saved: " + p.path +
                    " could not be read when it was loaded, and its content is kept.");
    return;
  }
  try {
    WriteFileAtomically(p.path, p.values.dump(2));
    p.changed = false;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Stored settings could not be saved: ") + e.what());
  }
}

void PlayerPrefs::SaveChanges() {
  if (P().loaded && P().changed) Save();
}

void PlayerPrefs::Unload() { P() = Prefs{}; }

ENGINE_STATIC_RESET(&PlayerPrefs::Unload)

}  // namespace Engine
