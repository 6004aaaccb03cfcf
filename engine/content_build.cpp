// Object descriptions: reading them from JSON, building them into live
// hierarchies (scenes, prefab copies and prefab templates), and capturing a
// live hierarchy back into one for a copy.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content.hpp"
#include "engine/content_internal.hpp"
#include "engine/internal/content.hpp"
#include "engine/internal/world.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/world.hpp"

namespace Engine {

using nlohmann::json;

namespace detail {

namespace {

Vector3 Vec3From(const json& j, const JsonPath& at) {
  // The size is checked first, so the loop can index all three; a bad number is reported with its
  // own index.
  if (!j.is_array() || j.size() != 3) at.Fail("expected [x, y, z]");
  Vector3 v;
  for (std::size_t i = 0; i < 3; ++i) v[static_cast<int>(i)] = ReadJsonSingle(j[i], at.Child(i));
  return v;
}

// [x, y, z] Euler degrees or a quaternion [x, y, z, w], made unit length.
Quaternion RotationFrom(const json& j, const JsonPath& at) {
  // Everything except an array of four goes through Vec3From, which also reports a value of the
  // wrong shape.
  if (!j.is_array() || j.size() != 4) return Math::Euler(Vec3From(j, at));
  float q[4];
  for (std::size_t i = 0; i < 4; ++i) q[i] = ReadJsonSingle(j[i], at.Child(i));
  // Summed in double, because the squares of large floats overflow a float: 1e30 squared is 1e60,
  // while a float ends near 3.4e38.
  const double length = std::sqrt(static_cast<double>(q[0]) * q[0] + static_cast<double>(q[1]) * q[1] +
                                  static_cast<double>(q[2]) * q[2] + static_cast<double>(q[3]) * q[3]);
  // Written as a negated comparison so that a NaN length fails as well.
  if (!(length > 1e-6) || !std::isfinite(length)) at.Fail("expected a rotation [x, y, z, w] of non-zero length");
  // Values already within 1e-5 of unit length keep their exact numbers. [0, 0, 0, 2] has length 2
  // and becomes [0, 0, 0, 1].
  if (std::fabs(length - 1.0) > 1e-5)
    for (float& c : q) c = static_cast<float>(c / length);
  // The file puts w last, the constructor takes it first.
  return Quaternion(q[3], q[0], q[1], q[2]);
}

// A non-zero id, kept only when the file has not given it already.
std::int64_t IdFrom(const json& j, const JsonPath& at, FileIds& ids) {
  const std::int64_t id = ReadJsonInt64(j, at, "a non-zero integer id");
  if (id == 0) at.Fail("expected a non-zero integer id");
  // A repeated id becomes 0, the same as none: the object or component is still built, and
  // references to that number go to its first holder.
  return ids.Claim(id, at) ? id : 0;
}

ObjectDesc::ComponentDesc ComponentFrom(const json& cj, const JsonPath& cw, FileIds& ids) {
  if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
    cw.Fail("expected a component with a \"type\"");
  RefuseUnknownKeys(cj, cw, {"type", "id", "enabled", "fields"});
  ObjectDesc::ComponentDesc cd;
  const std::string typeName = cj["type"].get<std::string>();
  cd.type = TypeRegistry::Find(typeName);
  // The type must derive from Component and have a factory, since CreateHierarchy later passes it
  // to AddComponent without asking again.
  if (!cd.type || !cd.type->createObject || !TypeOf<Component>().IsAssignableFrom(*cd.type))
    cw.Child("type").Fail("unknown component type \"" + typeName + "\"");
  if (cj.contains("id")) cd.id = IdFrom(cj["id"], cw.Child("id"), ids);
  if (cj.contains("enabled")) {
    if (!cj["enabled"].is_boolean()) cw.Child("enabled").Fail("expected a boolean");
    cd.enabled = cj["enabled"].get<bool>();
  }
  if (cj.contains("fields")) {
    const json& fj = cj["fields"];
    const JsonPath fieldsAt = cw.Child("fields");
    if (!fj.is_object()) fieldsAt.Fail("expected an object");
    for (auto f = fj.begin(); f != fj.end(); ++f) {
      const FieldInfo* field = cd.type->FindField(f.key());
      const JsonPath fw = fieldsAt.Child(f.key());
      if (!field) fw.Fail("unknown field of " + cd.type->fullName);
      // Assets named in the value are loaded now; ids stay plain numbers until Resolve, as their
      // objects do not exist yet.
      cd.fields.emplace_back(field, ReadJsonValue(f.value(), *field->type, fw, ContentRules()));
    }
  }
  return cd;
}

}  // namespace

bool FileIds::Claim(std::int64_t id, const JsonPath& at) {
  // Each id is stored with the JSON pointer of its first use, which the message shows; emplace
  // leaves that entry alone on a repeat.
  auto [it, fresh] = seen.emplace(id, at.pointer);
  if (fresh) return true;
  Debug::LogError(at.file + ": " + at.pointer + ": id " + std::to_string(id) + " is already given at " + it->second +
                  "; this one is dropped");
  return false;
}

ObjectDesc ParseObjectAt(const json& j, const JsonPath& at, FileIds& ids) {
  // The function calls itself for children, so this limit also bounds the recursion on deeply
  // nested input.
  if (at.depth >= kMaxJsonDepth) at.Fail("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
  if (!j.is_object()) at.Fail("expected an object description, found " + JsonKindName(j));
  if (j.contains("prefab")) {
    // Only the keys that CreatePrefabCopy uses are allowed; a layer, tag, component or child
    // written next to "prefab" is a fault, not silently lost.
    RefuseUnknownKeys(j, at, {"id", "prefab", "name", "active", "position", "rotation", "scale"});
    const json& path = j["prefab"];
    if (!path.is_string() || path.get<std::string>().empty()) at.Child("prefab").Fail("expected a prefab path");
  } else {
    RefuseUnknownKeys(j, at,
                      {"id", "name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"});
  }
  // In hierarchy order (the object, its components, its children), so that
  // of two uses of an id the first in that order holds.
  ObjectDesc d;
  // Gives a pointer into j, or null when the key is absent, in which case the default from
  // ObjectDesc stands.
  auto field = [&](const char* key) -> const json* { return j.contains(key) ? &j[key] : nullptr; };
  if (const json* v = field("prefab")) {
    d.prefab = v->get<std::string>();
    // An empty name is the mark for "not given". Pose and activity have no such mark, so a copy
    // without "position" stands at 0, 0, 0 and not at the prefab root's own position.
    d.name.clear();  // the prefab's own unless given
  }
  if (const json* v = field("id")) d.id = IdFrom(*v, at.Child("id"), ids);
  if (const json* v = field("name")) {
    if (!v->is_string()) at.Child("name").Fail("expected a string");
    d.name = v->get<std::string>();
  }
  if (const json* v = field("active")) {
    if (!v->is_boolean()) at.Child("active").Fail("expected a boolean");
    d.active = v->get<bool>();
  }
  if (const json* v = field("layer")) {
    const std::int64_t layer = ReadJsonInt64(*v, at.Child("layer"), "a layer from 0 to 31");
    // Tested while still 64 bits wide; narrowed first, 4294967296 could pass as layer 0.
    if (layer < 0 || layer > 31) at.Child("layer").Fail("expected a layer from 0 to 31");
    d.layer = static_cast<int>(layer);
  }
  if (const json* v = field("tag")) {
    if (!v->is_string()) at.Child("tag").Fail("expected a string");
    d.tag = v->get<std::string>();
  }
  if (const json* v = field("position")) d.position = Vec3From(*v, at.Child("position"));
  if (const json* v = field("rotation")) d.rotation = RotationFrom(*v, at.Child("rotation"));
  if (const json* v = field("scale")) d.scale = Vec3From(*v, at.Child("scale"));
  if (const json* v = field("components")) {
    const JsonPath w = at.Child("components");
    if (!v->is_array()) w.Fail("expected an array");
    for (std::size_t i = 0; i < v->size(); ++i) d.components.push_back(ComponentFrom((*v)[i], w.Child(i), ids));
  }
  if (const json* v = field("children")) {
    const JsonPath w = at.Child("children");
    if (!v->is_array()) w.Fail("expected an array");
    // The same ids go down the tree, so a number used by a parent cannot be claimed again by a
    // child.
    for (std::size_t i = 0; i < v->size(); ++i) d.children.push_back(ParseObjectAt((*v)[i], w.Child(i), ids));
  }
  return d;
}

// --- resolving ----------------------------------------------------------------

namespace {

std::string IdText(std::int64_t id) { return id == 0 ? "its root object" : "id " + std::to_string(id); }

// The target as a field of the wanted type holds it: an object gives its
// component of that type, a component its object; none when neither fits.
Object* Narrow(Object* target, const TypeInfo* want) {
  // The target must not be null. Without a wanted type there is nothing to narrow and it is taken
  // as it is.
  if (!want || want->IsAssignableFrom(target->GetType())) return target;
  if (auto* obj = dynamic_cast<SceneObject*>(target)) return obj->GetComponent(*want);
  if (auto* comp = dynamic_cast<Component*>(target); comp && want == &TypeOf<SceneObject>()) return comp->gameObject();
  return nullptr;
}

void SetField(const FieldInfo& field, void* owner, const Value& value, const TypeInfo& ownerType,
              const BuildContext& ctx) {
  try {
    // A failed cast knows neither the file nor the field, so both are added here; other exceptions
    // pass unchanged.
    field.set(owner, value);
  } catch (const InvalidCastError& e) {
    throw ContentError(ctx.file + ": field \"" + field.name + "\" of " + ownerType.fullName + ": " + e.what());
  }
}

// A new instance for this build from a record of its class.
Value MakeInstance(const Value& v, BuildContext& ctx) {
  const RecordValue& r = v.record();
  // Keyed by the record's address, so a record met twice in one build gives one shared instance.
  // The description therefore has to stay in place until the build ends.
  if (auto it = ctx.instances.find(&r); it != ctx.instances.end()) return Value(it->second);
  if (!r.type || !r.type->createInstance)
    throw ContentError(ctx.file + ": cannot make an instance of " + (r.type ? r.type->fullName : std::string("a record")));
  InstanceValue made{r.type, r.type->createInstance()};
  // Known before its fields, so that a record holding itself gives an
  // instance holding itself, as the original did.
  ctx.instances.emplace(&r, made);
  // A name that the class does not have is passed over. Resolve may come back here for instances
  // held by this one.
  for (const auto& [name, fv] : r.fields)
    if (const FieldInfo* f = r.type->FindField(name)) SetField(*f, made.pointer.get(), Resolve(fv, f->type, ctx), *r.type, ctx);
  return Value(std::move(made));
}

Value PrefabPart(const Prefab& prefab, std::int64_t id, const TypeInfo* want, BuildContext& ctx) {
  Object* part = nullptr;
  // The context names its prefab when that prefab is being copied or its template is being made.
  // For any other prefab the reference goes to that prefab's shared template.
  if (&prefab == ctx.prefab) {
    // A prefab's reference into itself points into the copy being built.
    if (id == 0) part = ctx.root;
    else if (auto it = ctx.byId.find(id); it != ctx.byId.end()) part = it->second;
  } else {
    // The root may be only partly read at this point, so no template can be made from it.
    if (IsLoading(&prefab))
      throw ContentError(ctx.file + ": refers into the prefab " + prefab.assetPath() +
                         " while that prefab is being read (the two refer to each other)");
    // The cast is needed because Template builds on first use and stores the result in the prefab;
    // this call may thus build a whole hierarchy in the middle of another build.
    part = Prefab::Internal::TemplatePart(const_cast<Prefab&>(prefab), id);
  }
  if (!part) throw ContentError(ctx.file + ": the prefab " + prefab.assetPath() + " has no " + IdText(id));
  Object* target = Narrow(part, want);
  if (!target)
    throw ContentError(ctx.file + ": the prefab " + prefab.assetPath() + " has no " + want->fullName + " at " + IdText(id));
  // The result points straight at the part, with no id or path left, so there is nothing more to
  // look up.
  return Value(ObjectRefValue{Ref<Object>(target), 0, {}});
}

}  // namespace

Value Resolve(const Value& v, const TypeInfo* expected, BuildContext& ctx) {
  // Returns a resolved value and leaves the one in the description unchanged, so the same
  // description can be built many times.
  if (v.IsObjectRef()) {
    const auto& r = v.As<ObjectRefValue>();
    // Null when the field's type is unknown or is not a reference; the target is then taken
    // without narrowing.
    const TypeInfo* want = expected && expected->kind == TypeKind::ObjectRef ? expected->element.get() : nullptr;
    if (r.target.IsSet()) {
      const auto* prefab = dynamic_cast<const Prefab*>(r.target.Get());
      // A prefab given without an id to a field that can hold a Prefab stays a reference to the
      // asset itself.
      if (prefab && (r.localId != 0 || (want && !want->IsAssignableFrom(prefab->GetType()))))
        return PrefabPart(*prefab, r.localId, want, ctx);
      return v;
    }
    // Neither a target nor an id: this is a null reference, which is a valid value.
    if (r.localId == 0) return v;
    // The ids are complete before any field is set, so a reference may name an object that comes
    // later in the file.
    auto it = ctx.byId.find(r.localId);
    if (it == ctx.byId.end())
      throw ContentError(ctx.file + ": a reference names id " + std::to_string(r.localId) + ", which is not in the file");
    Object* target = Narrow(it->second, want);
    if (!target) {
      if (dynamic_cast<SceneObject*>(it->second))
        throw ContentError(ctx.file + ": id " + std::to_string(r.localId) + " has no component of type " + want->fullName);
      throw ContentError(ctx.file + ": id " + std::to_string(r.localId) + " is a " + it->second->GetType().fullName +
                         ", not a " + want->fullName);
    }
    return Value(ObjectRefValue{Ref<Object>(target), 0, {}});
  }
  if (v.IsArray()) {
    const auto& a = v.array();
    // Handing the element type down lets references inside the array be narrowed and records
    // become instances.
    const TypeInfo* element = expected && expected->kind == TypeKind::Array ? expected->element.get() : nullptr;
    std::vector<Value> items;
    items.reserve(a.items.size());
    for (const auto& item : a.items) items.push_back(Resolve(item, element, ctx));
    return a.list ? Value::List(a.elementType, std::move(items)) : Value::Array(a.elementType, std::move(items));
  }
  if (v.IsRecord()) {
    // The field's type decides: the same record becomes a new class instance for an Instance
    // field, and otherwise stays a record whose fields are resolved one by one.
    if (expected && expected->kind == TypeKind::Instance) return MakeInstance(v, ctx);
    const auto& r = v.record();
    Value out = Value::Record(r.type);
    for (const auto& [name, fv] : r.fields) {
      // A field unknown to the type is kept, and its value is resolved without an expected type.
      const FieldInfo* f = r.type ? r.type->FindField(name) : nullptr;
      out.record().fields.emplace_back(name, Resolve(fv, f ? f->type : nullptr, ctx));
    }
    return out;
  }
  return v;
}

void ApplyFields(Object* owner, const TypeInfo& type, const std::vector<std::pair<const FieldInfo*, Value>>& fields,
                 BuildContext& ctx) {
  // The owner's type is passed along only so that a fault can name it.
  for (const auto& [field, value] : fields) SetField(*field, owner, Resolve(value, field->type, ctx), type, ctx);
}

// --- building -----------------------------------------------------------------

namespace {

using Made = std::vector<std::pair<Component*, const ObjectDesc::ComponentDesc*>>;

// Copies nested deeper than this are taken for a prefab that holds itself.
constexpr int kMaxPrefabDepth = 16;

// Declared ahead because CreateHierarchy and CreatePrefabCopy call each other.
std::string FileOfPrefab(const Prefab& prefab);
void ApplyComponents(const Made& made, BuildContext& ctx);
void CreateHierarchy(const ObjectDesc& d, Transform* parent, Scene scene, BuildContext& ctx, Made& made);

// A prefab copy inside a file: built with the prefab's own ids, then known
// to the file by the entry's id.
void CreatePrefabCopy(const ObjectDesc& d, Transform* parent, Scene scene, BuildContext& ctx) {
  // Each nested copy runs in a context one level deeper, so a prefab that holds itself ends here
  // with a fault and does not recurse without end.
  if (ctx.prefabDepth >= kMaxPrefabDepth)
    throw ContentError(ctx.file + ": prefab copies nested more than " + std::to_string(kMaxPrefabDepth) +
                       " deep (a prefab that holds itself?) at " + d.prefab);
  const Prefab* prefab = Content::Load<Prefab>(d.prefab);
  // A copy of the description, because the prefab asset is shared and the entry's changes must not
  // reach it.
  ObjectDesc copy = prefab->root;
  if (!d.name.empty()) copy.name = d.name;
  copy.active = d.active;
  copy.position = d.position;
  copy.rotation = d.rotation;
  copy.scale = d.scale;
  // A context of its own keeps the prefab's ids apart from the file's: both may use id 2 without a
  // clash. Instances are kept apart in the same way, so two copies of a prefab do not share them.
  BuildContext sub{FileOfPrefab(*prefab), {}, prefab, nullptr, {}, ctx.prefabDepth + 1};
  Made made;
  CreateHierarchy(copy, parent, scene, sub, made);
  // Must run before this function returns, since the entries in made point into the local copy.
  // The prefab's own fields are thus set before those of the enclosing file.
  ApplyComponents(made, sub);
  // Needed when the description's root is itself a prefab copy, as no object has then been made
  // directly in this context.
  if (!ctx.root) ctx.root = sub.root;
  // Only the root becomes known to the enclosing file; the ids inside the prefab end with sub.
  if (d.id != 0 && !ctx.byId.emplace(d.id, sub.root).second)
    Debug::LogError(ctx.file + ": id " + std::to_string(d.id) + " is given twice; the second is dropped");
}

void CreateHierarchy(const ObjectDesc& d, Transform* parent, Scene scene, BuildContext& ctx, Made& made) {
  // This function makes objects and components and records their ids, but sets no fields. Those
  // wait in made until the whole hierarchy exists, so that references can point in any direction.
  if (!d.prefab.empty()) {
    CreatePrefabCopy(d, parent, scene, ctx);
    return;
  }
  SceneObject* obj = World::Internal::CreateObject(d.name, scene.handle());
  // Parents are made before their children, so the first object made is the root.
  if (!ctx.root) ctx.root = obj;
  // Attached before the pose is set, as the values below are relative to the parent.
  if (parent) obj->transform()->SetParent(parent, false);
  obj->SetLayer(d.layer);
  obj->SetTag(d.tag);
  obj->transform()->SetLocalPosition(d.position);
  obj->transform()->SetLocalRotation(d.rotation);
  obj->transform()->SetLocalScale(d.scale);
  // Descriptions made in code are not checked when parsed: the first use of an id holds.
  auto claim = [&](std::int64_t id, Object* o) {
    if (id != 0 && !ctx.byId.emplace(id, o).second)
      Debug::LogError(ctx.file + ": id " + std::to_string(id) + " is given twice; the second is dropped");
  };
  claim(d.id, obj);
  // Zero for content read from files, which claim ignores; a captured hierarchy has a real id
  // here.
  claim(d.transformId, obj->transform());
  for (const auto& cd : d.components) {
    Component* c = obj->AddComponent(*cd.type);
    if (!c) throw ContentError(ctx.file + ": cannot create a component of type " + cd.type->fullName);
    claim(cd.id, c);
    // Holds a pointer into the description, which must neither move nor be destroyed before
    // ApplyComponents has run.
    made.emplace_back(c, &cd);
  }
  for (const auto& child : d.children) CreateHierarchy(child, obj->transform(), scene, ctx, made);
  // Inactive objects are made active first so children attach the same way; set it last.
  if (!d.active) obj->SetActive(false);
}

void ApplyComponents(const Made& made, BuildContext& ctx) {
  // Runs in order of creation. OnAfterDeserialize sees its own component's fields complete, while
  // components later in the list may still have their defaults.
  for (const auto& [c, cd] : made) {
    ApplyFields(c, *cd->type, cd->fields, ctx);
    if (!cd->enabled) c->SetEnabled(false);
    if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(c)) receiver->OnAfterDeserialize();
  }
}

// One hierarchy, awake once complete; nothing of it is left on a fault.
SceneObject* BuildOne(const ObjectDesc& desc, Transform* parent, Scene scene, BuildContext& ctx) {
  World& world = World::Get();
  // BeginBuild and EndBuild must stay paired on both ways out, or the World would be left in a
  // build.
  world.BeginBuild();
  try {
    Made made;
    CreateHierarchy(desc, parent, scene, ctx, made);
    ApplyComponents(made, ctx);
  } catch (...) {
    world.EndBuild();
    // Destroying the root takes the objects below it along. The root is null if the fault came
    // before the first object was made.
    if (ctx.root) Destroy(ctx.root);
    throw;
  }
  world.EndBuild();
  return ctx.root;
}

std::string FileOfPrefab(const Prefab& prefab) {
  // A prefab made in code has no path, so its messages use the root's name instead.
  if (prefab.assetPath().empty()) return "prefab " + prefab.root.name;
  return (Content::folder() / (prefab.assetPath() + ".json")).string();
}

}  // namespace

void BuildRoots(const std::vector<ObjectDesc>& roots, Scene scene, const std::string& file) {
  World& world = World::Get();
  world.BeginBuild();
  try {
    // All roots share one context, so a reference in one hierarchy can name an object in another.
    // For the same reason fields are applied only after the last root has been created.
    BuildContext ctx{file, {}, nullptr, nullptr, {}};
    Made made;
    for (const auto& r : roots) CreateHierarchy(r, nullptr, scene, ctx, made);
    ApplyComponents(made, ctx);
  } catch (...) {
    world.EndBuild();
    throw;
  }
  world.EndBuild();
}

}  // namespace detail

ObjectDesc Content::ParseObject(const json& j, std::string_view file) {
  // Each call starts with no ids seen, so a number repeated between two calls is not noticed here.
  detail::FileIds ids;
  return detail::ParseObjectAt(j, JsonPath{std::string(file), ""}, ids);
}

SceneObject* Content::Build(const ObjectDesc& desc, Transform* parent, Scene scene) {
  // The context names no prefab, so a reference to a part of any prefab goes to that prefab's
  // template.
  detail::BuildContext ctx{"prefab " + desc.name, {}, nullptr, nullptr, {}};
  return detail::BuildOne(desc, parent, scene, ctx);
}

// --- prefab templates -------------------------------------------------------------

SceneObject* Prefab::Template() {
  // Also answers a call that comes back here while the fields below are being applied, because
  // template_ is set before them.
  if (SceneObject* made = template_.Get()) return made;
  const std::string file = detail::FileOfPrefab(*this);
  if (detail::IsLoading(this)) throw ContentError(file + ": the prefab is used while it is being read");
  // A template destroyed by its user is made again.
  if (SceneObject* old = holder_.Get()) Destroy(old);
  World& world = World::Get();
  const Scene scene = SceneManager::PrefabScene();
  SceneObject* holder = World::Internal::CreateObject(root.name + " (prefab)", scene.handle());
  // Has to come before the hierarchy is created under it, since an active holder would let those
  // objects wake.
  holder->SetActive(false);
  holder_ = holder;
  world.BeginBuild();
  try {
    detail::BuildContext ctx{file, {}, this, nullptr, {}};
    detail::Made made;
    detail::CreateHierarchy(root, holder->transform(), scene, ctx, made);
    // Known before the fields are set, so that other prefabs built meanwhile
    // can point into this one.
    template_ = ctx.root;
    parts_.clear();
    // The context ends with this function, so its ids are kept in parts_ for TemplatePart. Ref is
    // used because a part may be destroyed later.
    for (const auto& [id, object] : ctx.byId) parts_.emplace_back(id, Ref<Object>(object));
    detail::ApplyComponents(made, ctx);
  } catch (...) {
    world.EndBuild();
    // Cleared so that the next call builds again and does not return a half-made template;
    // destroying the holder removes what was already created.
    template_.Reset();
    parts_.clear();
    holder_.Reset();
    Destroy(holder);
    throw;
  }
  world.EndBuild();
  return template_.Get();
}

Object* Prefab::Internal::TemplatePart(Prefab& prefab, std::int64_t id) {
  // Builds the template if there is none yet, which also fills the parts_ searched below.
  SceneObject* made = prefab.Template();
  if (id == 0) return made;
  for (const auto& [partId, part] : prefab.parts_)
    if (partId == id) return part.Get();
  // Null tells PrefabPart that the id is not in this prefab, and it reports the fault with the
  // file's name.
  return nullptr;
}

void Prefab::OnDestroy() {
  // The template hangs below the holder and goes with it. There is no holder if the template was
  // never asked for.
  if (SceneObject* holder = holder_.Get()) Destroy(holder);
}

// --- capture --------------------------------------------------------------------

namespace {

using LocalIds = std::unordered_map<const Object*, std::int64_t>;

void AssignIds(const SceneObject& o, LocalIds& ids, std::int64_t& next) {
  // Numbers run depth first from the caller's start. From 1, an object with two components and a
  // child with one gives: object 1, components 2 and 3, child 4, its component 5. Zero is not
  // used, as it means "no id".
  ids[&o] = next++;
  for (const auto& c : o.components()) ids[c.get()] = next++;
  for (Transform* t : o.transform()->children()) AssignIds(*t->gameObject(), ids, next);
}

struct Capturing {
  LocalIds ids;
  // The record each instance became, null while its fields are being read.
  std::unordered_map<const void*, Value> instances;
};

// A value as a description holds it: references into the hierarchy as local
// ids, instances as records of their class, so that the copy gets its own.
Value Localise(const Value& v, Capturing& cap) {
  if (v.IsObjectRef()) {
    const auto& r = v.As<ObjectRefValue>();
    // A reference to something outside the hierarchy is not found and stays as it is, so the copy
    // points at the same outside object as the original. A null target is kept in the same way.
    if (auto it = cap.ids.find(r.target.Get()); it != cap.ids.end()) return Value(ObjectRefValue{{}, it->second, {}});
    return v;
  }
  if (v.IsArray()) {
    const auto& a = v.array();
    std::vector<Value> items;
    items.reserve(a.items.size());
    for (const auto& i : a.items) items.push_back(Localise(i, cap));
    return a.list ? Value::List(a.elementType, std::move(items)) : Value::Array(a.elementType, std::move(items));
  }
  if (v.IsRecord()) {
    Value out = Value::Record(v.record().type);
    for (const auto& [n, fv] : v.record().fields) out.record().fields.emplace_back(n, Localise(fv, cap));
    return out;
  }
  if (v.IsInstance()) {
    const auto& inst = v.As<InstanceValue>();
    // An empty instance becomes a null value, with no record to build from.
    if (!inst.pointer || !inst.type) return Value();
    // The address identifies the instance, so one reached through several fields is read once and
    // its record used again.
    const void* key = inst.pointer.get();
    if (auto it = cap.instances.find(key); it != cap.instances.end()) {
      // Records cannot hold themselves without leaking: the copy loses the loop.
      if (it->second.IsNull())
        Debug::LogError("An instance of " + inst.type->fullName + " holds itself; its copy holds none there");
      return it->second;
    }
    // The null value marks the instance as being read. Meeting it again below means that the
    // instance has led back to itself.
    cap.instances.emplace(key, Value());
    Value out = Value::Record(inst.type);
    for (const FieldInfo* f : inst.type->AllFields())
      out.record().fields.emplace_back(f->name, Localise(f->get(inst.pointer.get()), cap));
    // Looked up again by key, because reading the fields may have added entries and made an
    // earlier iterator invalid.
    cap.instances[key] = out;
    return out;
  }
  // Copied deeply, so that later changes to the original do not reach the description.
  return v.DeepCopy();
}

ObjectDesc CaptureOne(const SceneObject& o, Capturing& cap) {
  ObjectDesc d;
  // Relies on AssignIds having walked the same hierarchy; at throws for an object without a
  // number.
  d.id = cap.ids.at(&o);
  d.transformId = cap.ids.at(o.transform());
  d.name = o.name();
  d.active = o.activeSelf();
  d.layer = o.layer();
  d.tag = o.tag();
  d.position = o.transform()->localPosition();
  d.rotation = o.transform()->localRotation();
  d.scale = o.transform()->localScale();
  for (const auto& c : o.components()) {
    // The Transform is already described by transformId and the pose, and an entry for it would
    // make the build add a second one.
    if (c.get() == o.transform() || c->destroyed()) continue;
    ObjectDesc::ComponentDesc cd;
    cd.type = &c->GetType();
    cd.id = cap.ids.at(c.get());
    cd.enabled = c->enabled();
    // Called on the original before its fields are read, so that what it writes into them is part
    // of the copy.
    if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(c.get())) receiver->OnBeforeSerialize();
    for (const FieldInfo* f : cd.type->AllFields())
      cd.fields.emplace_back(f, Localise(f->get(static_cast<const Object*>(c.get())), cap));
    d.components.push_back(std::move(cd));
  }
  for (Transform* t : o.transform()->children())
    if (!t->destroyed()) d.children.push_back(CaptureOne(*t->gameObject(), cap));
  return d;
}

}  // namespace

