#include "engine/content.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

namespace Engine {

ENGINE_REGISTER(Asset, "Engine.Asset", "Engine")
ENGINE_REGISTER(Prefab, "Engine.Prefab", "Engine")

using nlohmann::json;

namespace {

struct ContentState {
  std::filesystem::path folder = "content";
  std::map<std::string, Asset*, std::less<>> assets;
};
ContentState& C() {
  static ContentState c;
  return c;
}

// Where a value sits, for error messages.
struct Where {
  std::string file;
  std::string pointer;
  Where Child(std::string_view key) const { return {file, pointer + "/" + std::string(key)}; }
  Where Child(std::size_t index) const { return {file, pointer + "/" + std::to_string(index)}; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentError(file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + what);
  }
};

std::string KindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a value";
  }
}

template <typename I>
Value IntegerFrom(const json& j, const Where& at, const char* typeName) {
  if (!j.is_number_integer()) at.Fail(std::string("expected an integer (") + typeName + "), found " + KindName(j));
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) at.Fail(std::string("out of range for ") + typeName);
    return Value(static_cast<I>(u));
  }
  const auto v = j.get<std::int64_t>();
  if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
      (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
    at.Fail(std::string("out of range for ") + typeName);
  return Value(static_cast<I>(v));
}

// A number that a single-precision float holds (no infinities).
float FloatFrom(const json& j, const Where& at) {
  if (!j.is_number()) at.Fail("expected a number, found " + KindName(j));
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    at.Fail("out of range for System.Single");
  return static_cast<float>(d);
}

// A whole number that fits an Int64.
std::int64_t Int64From(const json& j, const Where& at, const char* what) {
  if (!j.is_number_integer()) at.Fail(std::string("expected ") + what + ", found " + KindName(j));
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    at.Fail("out of range for System.Int64");
  return j.get<std::int64_t>();
}

Value FromJson(const json& j, const TypeInfo& type, const Where& at);
Asset* LoadReferenced(const std::string& path, const Where& at);

Value RecordFromJson(const json& j, const TypeInfo& type, const Where& at) {
  Value out = Value::Record(&type);
  const auto fields = type.AllFields();
  if (j.is_array()) {
    // Vectors and colours may be written as [x, y, z].
    if (j.size() != fields.size())
      at.Fail("expected " + std::to_string(fields.size()) + " numbers for " + type.fullName);
    for (std::size_t i = 0; i < fields.size(); ++i)
      out.record().fields.emplace_back(fields[i]->name, FromJson(j[i], *fields[i]->type, at.Child(i)));
    return out;
  }
  if (!j.is_object()) at.Fail("expected an object for " + type.fullName + ", found " + KindName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = type.FindField(it.key());
    if (!f) at.Child(it.key()).Fail("unknown field of " + type.fullName);
    out.record().fields.emplace_back(f->name, FromJson(it.value(), *f->type, at.Child(it.key())));
  }
  return out;
}

