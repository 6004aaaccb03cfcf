#pragma once
// Authored content as JSON files under a content folder.
//
// project.json:  { "scenes": ["scenes/first", ...],      build list; the first one loads first
//                  "assets": ["settings/subsystems", ...] } loaded and enabled at start-up
// An asset:      { "type": "Full.Type.Name", "name": "...", "fields": { ... } }
// A prefab:      { "type": "Engine.Prefab", "root": <object> }
// A scene:       { "objects": [ <object>, ... ] }
// An object:     { "id": 1, "name": "Hero", "active": true, "layer": 0, "tag": "Untagged",
//                  "position": [x,y,z], "rotation": [x,y,z] (Euler degrees) or [x,y,z,w],
//                  "scale": [x,y,z],
//                  "components": [ { "type": "...", "id": 2, "enabled": true, "fields": {...} } ],
//                  "children": [ <object>, ... ] }
// Field values follow the field's type (engine/content_values.hpp): numbers,
// strings, enum names, arrays, records as objects, vectors as arrays,
// instances of a registered class as {"type": "Full.Name", "fields": {...}}
// (every build makes its own instance); references as {"ref": id} (an object
// or component of the same file; an object id given for a component field
// picks the object's first component of that type), {"asset": "path"}, or
// null. A component or object field may point into a prefab:
// {"asset": "prefabs/rope"} is the prefab's root object (or its component of
// the field's type), {"asset": "prefabs/rope", "ref": id} the object or
// component of that id in the prefab; instantiating it copies from the
// prefab. References inside instances resolve like any other.
// Ids are unique within a file: a second use of one is logged and dropped.
// A copy of a prefab:  { "id": 5, "prefab": "prefabs/characters/enemy", "name": "Enemy 1",
//                        "active": true, "position": [...], "rotation": [...], "scale": [...] }
// references into the copy from the file name its root by the entry's id; the
// prefab's own ids stay its own.
// Paths name files relative to the content folder, without ".json".
//
// A fault names the file and the JSON path inside it (ContentError). An
// asset's OnAfterDeserialize may refuse what it was given by throwing; its
// message ("/fields/x: ...") follows the file's name.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/asset.hpp"
#include "engine/scene.hpp"
#include "engine/value.hpp"

namespace Engine {

// A description of a hierarchy, from content or captured from a live object.
struct ObjectDesc {
  std::int64_t id = 0;
  // The id of the object's Transform, which has no component entry; set when
  // a live hierarchy is captured, so that references to it survive the copy.
  std::int64_t transformId = 0;
  std::string name = "GameObject";
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  Vector3 position{0.f};
  Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  Vector3 scale{1.f};
  struct ComponentDesc {
    const TypeInfo* type = nullptr;
    std::int64_t id = 0;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, Value>> fields;
  };
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  // A copy of this prefab (its path) stands here, with the pose, activity
  // and (when given) name above; it has no components or children of its own.
  std::string prefab;
};

class Prefab final : public Asset {
  ENGINE_OBJECT(Prefab, Asset)
 public:
  // Instance values inside it are records of their class, made into a new
  // instance by each build.
  ObjectDesc root;

  // The prefab's objects made once as engine objects, for fields that point
  // into the prefab (a pool's element template): built from `root` on first
  // use, never awake, in no loaded scene, gone with the prefab. Copies of them
  // are live. Throws ContentError when the prefab cannot be built.
  SceneObject* Template();
  // Reaching into the template by id, for the content builder:
  // engine/internal/content.hpp.
  struct Internal;

  void OnDestroy() override;

 private:
  Ref<SceneObject> holder_;  // inactive, so that nothing below it wakes
  Ref<SceneObject> template_;
  std::vector<std::pair<std::int64_t, Ref<Object>>> parts_;
};

class Content {
 public:
  // Reads project.json, sets the build list, loads and enables the listed assets.
  static void LoadProject(const std::filesystem::path& folder);
  static const std::filesystem::path& folder();
  // Where paths resolve, without reading a project (tools, tests).
  static void SetFolder(std::filesystem::path folder);

  // Loads an asset by path once; later calls return the same asset. Throws
  // ContentError when the file is missing or broken.
  static Asset* Load(std::string_view path);
  template <typename T>
  static T* Load(std::string_view path) {
    Asset* a = Load(path);
    T* t = dynamic_cast<T*>(a);
    if (!t) throw ContentError(std::string(path) + ": the asset is not a " + TypeOf<T>().fullName);
    return t;
  }
  // Without throwing: none when missing or broken (the fault is logged).
  static Asset* TryLoad(std::string_view path);

  // Building scene files, which the build list does when a scene loads:
  // engine/internal/content.hpp.
  struct Internal;

  // Parses one object description (for tests and tools). `file` names the
  // source in error messages.
  static ObjectDesc ParseObject(const nlohmann::json& json, std::string_view file);

  // Builds a hierarchy; the objects wake when it is complete.
  static SceneObject* Build(const ObjectDesc& desc, Transform* parent, Scene scene);
  // Captures a live hierarchy, with references inside it made local.
  static ObjectDesc Capture(const SceneObject& object);

  static void Reset();
};

// Copies of a prefab or a live object. References inside the copied
// hierarchy point into the copy.
SceneObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
SceneObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
template <typename T>
T* Instantiate(const T* original, Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
  if (!original) return nullptr;
  SceneObject* copy = Instantiate(original->gameObject(), parent);
  // The copy's component at the same place in the same object.
  const auto& from = original->gameObject()->components();
  for (std::size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == original) return dynamic_cast<T*>(copy->components()[i].get());
  return copy->GetComponent<T>();
}

}  // namespace Engine