ObjectDesc Content::Capture(const SceneObject& object) {
  Capturing cap;
  std::int64_t next = 1;
  // A separate pass before any value is read, so that a reference to an object further on already
  // finds its number.
  AssignIds(object, cap.ids, next);
  return CaptureOne(object, cap);
}

// --- Instantiate --------------------------------------------------------------------

namespace {
SceneObject* BuildCopy(const Prefab* prefab, const ObjectDesc& desc, Transform* parent) {
  // Under a parent the copy belongs to the parent's scene, otherwise to the active one.
  const Scene scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  // Naming the prefab in the context makes its references to itself point into this copy and not
  // into the shared template.
  detail::BuildContext ctx{detail::FileOfPrefab(*prefab), {}, prefab, nullptr, {}};
  return detail::BuildOne(desc, parent, scene, ctx);
}
}  // namespace

SceneObject* Instantiate(const Prefab* prefab, Transform* parent) {
  if (!IsAlive(prefab)) throw ArgumentError("The Object you want to instantiate is null.");
  SceneObject* obj = BuildCopy(prefab, prefab->root, parent);
  // Renamed after the build, so code that runs while the objects wake still sees the name from the
  // description.
  obj->SetName(prefab->root.name + "(Clone)");
  return obj;
}

SceneObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!IsAlive(prefab)) throw ArgumentError("The Object you want to instantiate is null.");
  ObjectDesc desc = prefab->root;
  // Placed before waking, so Awake sees the final pose.
  desc.position = position;
  desc.rotation = rotation;
  // Built without a parent, so the given position and rotation are world values; attaching it
  // afterwards with true keeps them.
  SceneObject* obj = BuildCopy(prefab, desc, nullptr);
  if (parent) obj->transform()->SetParent(parent, true);
  obj->SetName(prefab->root.name + "(Clone)");
  return obj;
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
  if (!IsAlive(original)) throw ArgumentError("The Object you want to instantiate is null.");
  // Taken from the live object, so changes made to it since it was loaded are copied too.
  ObjectDesc desc = Content::Capture(*original);
  Scene scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  if (!parent) {
    // The captured pose is relative to the original's parent, which the copy does not have. An
    // original at 1, 0, 0 under a plain parent at 10, 0, 0 gives a copy at 11, 0, 0. The scale
    // stays the local one.
    desc.position = original->transform()->position();
    desc.rotation = original->transform()->rotation();
  }
  SceneObject* obj = Content::Build(desc, parent, scene);
  obj->SetName(original->name() + "(Clone)");
  return obj;
}

}  // namespace Engine