// A boxed value of no declared type ("object" fields).
Value Inferred(const json& j, const Where& at) {
  switch (j.type()) {
    case json::value_t::null: return Value();
    case json::value_t::boolean: return Value(j.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: {
      const auto v = Int64From(j, at, "an integer");
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Value(static_cast<std::int32_t>(v));
      return Value(v);
    }
    case json::value_t::number_float: return Value(FloatFrom(j, at));
    case json::value_t::string: return Value(j.get<std::string>());
    default: at.Fail("a value of no declared type must be null, a boolean, a number or a string");
  }
}

Value FromJson(const json& j, const TypeInfo& type, const Where& at) {
  if (&type == &TypeOf<Value>()) return Inferred(j, at);
  switch (type.kind) {
    case TypeKind::Bool:
      if (!j.is_boolean()) at.Fail("expected a boolean, found " + KindName(j));
      return Value(j.get<bool>());
    case TypeKind::Char:
      return Value(static_cast<char16_t>(IntegerFrom<std::uint16_t>(j, at, "System.Char").As<std::uint16_t>()));
    case TypeKind::SByte: return IntegerFrom<std::int8_t>(j, at, "System.SByte");
    case TypeKind::Byte: return IntegerFrom<std::uint8_t>(j, at, "System.Byte");
    case TypeKind::Int16: return IntegerFrom<std::int16_t>(j, at, "System.Int16");
    case TypeKind::UInt16: return IntegerFrom<std::uint16_t>(j, at, "System.UInt16");
    case TypeKind::Int32: return IntegerFrom<std::int32_t>(j, at, "System.Int32");
    case TypeKind::UInt32: return IntegerFrom<std::uint32_t>(j, at, "System.UInt32");
    case TypeKind::Int64: return IntegerFrom<std::int64_t>(j, at, "System.Int64");
    case TypeKind::UInt64: return IntegerFrom<std::uint64_t>(j, at, "System.UInt64");
    case TypeKind::Float: return Value(FloatFrom(j, at));
    case TypeKind::Double:
      if (!j.is_number()) at.Fail("expected a number, found " + KindName(j));
      return Value(j.get<double>());
    case TypeKind::String:
      if (j.is_null()) return Value(std::string());
      if (!j.is_string()) at.Fail("expected a string, found " + KindName(j));
      return Value(j.get<std::string>());
    case TypeKind::Enum: {
      std::int64_t v = 0;
      if (j.is_string()) {
        if (!type.EnumValue(j.get<std::string>(), v))
          at.Fail("\"" + j.get<std::string>() + "\" is not a value of " + type.fullName);
      } else if (j.is_number_integer()) {
        v = Int64From(j, at, "an integer");
      } else {
        at.Fail("expected an enum name or integer for " + type.fullName + ", found " + KindName(j));
      }
      return Value(EnumValue{&type, v});
    }
    case TypeKind::Array: {
      if (j.is_null()) return Value::Array(type.element);
      if (!j.is_array()) at.Fail("expected an array, found " + KindName(j));
      std::vector<Value> items;
      items.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) items.push_back(FromJson(j[i], *type.element, at.Child(i)));
      return Value::Array(type.element, std::move(items));
    }
    case TypeKind::ObjectRef: {
      if (j.is_null()) return Value(ObjectRefValue{});
      if (!j.is_object()) at.Fail("expected a reference ({\"ref\": id} or {\"asset\": path}), found " + KindName(j));
      if (j.contains("ref")) {
        return Value(ObjectRefValue{{}, Int64From(j["ref"], at.Child("ref"), "an integer id"), {}});
      }
      if (j.contains("asset")) {
        if (!j["asset"].is_string()) at.Child("asset").Fail("expected an asset path");
        const std::string path = j["asset"].get<std::string>();
        Asset* asset = LoadReferenced(path, at.Child("asset"));
        if (type.element && !type.element->IsAssignableFrom(asset->GetType()))
          at.Child("asset").Fail("the asset " + path + " is a " + asset->GetType().fullName + ", not a " +
                                 type.element->fullName);
        return Value(ObjectRefValue{Ref<Object>(asset), 0, path});
      }
      at.Fail("expected a reference ({\"ref\": id} or {\"asset\": path})");
    }
    case TypeKind::Struct:
      if (j.is_null()) return Value();
      return RecordFromJson(j, type, at);
    case TypeKind::Instance: {
      // {"type": "Full.Name", "fields": {...}}: a new instance of a registered
      // class assignable to the declared one.
      if (j.is_null()) return Value();
      if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        at.Fail("expected {\"type\": ..., \"fields\": {...}} for " + type.element->fullName);
      const std::string typeName = j["type"].get<std::string>();
      const TypeInfo* actual = TypeRegistry::Find(typeName);
      if (!actual || !actual->createInstance || !type.element->IsAssignableFrom(*actual))
        at.Child("type").Fail("unknown type \"" + typeName + "\" for " + type.element->fullName);
      InstanceValue inst{actual, actual->createInstance()};
      if (j.contains("fields")) {
        const json& fj = j["fields"];
        if (!fj.is_object()) at.Child("fields").Fail("expected an object");
        for (auto f = fj.begin(); f != fj.end(); ++f) {
          const FieldInfo* field = actual->FindField(f.key());
          const Where fw = at.Child("fields").Child(f.key());
          if (!field) fw.Fail("unknown field of " + actual->fullName);
          try {
            field->set(inst.pointer.get(), FromJson(f.value(), *field->type, fw));
          } catch (const InvalidCastError& e) {
            fw.Fail(e.what());
          }
        }
      }
      for (auto k = j.begin(); k != j.end(); ++k)
        if (k.key() != "type" && k.key() != "fields") at.Child(k.key()).Fail("unknown key");
      return Value(std::move(inst));
    }
    case TypeKind::Void:
    case TypeKind::Class:
      break;
  }
  at.Fail("fields of type " + type.fullName + " cannot be authored");
}

