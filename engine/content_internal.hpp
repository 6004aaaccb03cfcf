#pragma once
// Shared by the content loader (content.cpp: the project, the asset cache)
// and the builder (content_build.cpp: object descriptions, building,
// capture and instantiation). Not for use outside engine/.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content.hpp"
#include "engine/content_values.hpp"

namespace Engine::detail {

// The ids met while parsing one file, with where each was first given.
struct FileIds {
  std::unordered_map<std::int64_t, std::string> seen;
  // False (and logged) when the id was already given in the file.
  bool Claim(std::int64_t id, const JsonPath& at);
};

// The rules content reads field values by: {"ref": id} within the file,
// {"asset": path} (loading the asset), and references into prefabs.
const JsonReadRules& ContentRules();

ObjectDesc ParseObjectAt(const nlohmann::json& j, const JsonPath& at, FileIds& ids);

struct BuildContext {
  std::string file;
  std::unordered_map<std::int64_t, Object*> byId;
  // The prefab this build makes a copy of: references into it resolve to the copy.
  const Prefab* prefab = nullptr;
  SceneObject* root = nullptr;
  // The instances this build made, by the record they were made from, so
  // that a record met twice gives one shared instance.
  std::unordered_map<const RecordValue*, InstanceValue> instances;
  // How many prefab copies this build stands inside (a prefab may not hold itself).
  int prefabDepth = 0;
};

// A described value made live: local ids and prefab parts to objects, records
// of instance fields to new instances.
Value Resolve(const Value& v, const TypeInfo* expected, BuildContext& ctx);
// Sets each field on the owner (an engine object) through Resolve; a value
// the field refuses is a ContentError naming the file and the field.
void ApplyFields(Object* owner, const TypeInfo& type, const std::vector<std::pair<const FieldInfo*, Value>>& fields,
                 BuildContext& ctx);

// Builds a file's root objects into a scene with one context, so that
// objects may refer across roots; they wake when all are built.
void BuildRoots(const std::vector<ObjectDesc>& roots, Scene scene, const std::string& file);

// Content paths stay inside the content folder.
void CheckPath(std::string_view path);
// Whether the asset is being read now (its fields are not all set yet).
bool IsLoading(const Asset* asset);

}  // namespace Engine::detail
