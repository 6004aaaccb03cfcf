/*
 * Holds the process-wide table of property-name ids, each shader's list of declared properties,
 * and the global values and keywords. The id table has its own mutex and survives static resets,
 * while the globals are replaced by empty ones. Index-based queries go through At, which does the
 * range check for all of them. Global vectors and matrices are kept in separate lists, so one id
 * can carry a value in each.
 */
#include "engine/rendering/shader.hpp"

#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/rendering/keywords.hpp"

namespace Engine {

ENGINE_REGISTER_ENUM(ShaderPropertyType, "Engine.ShaderPropertyType", "Engine", {"Color", 0},
                     {"Vector", 1}, {"Float", 2}, {"Range", 3}, {"Texture", 4}, {"Int", 5})
ENGINE_REGISTER_ENUM(ShaderPropertyFlags, "Engine.ShaderPropertyFlags", "Engine", {"None", 0},
                     {"MainTexture", 128}, {"MainColor", 256})
ENGINE_REGISTER(ShaderProperty, "Engine.ShaderProperty", "Engine",
                .Field("name", &ShaderProperty::name)
                .Field("type", &ShaderProperty::type)
                .Field("flags", &ShaderProperty::flags)
                .Field("description", &ShaderProperty::description))
ENGINE_REGISTER(Shader, "Engine.Shader", "Engine",
                .Property<std::vector<ShaderProperty>>(
                    "properties", [](const Shader& s) { return s.properties(); },
                    [](Shader& s, std::vector<ShaderProperty> p) { s.SetProperties(std::move(p)); }))

namespace {
struct PropertyIds {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  // Must grow in step with ids, under the same lock, or an id would lead to the wrong name.
  std::vector<std::string> names;  // by id - 1
};
// Ids outlive every test reset: components and modules keep them.
PropertyIds& Ids() {
  // Allocated once and never deleted, so the table stays usable while other statics are destroyed
  // at exit.
  static PropertyIds* ids = new PropertyIds();
  return *ids;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& table = Ids();
  std::lock_guard lock(table.mutex);
  // The new id is computed from the size before insertion: the first name gets 1, the next 2. For
  // a known name try_emplace changes nothing and the existing id is returned.
  auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int>(table.ids.size()) + 1);
  if (added) table.names.emplace_back(name);
  return it->second;
}

std::string Shader::PropertyName(int nameID) {
  PropertyIds& table = Ids();
  std::lock_guard lock(table.mutex);
  // Id 0 and negative ids are refused before the cast and the subtraction below.
  if (nameID < 1 || static_cast<std::size_t>(nameID) > table.names.size()) return {};
  // Returned as a copy made under the lock, since another thread may add a name and move the
  // vector's strings.
  return table.names[static_cast<std::size_t>(nameID) - 1];
}

const ShaderProperty& Shader::At(int index) const {
  if (index < 0 || index >= GetPropertyCount())
    throw ArgumentOutOfRangeError(
        fmt::format("Property index {0} is out of range; the shader has {1} properties.", index, GetPropertyCount()));
  return properties_[static_cast<std::size_t>(index)];
}

const std::string& Shader::GetPropertyName(int index) const { return At(index).name; }
// Gives the name an id if it has none yet, so this query can add to the table.
int Shader::GetPropertyNameId(int index) const { return PropertyToID(At(index).name); }
ShaderPropertyType Shader::GetPropertyType(int index) const { return At(index).type; }
ShaderPropertyFlags Shader::GetPropertyFlags(int index) const { return At(index).flags; }
const std::string& Shader::GetPropertyDescription(int index) const { return At(index).description; }

int Shader::FindPropertyIndex(std::string_view name) const {
  // AddProperty does not look for duplicates; if a name occurs twice, the first one is found.
  for (std::size_t i = 0; i < properties_.size(); ++i)
    if (properties_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Shader::AddProperty(std::string name, ShaderPropertyType type, ShaderPropertyFlags flags,
                         std::string description) {
  properties_.push_back(ShaderProperty{std::move(name), type, flags, std::move(description)});
}

namespace {
// Few entries, set again every frame: a list found by id reuses its slots.
struct Globals {
  std::vector<std::pair<int, Vector4>> vectors;
  std::vector<std::pair<int, Matrix4x4>> matrices;
  KeywordSet keywords;
};
Globals& G() {
  static Globals globals;
  return globals;
}

// Overwrites the value of a known id in place, so each id occurs at most once and setting it again
// does not grow the list.
template <typename T>
void Put(std::vector<std::pair<int, T>>& list, int id, const T& value) {
  for (auto& [key, slot] : list)
    if (key == id) {
      slot = value;
      return;
    }
  list.emplace_back(id, value);
}

template <typename T>
T Read(const std::vector<std::pair<int, T>>& list, int id) {
  for (const auto& [key, value] : list)
    if (key == id) return value;
  // T must be constructible from a float, as this is the value for an id never set.
  return T(0.f);
}
}  // namespace

// Clears vectors, matrices and keywords together, so values set before a reset do not carry over.
ENGINE_STATIC_RESET([] { G() = Globals{}; })

void Shader::SetGlobalVector(int nameID, const Vector4& value) { Put(G().vectors, nameID, value); }
Vector4 Shader::GetGlobalVector(int nameID) { return Read(G().vectors, nameID); }
void Shader::SetGlobalMatrix(int nameID, const Matrix4x4& value) { Put(G().matrices, nameID, value); }
Matrix4x4 Shader::GetGlobalMatrix(int nameID) { return Read(G().matrices, nameID); }
void Shader::EnableKeyword(std::string_view keyword) { G().keywords.Enable(keyword); }
void Shader::DisableKeyword(std::string_view keyword) { G().keywords.Disable(keyword); }
bool Shader::IsKeywordEnabled(std::string_view keyword) { return G().keywords.IsEnabled(keyword); }

}  // namespace Engine