// --- building -----------------------------------------------------------------

struct BuildContext {
  std::unordered_map<std::int64_t, Object*> byId;
  std::string file;
};

Value Resolve(const Value& v, const TypeInfo* expected, BuildContext& ctx) {
  if (v.IsObjectRef()) {
    const auto& r = v.As<ObjectRefValue>();
    if (r.localId == 0) return v;
    auto it = ctx.byId.find(r.localId);
    if (it == ctx.byId.end())
      throw ContentError(ctx.file + ": a reference names id " + std::to_string(r.localId) + ", which is not in the file");
    Object* target = it->second;
    const TypeInfo* want = expected && expected->kind == TypeKind::ObjectRef ? expected->element.get() : nullptr;
    if (want && !want->IsAssignableFrom(target->GetType())) {
      if (auto* obj = dynamic_cast<SceneObject*>(target)) {
        Component* c = obj->GetComponent(*want);
        if (!c)
          throw ContentError(ctx.file + ": id " + std::to_string(r.localId) + " has no component of type " +
                             want->fullName);
        target = c;
      } else if (auto* comp = dynamic_cast<Component*>(target); comp && want == &TypeOf<SceneObject>()) {
        target = comp->gameObject();
      } else {
        throw ContentError(ctx.file + ": id " + std::to_string(r.localId) + " is a " + target->GetType().fullName +
                           ", not a " + want->fullName);
      }
    }
    return Value(ObjectRefValue{Ref<Object>(target), 0, {}});
  }
  if (v.IsArray()) {
    const auto& a = v.array();
    std::vector<Value> items;
    items.reserve(a.items.size());
    const TypeInfo* elementRef = nullptr;
    if (expected && expected->kind == TypeKind::Array) elementRef = expected->element;
    for (auto& item : a.items) items.push_back(Resolve(item, elementRef, ctx));
    return Value::Array(a.elementType, std::move(items));
  }
  if (v.IsRecord()) {
    const auto& r = v.record();
    Value out = Value::Record(r.type);
    for (auto& [name, fv] : r.fields) {
      const FieldInfo* f = r.type ? r.type->FindField(name) : nullptr;
      out.record().fields.emplace_back(name, Resolve(fv, f ? f->type : nullptr, ctx));
    }
    return out;
  }
  return v;
}

void CreateHierarchy(const ObjectDesc& d, Transform* parent, Scene scene, BuildContext& ctx,
                     std::vector<std::pair<Component*, const ObjectDesc::ComponentDesc*>>& made, SceneObject*& root) {
  SceneObject* obj = World::Get().CreateObject(d.name, scene.handle());
  if (!root) root = obj;
  if (parent) obj->transform()->SetParent(parent, false);
  obj->SetLayer(d.layer);
  obj->SetTag(d.tag);
  obj->transform()->SetLocalPosition(d.position);
  obj->transform()->SetLocalRotation(d.rotation);
  obj->transform()->SetLocalScale(d.scale);
  if (d.id != 0) ctx.byId[d.id] = obj;
  for (const auto& cd : d.components) {
    Component* c = obj->AddComponent(*cd.type);
    if (!c) throw ContentError(ctx.file + ": cannot create a component of type " + cd.type->fullName);
    if (cd.id != 0) ctx.byId[cd.id] = c;
    made.emplace_back(c, &cd);
  }
  for (const auto& child : d.children) CreateHierarchy(child, obj->transform(), scene, ctx, made, root);
  // Inactive objects are made active first so children attach the same way; set it last.
  if (!d.active) obj->SetActive(false);
}

