// The content loader: the project file, the asset cache and the references
// between files. Object descriptions and building are in content_build.cpp.
#include "engine/content.hpp"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/content_internal.hpp"
#include "engine/internal/asset.hpp"
#include "engine/internal/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

namespace Engine {

ENGINE_REGISTER(Asset, "Engine.Asset", "Engine")
ENGINE_REGISTER(Prefab, "Engine.Prefab", "Engine")

using nlohmann::json;

namespace {

// Kept as one value so that Reset can put everything back with a single assignment.
struct ContentState {
  std::filesystem::path folder = "content";
  // Plain pointers: Load hands ownership to the World, so an entry can outlast its asset and
  // lookups test IsAlive before using one. std::less<> lets find take a string_view without
  // building a string.
  std::map<std::string, Asset*, std::less<>> assets;
  // Assets whose fields or root are still being read; a prefab listed here may have an empty root.
  std::set<const Asset*> loading;
};
ContentState& C() {
  static ContentState c;
  return c;
}

// The suffix is appended, not swapped in: with the default folder "prefabs/rope" gives
// content/prefabs/rope.json, and a dot in the name survives.
std::filesystem::path FileOf(std::string_view path) {
  return C().folder / (std::string(path) + ".json");
}

json ReadJson(const std::filesystem::path& file) {
  // With an error_code, exists gives false on a file system error and does not throw, so that case
  // is reported as not found too.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw ContentError(file.string() + ": file not found");
  try {
    return json::parse(ReadFile(file));
  } catch (const json::exception& e) {  // also numbers beyond a double
    throw ContentError(file.string() + ": " + e.what());
  }
}

// An asset named by another file: a bad or missing path is reported where it
// is written; faults inside the asset name the asset's own file.
Asset* LoadReferenced(const std::string& path, const JsonPath& at) {
  // A live entry may be an asset still being loaded; returning it here is what ends a cycle of
  // files that refer to each other.
  if (auto it = C().assets.find(path); it != C().assets.end() && IsAlive(it->second)) return it->second;
  try {
    detail::CheckPath(path);
  } catch (const ContentError& e) {
    at.Fail(e.what());
  }
  std::error_code ec;
  // ReadJson would notice the missing file as well, but its message would not say which file and
  // field asked for it.
  if (!std::filesystem::exists(FileOf(path), ec)) at.Fail("no asset \"" + path + "\": " + FileOf(path).string() + " not found");
  return Content::Load(path);
}

// The object or component of a prefab's description by id (0: the root).
bool FindPart(const ObjectDesc& d, std::int64_t id, const ObjectDesc*& object, const ObjectDesc::ComponentDesc*& component) {
  // Searches depth first: the object, its components, then its children. For an object hit the
  // component pointer is left alone, so a caller that starts it at null can tell the two kinds of
  // hit apart.
  if (id == 0 || d.id == id) {
    object = &d;
    return true;
  }
  for (const auto& cd : d.components)
    if (cd.id == id) {
      object = &d;
      component = &cd;
      return true;
    }
  for (const auto& child : d.children)
    if (FindPart(child, id, object, component)) return true;
  return false;
}

// Whether a field of the given object type can point at the prefab's part,
// as the build will narrow it: a component to its object, an object to its
// component of that type.
void CheckPart(const Prefab& prefab, std::int64_t id, const TypeInfo& want, const JsonPath& at) {
  const ObjectDesc* object = nullptr;
  const ObjectDesc::ComponentDesc* component = nullptr;
  const std::string what = id == 0 ? "its root object" : "id " + std::to_string(id);
  if (!FindPart(prefab.root, id, object, component))
    at.Fail("the prefab " + prefab.assetPath() + " has no " + what);
  // Without a component the part is the object itself, so its type is SceneObject.
  if (want.IsAssignableFrom(component ? *component->type : TypeOf<SceneObject>())) return;
  // An object field takes either kind of part, since a component narrows to its object. Transform
  // is accepted separately because descriptions hold no entry for it and the loop below would not
  // find one.
  if (&want == &TypeOf<SceneObject>() || want.IsAssignableFrom(TypeOf<Transform>())) return;
  if (!component)
    for (const auto& cd : object->components)
      if (want.IsAssignableFrom(*cd.type)) return;
  at.Fail("the prefab " + prefab.assetPath() + " has no " + want.fullName + " at " + what);
}

Value ReadReference(const json& j, const TypeInfo& objectType, const JsonPath& at) {
  if (!j.is_object() || (!j.contains("ref") && !j.contains("asset")))
    at.Fail("expected a reference ({\"ref\": id} or {\"asset\": path}), found " + JsonKindName(j));
  RefuseUnknownKeys(j, at, {"ref", "asset"});
  std::int64_t id = 0;
  if (j.contains("ref")) {
    id = ReadJsonInt64(j["ref"], at.Child("ref"), "an integer id");
    // Zero already stands for "no id given", which with an asset means the prefab's root, so a
    // written 0 could not be told apart from it.
    if (id == 0) at.Child("ref").Fail("expected a non-zero integer id");
  }
  // Left as a bare id, because the object may come later in the file; detail::Resolve looks it up
  // once the hierarchy exists.
  if (!j.contains("asset")) return Value(ObjectRefValue{{}, id, {}});
  if (!j["asset"].is_string()) at.Child("asset").Fail("expected an asset path");
  const std::string path = j["asset"].get<std::string>();
  Asset* asset = LoadReferenced(path, at.Child("asset"));
  auto* prefab = dynamic_cast<Prefab*>(asset);
  // True when the field can hold neither this asset nor any kind of asset, so it must want an
  // object or component. A field of type Object can hold the prefab itself and gives false; a
  // field of another asset class also gives false and reaches the type fault below.
  const bool sceneType = !objectType.IsAssignableFrom(asset->GetType()) && !TypeOf<Asset>().IsAssignableFrom(objectType);
  if (id != 0 && !prefab) at.Child("ref").Fail("the asset " + path + " is a " + asset->GetType().fullName + ", which holds no objects");
  if (prefab && (id != 0 || sceneType)) {
    // Made into the object when the field is built: a prefab still being read
    // (one that refers to itself) has no objects to check yet.
    if (!detail::IsLoading(prefab)) CheckPart(*prefab, id, objectType, at);
    // The target is still the prefab here; {"asset": "prefabs/rope", "ref": 7} becomes the prefab,
    // 7 and the path, and the build swaps in the part.
    return Value(ObjectRefValue{Ref<Object>(asset), id, path});
  }
  if (!objectType.IsAssignableFrom(asset->GetType()))
    at.Child("asset").Fail("the asset " + path + " is a " + asset->GetType().fullName + ", not a " + objectType.fullName);
  return Value(ObjectRefValue{Ref<Object>(asset), 0, path});
}

}  // namespace

namespace detail {

const JsonReadRules& ContentRules() {
  // Static because callers get a reference to it.
  static const JsonReadRules rules{&ReadReference, false};
  return rules;
}

void CheckPath(std::string_view path) {
  // The search for ".." covers the whole path, so a name such as a..b is refused as well as a step
  // to the parent folder.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos ||
      path.find('\\') != std::string_view::npos)
    throw ContentError("invalid content path \"" + std::string(path) + "\"");
}

bool IsLoading(const Asset* asset) { return C().loading.contains(asset); }

}  // namespace detail

