/*
 * Implements the lookups on TypeInfo records and the process-wide registry that finds those
 * records by full name. Records arrive through TypeRegistry::Add, from TypeBuilder::Build or
 * FillPrimitive, many of them during static initialization. The registry holds pointers only, and
 * its mutex guards the map, not the records. Field and method searches climb the base chain, so a
 * record relies on its bases staying alive.
 */
#include "engine/type_info.hpp"

#include <cxxabi.h>

#include <map>
#include <mutex>

#include "engine/type_builder.hpp"

namespace Engine {

namespace {
struct Registry {
  std::mutex mutex;
  // A multimap, because two libraries may each have a type of the same full name. std::less<> lets
  // a string_view be looked up without building a string.
  std::multimap<std::string, const TypeInfo*, std::less<>> byName;
};
// A function-local static is built on first use, so registrations from other source files work
// whatever order their static objects are initialized in.
Registry& Reg() {
  static Registry r;
  return r;
}

// Keeps the part before the first comma and trims spaces at its end: "Engine , x" becomes
// "Engine".
std::string_view SimpleLibrary(std::string_view library) {
  auto comma = library.find(',');
  auto out = comma == std::string_view::npos ? library : library.substr(0, comma);
  while (!out.empty() && out.back() == ' ') out.remove_suffix(1);
  return out;
}
}  // namespace

bool TypeInfo::IsAssignableFrom(const TypeInfo& other) const {
  for (const TypeInfo* t = &other; t; t = t->base) {
    if (t == this) return true;
    // The recursion also covers interfaces that have bases or interfaces of their own.
    for (const TypeInfo* i : t->interfaces)
      if (i == this || IsAssignableFrom(*i)) return true;
  }
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // Base fields come first, then this type's in the order registered. A name used at two levels
  // appears twice.
  if (base) out = base->AllFields();
  for (const FieldInfo& f : fields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  // The search starts at the most derived type, so its field wins over a base's of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == methodName) return &m;
  return nullptr;
}

const std::string* TypeInfo::EnumName(std::int64_t value) const {
  // When two names share a value, the one listed first is returned; an unlisted value gives null.
  for (auto& [n, v] : enumValues)
    if (v == value) return &n;
  return nullptr;
}

// The name must match exactly; on failure out is left untouched.
bool TypeInfo::EnumValue(std::string_view enumName, std::int64_t& out) const {
  for (auto& [n, v] : enumValues)
    if (n == enumName) {
      out = v;
      return true;
    }
  return false;
}

void TypeRegistry::Add(const TypeInfo& type) {
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  // Only the address is stored, so the record must live as long as the registry is used. Adding a
  // record twice lists it twice.
  r.byName.emplace(type.fullName, &type);
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  // With several types of this name any one of them may come back; the overload taking a library
  // tells them apart.
  auto it = r.byName.find(fullName);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName, std::string_view library) {
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  auto [begin, end] = r.byName.equal_range(fullName);
  // Both sides are shortened, so a bare library name matches one followed by a comma and further
  // details.
  for (auto it = begin; it != end; ++it)
    if (SimpleLibrary(it->second->library) == SimpleLibrary(library)) return it->second;
  return nullptr;
}

// Returns a snapshot ordered by full name, so callers can loop over it without holding the lock.
std::vector<const TypeInfo*> TypeRegistry::All() {
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : r.byName) out.push_back(t);
  return out;
}

std::string DemangledName(const std::type_info& info) {
  int status = 0;
  // The demangler allocates the buffer with malloc, so it is copied and then freed here. On
  // failure the raw name is used, and freeing null does nothing.
  char* out = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && out ? out : info.name();
  std::free(out);
  return result;
}

std::string DotName(std::string demangled) {
  std::string out;
  out.reserve(demangled.size());
  for (std::size_t i = 0; i < demangled.size(); ++i) {
    // Only a pair of colons becomes a dot: "A::B" gives "A.B", while a single colon is kept.
    if (demangled[i] == ':' && i + 1 < demangled.size() && demangled[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += demangled[i];
    }
  }
  return out;
}

namespace detail {
void FillPrimitive(TypeInfo& info, TypeKind kind) {
  static const char* const names[] = {"System.Void",  "System.Boolean", "System.Char",   "System.SByte",
                                      "System.Byte",  "System.Int16",   "System.UInt16", "System.Int32",
                                      "System.UInt32", "System.Int64",  "System.UInt64", "System.Single",
                                      "System.Double", "System.String"};
  info.kind = kind;
  // The kind is used directly as an index, so the table must follow the order of TypeKind and
  // cover each kind passed in.
  info.fullName = names[static_cast<int>(kind)];
  // Skips the seven characters of "System.", so "System.Int32" is named "Int32".
  info.name = info.fullName.substr(7);
  info.library = "mscorlib";
  info.registered = true;
  TypeRegistry::Add(info);
}
}  // namespace detail

// The engine's value types, recorded under the engine's own names.
#define ENGINE_MATH_TYPE(Type, FullName, ...)                                              \
  const TypeInfo& EngineTypeOf(Type*) {                                                    \
    static const TypeInfo& info = TypeBuilder<Type>(FullName, "Engine") __VA_ARGS__.Build(); \
    return info;                                                                           \
  }

ENGINE_MATH_TYPE(glm::vec2, "Engine.Vector2", .Field("x", &glm::vec2::x).Field("y", &glm::vec2::y))
ENGINE_MATH_TYPE(glm::vec3, "Engine.Vector3",
                 .Field("x", &glm::vec3::x).Field("y", &glm::vec3::y).Field("z", &glm::vec3::z))
ENGINE_MATH_TYPE(glm::vec4, "Engine.Vector4",
                 .Field("x", &glm::vec4::x).Field("y", &glm::vec4::y).Field("z", &glm::vec4::z).Field("w", &glm::vec4::w))
ENGINE_MATH_TYPE(glm::ivec2, "Engine.Vector2Int", .Field("x", &glm::ivec2::x).Field("y", &glm::ivec2::y))
ENGINE_MATH_TYPE(glm::ivec3, "Engine.Vector3Int",
                 .Field("x", &glm::ivec3::x).Field("y", &glm::ivec3::y).Field("z", &glm::ivec3::z))
ENGINE_MATH_TYPE(glm::quat, "Engine.Quaternion",
                 .Field("x", &glm::quat::x).Field("y", &glm::quat::y).Field("z", &glm::quat::z).Field("w", &glm::quat::w))
ENGINE_MATH_TYPE(Color, "Engine.Color", .Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a))
ENGINE_MATH_TYPE(Color32, "Engine.Color32",
                 .Field("r", &Color32::r).Field("g", &Color32::g).Field("b", &Color32::b).Field("a", &Color32::a))
ENGINE_MATH_TYPE(Bounds, "Engine.Bounds", .Field("center", &Bounds::center).Field("extents", &Bounds::extents))
ENGINE_MATH_TYPE(Rect, "Engine.Rect",
                 .Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height))

#undef ENGINE_MATH_TYPE

namespace {
// Unlike ENGINE_REGISTER, the macro above only builds a record when asked for it. Requesting each
// type during static initialization lets a lookup by name find it before other code has used it.
[[maybe_unused]] const bool mathTypesRegistered = [] {
  TypeOf<Vector2>(); TypeOf<Vector3>(); TypeOf<Vector4>(); TypeOf<Vector2Int>(); TypeOf<Vector3Int>();
  TypeOf<Quaternion>(); TypeOf<Color>(); TypeOf<Color32>(); TypeOf<Bounds>(); TypeOf<Rect>();
  return true;
}();
}  // namespace

}  // namespace Engine