Vector3 Vec3From(const json& j, const Where& at) {
  if (!j.is_array() || j.size() != 3) at.Fail("expected [x, y, z]");
  Vector3 v;
  for (std::size_t i = 0; i < 3; ++i) v[static_cast<int>(i)] = FloatFrom(j[i], at.Child(i));
  return v;
}

// [x, y, z] Euler degrees or a quaternion [x, y, z, w], made unit length.
Quaternion RotationFrom(const json& j, const Where& at) {
  if (!j.is_array() || j.size() != 4) return Math::Euler(Vec3From(j, at));
  float q[4];
  for (std::size_t i = 0; i < 4; ++i) q[i] = FloatFrom(j[i], at.Child(i));
  const double length = std::sqrt(static_cast<double>(q[0]) * q[0] + static_cast<double>(q[1]) * q[1] +
                                  static_cast<double>(q[2]) * q[2] + static_cast<double>(q[3]) * q[3]);
  if (!(length > 1e-6) || !std::isfinite(length)) at.Fail("expected a rotation [x, y, z, w] of non-zero length");
  if (std::fabs(length - 1.0) > 1e-5)
    for (float& c : q) c = static_cast<float>(c / length);
  return Quaternion(q[3], q[0], q[1], q[2]);
}

ObjectDesc ParseObjectAt(const json& j, const Where& at) {
  if (!j.is_object()) at.Fail("expected an object description, found " + KindName(j));
  ObjectDesc d;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    const Where w = at.Child(key);
    if (key == "id") {
      d.id = Int64From(v, w, "a non-zero integer id");
      if (d.id == 0) w.Fail("expected a non-zero integer id");
    } else if (key == "name") {
      if (!v.is_string()) w.Fail("expected a string");
      d.name = v.get<std::string>();
    } else if (key == "active") {
      if (!v.is_boolean()) w.Fail("expected a boolean");
      d.active = v.get<bool>();
    } else if (key == "layer") {
      const std::int64_t layer = Int64From(v, w, "a layer from 0 to 31");
      if (layer < 0 || layer > 31) w.Fail("expected a layer from 0 to 31");
      d.layer = static_cast<int>(layer);
    } else if (key == "tag") {
      if (!v.is_string()) w.Fail("expected a string");
      d.tag = v.get<std::string>();
    } else if (key == "position") {
      d.position = Vec3From(v, w);
    } else if (key == "rotation") {
      d.rotation = RotationFrom(v, w);
    } else if (key == "scale") {
      d.scale = Vec3From(v, w);
    } else if (key == "components") {
      if (!v.is_array()) w.Fail("expected an array");
      for (std::size_t i = 0; i < v.size(); ++i) {
        const json& cj = v[i];
        const Where cw = w.Child(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          cw.Fail("expected a component with a \"type\"");
        ObjectDesc::ComponentDesc cd;
        const std::string typeName = cj["type"].get<std::string>();
        cd.type = TypeRegistry::Find(typeName);
        if (!cd.type || !cd.type->createObject || !TypeOf<Component>().IsAssignableFrom(*cd.type))
          cw.Child("type").Fail("unknown component type \"" + typeName + "\"");
        if (cj.contains("id")) {
          cd.id = Int64From(cj["id"], cw.Child("id"), "a non-zero integer id");
          if (cd.id == 0) cw.Child("id").Fail("expected a non-zero integer id");
        }
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean()) cw.Child("enabled").Fail("expected a boolean");
          cd.enabled = cj["enabled"].get<bool>();
        }
        if (cj.contains("fields")) {
          const json& fj = cj["fields"];
          if (!fj.is_object()) cw.Child("fields").Fail("expected an object");
          for (auto f = fj.begin(); f != fj.end(); ++f) {
            const FieldInfo* field = cd.type->FindField(f.key());
            const Where fw = cw.Child("fields").Child(f.key());
            if (!field) fw.Fail("unknown field of " + cd.type->fullName);
            cd.fields.emplace_back(field, FromJson(f.value(), *field->type, fw));
          }
        }
        for (auto k = cj.begin(); k != cj.end(); ++k)
          if (k.key() != "type" && k.key() != "id" && k.key() != "enabled" && k.key() != "fields")
            cw.Child(k.key()).Fail("unknown key");
        d.components.push_back(std::move(cd));
      }
    } else if (key == "children") {
      if (!v.is_array()) w.Fail("expected an array");
      for (std::size_t i = 0; i < v.size(); ++i) d.children.push_back(ParseObjectAt(v[i], w.Child(i)));
    } else {
      w.Fail("unknown key");
    }
  }
  return d;
}