// --- Content ------------------------------------------------------------------

const std::filesystem::path& Content::folder() { return C().folder; }
// The cache is not cleared: a path that is already loaded keeps giving the asset from the earlier
// folder.
void Content::SetFolder(std::filesystem::path folder) { C().folder = std::move(folder); }

void Content::LoadProject(const std::filesystem::path& folder) {
  // Set before anything is read, since FileOf resolves the scene and asset paths against it.
  C().folder = folder;
  const json project = ReadJson(folder / "project.json");
  const JsonPath at{(folder / "project.json").string(), ""};
  if (!project.is_object()) at.Fail("expected an object");
  RefuseUnknownKeys(project, at, {"scenes", "assets"});
  std::vector<SceneManager::BuildEntry> build;
  if (project.contains("scenes")) {
    const json& scenes = project["scenes"];
    if (!scenes.is_array()) at.Child("scenes").Fail("expected an array of scene paths");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      const JsonPath where = at.Child("scenes").Child(i);
      if (!scenes[i].is_string()) where.Fail("expected a scene path");
      std::string path = scenes[i].get<std::string>();
      try {
        detail::CheckPath(path);
      } catch (const ContentError& e) {
        where.Fail(e.what());
      }
      const auto sceneFile = FileOf(path);
      std::error_code ec;
      if (!std::filesystem::exists(sceneFile, ec)) where.Fail(sceneFile.string() + " not found");
      // The callback outlives this loop, so it holds its own copy of the path. The scene file is
      // only known to exist at this point; it is parsed each time the scene is built.
      build.push_back({path, [path](Scene scene) { Content::Internal::BuildScene(path, scene); }});
    }
  }
  // Done before the assets load, so their OnEnable already finds the new build list. Without
  // "scenes" the list becomes empty.
  SceneManager::SetBuildList(std::move(build));
  if (project.contains("assets")) {
    const json& assets = project["assets"];
    if (!assets.is_array()) at.Child("assets").Fail("expected an array of asset paths");
    for (std::size_t i = 0; i < assets.size(); ++i) {
      if (!assets[i].is_string()) at.Child("assets").Child(i).Fail("expected an asset path");
      LoadReferenced(assets[i].get<std::string>(), at.Child("assets").Child(i));
    }
  }
}