std::filesystem::path FileOf(std::string_view path) {
  return C().folder / (std::string(path) + ".json");
}

json ReadJson(std::string_view path) {
  const auto file = FileOf(path);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw ContentError(file.string() + ": file not found");
  try {
    return json::parse(ReadFile(file));
  } catch (const json::exception& e) {  // also numbers beyond a double
    throw ContentError(file.string() + ": " + e.what());
  }
}

void CheckPath(std::string_view path) {
  // Content paths stay inside the content folder.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos ||
      path.find('\\') != std::string_view::npos)
    throw ContentError("invalid content path \"" + std::string(path) + "\"");
}

// An asset named by another file: a bad or missing path is reported where it
// is written; faults inside the asset name the asset's own file.
Asset* LoadReferenced(const std::string& path, const Where& at) {
  if (auto it = C().assets.find(path); it != C().assets.end() && IsAlive(it->second)) return it->second;
  try {
    CheckPath(path);
  } catch (const ContentError& e) {
    at.Fail(e.what());
  }
  std::error_code ec;
  if (!std::filesystem::exists(FileOf(path), ec)) at.Fail("no asset \"" + path + "\": " + FileOf(path).string() + " not found");
  return Content::Load(path);
}

}  // namespace

// --- Content ------------------------------------------------------------------

const std::filesystem::path& Content::folder() { return C().folder; }
void Content::SetFolder(std::filesystem::path folder) { C().folder = std::move(folder); }

void Content::LoadProject(const std::filesystem::path& folder) {
  C().folder = folder;
  const std::string file = (folder / "project.json").string();
  std::error_code ec;
  if (!std::filesystem::exists(folder / "project.json", ec)) throw ContentError(file + ": file not found");
  json project;
  try {
    project = json::parse(ReadFile(folder / "project.json"));
  } catch (const json::exception& e) {
    throw ContentError(file + ": " + e.what());
  }
  const Where at{file, ""};
  if (!project.is_object()) at.Fail("expected an object");
  std::vector<SceneManager::BuildEntry> build;
  if (project.contains("scenes")) {
    const json& scenes = project["scenes"];
    if (!scenes.is_array()) at.Child("scenes").Fail("expected an array of scene paths");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      if (!scenes[i].is_string()) at.Child("scenes").Child(i).Fail("expected a scene path");
      std::string path = scenes[i].get<std::string>();
      try {
        CheckPath(path);
      } catch (const ContentError& e) {
        at.Child("scenes").Child(i).Fail(e.what());
      }
      const auto sceneFile = FileOf(path);
      if (!std::filesystem::exists(sceneFile, ec)) at.Child("scenes").Child(i).Fail(sceneFile.string() + " not found");
      build.push_back({path, [path](Scene scene) { Content::BuildScene(path, scene); }});
    }
  }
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
  CheckPath(path);
  const json j = ReadJson(path);
  const std::string file = FileOf(path).string();
  const Where at{file, ""};
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) at.Fail("expected an asset with a \"type\"");
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || !type->createObject || !TypeOf<Asset>().IsAssignableFrom(*type))
    at.Child("type").Fail("unknown asset type \"" + typeName + "\"");
  std::unique_ptr<Object> made = type->createObject();
  auto* asset = static_cast<Asset*>(made.release());
  asset->SetAssetPathInternal(std::string(path));
  std::string name(path);
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  asset->SetName(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : name);
  World::Get().AdoptAsset(std::unique_ptr<Asset>(asset));
  // Registered before its fields, so references back to it resolve.
  c.assets[std::string(path)] = asset;
  try {
    if (auto* prefab = dynamic_cast<Prefab*>(asset)) {
      if (!j.contains("root")) at.Fail("a prefab needs a \"root\" object");
      prefab->root = ParseObjectAt(j["root"], at.Child("root"));
    } else if (j.contains("fields")) {
      const json& fj = j["fields"];
      if (!fj.is_object()) at.Child("fields").Fail("expected an object");
      BuildContext ctx{{}, file};
      for (auto f = fj.begin(); f != fj.end(); ++f) {
        const FieldInfo* field = type->FindField(f.key());
        const Where fw = at.Child("fields").Child(f.key());
        if (!field) fw.Fail("unknown field of " + type->fullName);
        Value v = FromJson(f.value(), *field->type, fw);
        try {
          field->set(static_cast<Object*>(asset), Resolve(v, field->type, ctx));
        } catch (const InvalidCastError& e) {
          fw.Fail(e.what());
        }
      }
    }
    for (auto k = j.begin(); k != j.end(); ++k)
      if (k.key() != "type" && k.key() != "name" && k.key() != "fields" && k.key() != "root")
        at.Child(k.key()).Fail("unknown key");
    if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(asset)) receiver->OnAfterDeserialize();
  } catch (...) {
    c.assets.erase(std::string(path));
    Destroy(asset);
    // A fault the asset finds in its own fields names the file too.
    try {
      throw;
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& e) {
      throw ContentError(file + ": " + e.what());
    }
  }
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

ObjectDesc Content::ParseObject(const json& j, std::string_view file) { return ParseObjectAt(j, Where{std::string(file), ""}); }

void Content::BuildScene(std::string_view path, Scene scene) {
  CheckPath(path);
  const json j = ReadJson(path);
  const std::string file = FileOf(path).string();
  const Where at{file, ""};
  if (!j.is_object()) at.Fail("expected a scene object");
  std::vector<ObjectDesc> roots;
  if (j.contains("objects")) {
    if (!j["objects"].is_array()) at.Child("objects").Fail("expected an array");
    for (std::size_t i = 0; i < j["objects"].size(); ++i)
      roots.push_back(ParseObjectAt(j["objects"][i], at.Child("objects").Child(i)));
  }
  for (auto k = j.begin(); k != j.end(); ++k)
    if (k.key() != "objects") at.Child(k.key()).Fail("unknown key");
  // One context for the whole file, so objects may refer across roots.
  World& world = World::Get();
  world.BeginBuild();
  try {
    BuildContext ctx{{}, file};
    std::vector<std::pair<Component*, const ObjectDesc::ComponentDesc*>> made;
    for (auto& r : roots) {
      SceneObject* root = nullptr;
      CreateHierarchy(r, nullptr, scene, ctx, made, root);
    }
    for (auto& [c, cd] : made) {
      for (auto& [field, value] : cd->fields) {
        try {
          field->set(static_cast<Object*>(c), Resolve(value, field->type, ctx));
        } catch (const InvalidCastError& e) {
          throw ContentError(file + ": field \"" + field->name + "\" of " + cd->type->fullName + ": " + e.what());
        }
      }
      if (!cd->enabled) c->SetEnabled(false);
      if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(c)) receiver->OnAfterDeserialize();
    }
  } catch (...) {
    world.EndBuild();
    throw;
  }
  world.EndBuild();
}

SceneObject* Content::Build(const ObjectDesc& desc, Transform* parent, Scene scene) {
  World& world = World::Get();
  world.BeginBuild();
  SceneObject* root = nullptr;
  try {
    BuildContext ctx{{}, "prefab " + desc.name};
    std::vector<std::pair<Component*, const ObjectDesc::ComponentDesc*>> made;
    CreateHierarchy(desc, parent, scene, ctx, made, root);
    for (auto& [c, cd] : made) {
      for (auto& [field, value] : cd->fields) field->set(static_cast<Object*>(c), Resolve(value, field->type, ctx));
      if (!cd->enabled) c->SetEnabled(false);
      if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(c)) receiver->OnAfterDeserialize();
    }
  } catch (...) {
    world.EndBuild();
    if (root) Destroy(root);
    throw;
  }
  world.EndBuild();
  return root;
}