Asset* Content::Load(std::string_view path) {
  auto& c = C();
  if (auto it = c.assets.find(path); it != c.assets.end() && IsAlive(it->second)) return it->second;
  detail::CheckPath(path);
  const json j = ReadJson(FileOf(path));
  const JsonPath at{FileOf(path).string(), ""};
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) at.Fail("expected an asset with a \"type\"");
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // Besides refusing unknown names, this makes the static_cast below valid, as only types derived
  // from Asset get past it.
  if (!type || !type->createObject || !TypeOf<Asset>().IsAssignableFrom(*type))
    at.Child("type").Fail("unknown asset type \"" + typeName + "\"");
  std::unique_ptr<Object> made = type->createObject();
  auto* asset = static_cast<Asset*>(made.release());
  Asset::Internal::SetAssetPath(*asset, std::string(path));
  std::string name(path);
  // The default name is the last part of the path: "settings/subsystems" gives "subsystems".
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  asset->SetName(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : name);
  World::Get().AdoptAsset(std::unique_ptr<Asset>(asset));
  // Registered before its fields, so references back to it resolve.
  c.assets[std::string(path)] = asset;
  c.loading.insert(asset);
  try {
    RefuseUnknownKeys(j, at, {"type", "name", "fields", "root"});
    if (auto* prefab = dynamic_cast<Prefab*>(asset)) {
      if (!j.contains("root")) at.Fail("a prefab needs a \"root\" object");
      detail::FileIds ids;
      // The ids are fresh for each file, so two prefabs may use the same numbers.
      prefab->root = detail::ParseObjectAt(j["root"], at.Child("root"), ids);
    } else if (j.contains("fields")) {
      const json& fj = j["fields"];
      const JsonPath fieldsAt = at.Child("fields");
      if (!fj.is_object()) fieldsAt.Fail("expected an object");
      std::vector<std::pair<const FieldInfo*, Value>> fields;
      for (auto f = fj.begin(); f != fj.end(); ++f) {
        const FieldInfo* field = type->FindField(f.key());
        if (!field) fieldsAt.Child(f.key()).Fail("unknown field of " + type->fullName);
        // Reading a reference loads the asset it names, so Load can run again inside this loop.
        fields.emplace_back(field, ReadJsonValue(f.value(), *field->type, fieldsAt.Child(f.key()), detail::ContentRules()));
      }
      // An asset file holds no objects, so the context has no ids and a bare {"ref": id} in its
      // fields fails in Resolve.
      detail::BuildContext ctx{at.file, {}, nullptr, nullptr, {}};
      detail::ApplyFields(asset, *type, fields, ctx);
    }
    if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(asset)) receiver->OnAfterDeserialize();
  } catch (...) {
    // Forgotten before it is destroyed, so a later Load reads the file again. Assets that it
    // caused to load stay loaded.
    c.loading.erase(asset);
    c.assets.erase(std::string(path));
    Destroy(asset);
    // A fault the asset finds in its own fields names the file too.
    try {
      // Rethrown only to sort the fault by type: a ContentError goes on unchanged, other standard
      // exceptions gain the file name, and anything else passes through.
      throw;
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& e) {
      throw ContentError(at.file + ": " + e.what());
    }
  }
  // Taken off the list before OnEnable, so a prefab's template can be used from there on. When two
  // assets refer to each other, the inner one is enabled while the outer one is still being
  // filled.
  c.loading.erase(asset);
  asset->OnEnable();
  return asset;
}

Asset* Content::TryLoad(std::string_view path) {
  try {
    return Load(path);
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
    return nullptr;
  }
}

void Content::Internal::BuildScene(std::string_view path, Scene scene) {
  detail::CheckPath(path);
  const json j = ReadJson(FileOf(path));
  const JsonPath at{FileOf(path).string(), ""};
  if (!j.is_object()) at.Fail("expected a scene object");
  RefuseUnknownKeys(j, at, {"objects"});
  std::vector<ObjectDesc> roots;
  detail::FileIds ids;
  if (j.contains("objects")) {
    const JsonPath objectsAt = at.Child("objects");
    if (!j["objects"].is_array()) objectsAt.Fail("expected an array");
    // Every object is parsed before the first is built, so a fault in the JSON leaves the scene
    // untouched. The shared ids make a repeat in another root count as a duplicate.
    for (std::size_t i = 0; i < j["objects"].size(); ++i)
      roots.push_back(detail::ParseObjectAt(j["objects"][i], objectsAt.Child(i), ids));
  }
  detail::BuildRoots(roots, scene, at.file);
}

// Forgets the assets without destroying them, and returns the folder to "content".
void Content::Reset() { C() = ContentState{}; }

ENGINE_STATIC_RESET(&Content::Reset)

}  // namespace Engine