namespace {
void AssignIds(const SceneObject& o, std::unordered_map<const Object*, std::int64_t>& ids, std::int64_t& next) {
  const std::int64_t id = next++;
  ids[&o] = id;
  // A transform is built with its object, not listed among its components: a
  // reference to it names the object, which resolves back to its transform.
  for (auto& c : o.components()) ids[c.get()] = c.get() == o.transform() ? id : next++;
  for (Transform* t : o.transform()->children()) AssignIds(*t->gameObject(), ids, next);
}

Value Localise(const Value& v, const std::unordered_map<const Object*, std::int64_t>& ids) {
  if (v.IsObjectRef()) {
    const auto& r = v.As<ObjectRefValue>();
    if (auto it = ids.find(r.target.Get()); it != ids.end()) return Value(ObjectRefValue{{}, it->second, {}});
    return v;
  }
  if (v.IsArray()) {
    std::vector<Value> items;
    for (auto& i : v.array().items) items.push_back(Localise(i, ids));
    return Value::Array(v.array().elementType, std::move(items));
  }
  if (v.IsRecord()) {
    Value out = Value::Record(v.record().type);
    for (auto& [n, fv] : v.record().fields) out.record().fields.emplace_back(n, Localise(fv, ids));
    return out;
  }
  return v.DeepCopy();
}

ObjectDesc CaptureOne(const SceneObject& o, const std::unordered_map<const Object*, std::int64_t>& ids) {
  ObjectDesc d;
  d.id = ids.at(&o);
  d.name = o.name();
  d.active = o.activeSelf();
  d.layer = o.layer();
  d.tag = o.tag();
  d.position = o.transform()->localPosition();
  d.rotation = o.transform()->localRotation();
  d.scale = o.transform()->localScale();
  for (auto& c : o.components()) {
    if (c.get() == o.transform() || c->destroyed()) continue;
    ObjectDesc::ComponentDesc cd;
    cd.type = &c->GetType();
    cd.id = ids.at(c.get());
    cd.enabled = c->enabled();
    if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(c.get())) receiver->OnBeforeSerialize();
    for (const FieldInfo* f : cd.type->AllFields())
      cd.fields.emplace_back(f, Localise(f->get(static_cast<const Object*>(c.get())), ids));
    d.components.push_back(std::move(cd));
  }
  for (Transform* t : o.transform()->children())
    if (!t->destroyed()) d.children.push_back(CaptureOne(*t->gameObject(), ids));
  return d;
}
}  // namespace

ObjectDesc Content::Capture(const SceneObject& object) {
  std::unordered_map<const Object*, std::int64_t> ids;
  std::int64_t next = 1;
  AssignIds(object, ids, next);
  return CaptureOne(object, ids);
}

void Content::Reset() { C() = ContentState{}; }

ENGINE_STATIC_RESET(&Content::Reset)

// --- Instantiate --------------------------------------------------------------------

SceneObject* Instantiate(const Prefab* prefab, Transform* parent) {
  if (!IsAlive(prefab)) throw ArgumentError("The Object you want to instantiate is null.");
  Scene scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  SceneObject* obj = Content::Build(prefab->root, parent, scene);
  obj->SetName(prefab->root.name + "(Clone)");
  return obj;
}

SceneObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!IsAlive(prefab)) throw ArgumentError("The Object you want to instantiate is null.");
  ObjectDesc desc = prefab->root;
  // Place before waking, so Awake sees the final pose.
  Scene scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  desc.position = position;
  desc.rotation = rotation;
  SceneObject* obj = Content::Build(desc, nullptr, scene);
  if (parent) obj->transform()->SetParent(parent, true);
  obj->SetName(prefab->root.name + "(Clone)");
  return obj;
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
  if (!IsAlive(original)) throw ArgumentError("The Object you want to instantiate is null.");
  ObjectDesc desc = Content::Capture(*original);
  Scene scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  if (!parent) {
    desc.position = original->transform()->position();
    desc.rotation = original->transform()->rotation();
  }
  SceneObject* obj = Content::Build(desc, parent, scene);
  obj->SetName(original->name() + "(Clone)");
  return obj;
}

}  // namespace Engine
