#pragma once
// The run-time type registry: one TypeInfo per type, with the full name the
// messages and save files print ("Tarnwick.Saving.Runtime.AdaptableSave+Entry"),
// its library, base type, interfaces, a factory and a field table.
//
// Types register next to their class:
//   header:  ENGINE_OBJECT(Foo, Base)      inside an engine Object subclass
//            ENGINE_TYPE(Bar)              inside any other registered class
//   source:  ENGINE_REGISTER(Foo, "Game.Foo", "Game", .Field("speed", &Foo::speed))
// Types used without registration get an automatic record named after the C++
// type ("A::B::C" reads "A.B.C").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/frame_callbacks.hpp"
#include "engine/math_types.hpp"
#include "engine/object.hpp"

namespace Engine {

class Object;
class Value;
template <typename T>
class Ref;

enum class TypeKind {
  Void,
  Bool,
  Char,  // UTF-16 code unit
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float,
  Double,
  String,
  Enum,
  Array,      // std::vector<T>; element gives T
  ObjectRef,  // Ref<T> or T* to an engine object; element gives T
  Struct,     // a plain record copied by value, with a field table
  Class,      // anything else: engine objects, interfaces, plain classes
  Instance,   // std::shared_ptr<T> to a plain (often polymorphic) class; element gives T
};

// Accessors take the owner as void*: an Object* for engine objects, else a
// pointer to the declaring type itself.
// How far a field is visible; save files name inherited fields by it.
enum class FieldAccess { Public, Protected, Private };

struct FieldInfo {
  std::string name;
  FieldAccess access = FieldAccess::Public;
  const TypeInfo* type = nullptr;
  std::function<Value(const void*)> get;
  std::function<void(void*, const Value&)> set;
};

// A method without arguments that content may call by name (animation
// events). The owner is passed as for field accessors.
struct MethodInfo {
  std::string name;
  std::function<void(void*)> call;
};

// A type resolved on first use, so that a type may name itself (a component
// with a field referring to its own class) without recursive initialisation.
struct LazyType {
  const TypeInfo& (*resolve)() = nullptr;
  const TypeInfo* get() const { return resolve ? &resolve() : nullptr; }
  const TypeInfo* operator->() const { return get(); }
  operator const TypeInfo*() const { return get(); }  // NOLINT: reads as the pointer
  explicit operator bool() const { return resolve != nullptr; }
};

struct TypeInfo {
  std::string fullName;  // "Namespace.Outer+Inner"
  std::string name;      // "Inner"
  std::string library;   // "Tarnwick.Saving.Runtime"; empty for automatic records
  TypeKind kind = TypeKind::Class;
  const TypeInfo* base = nullptr;
  LazyType element;
  std::vector<const TypeInfo*> interfaces;
  std::vector<FieldInfo> fields;  // own fields in declaration order
  std::vector<MethodInfo> methods;  // own callable methods
  std::vector<std::pair<std::string, std::int64_t>> enumValues;
  bool registered = false;
  bool isAbstract = false;
  // Of a component type: the frame callbacks it overrides (frame_callbacks.hpp).
  std::uint8_t frameCallbacks = detail::kAllCallbacks;

  // Creates a default instance of an engine object type (components, assets).
  std::function<std::unique_ptr<Object>()> createObject;
  // Creates a default instance of a struct or plain class, type-erased.
  std::function<std::shared_ptr<void>()> createInstance;
  // dynamic_cast test of an engine object against this type.
  std::function<bool(const Object*)> isInstance;

  bool IsAssignableFrom(const TypeInfo& other) const;
  bool IsSubclassOf(const TypeInfo& other) const { return this != &other && other.IsAssignableFrom(*this); }
  // Own fields after those of the base types, base first.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  // An own method or one of a base type's, nearest first; none when missing.
  const MethodInfo* FindMethod(std::string_view methodName) const;
  bool IsPrimitive() const { return kind >= TypeKind::Bool && kind <= TypeKind::Double; }
  const std::string* EnumName(std::int64_t value) const;
  bool EnumValue(std::string_view enumName, std::int64_t& out) const;
};

class TypeRegistry {
 public:
  static void Add(const TypeInfo& type);
  // By full name; with a library, both must match (the library's simple name,
  // before any ", Version=..." part).
  static const TypeInfo* Find(std::string_view fullName);
  static const TypeInfo* Find(std::string_view fullName, std::string_view library);
  static std::vector<const TypeInfo*> All();
};

std::string DemangledName(const std::type_info& info);
// "A::B<C>" as "A.B<C>".
std::string DotName(std::string demangled);

namespace detail {
template <typename T>
concept HasStaticType = requires { { T::StaticType() } -> std::same_as<const TypeInfo&>; };
template <typename T>
concept HasSuper = requires { typename T::Super; };

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type { using element = T; };

template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type { using element = T; };

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type { using element = T; };

template <typename T>
const TypeInfo& AutoType();
void FillPrimitive(TypeInfo& info, TypeKind kind);
}  // namespace detail

// Types that cannot hold StaticType (enums, the maths types) name their
// record through a free function found by argument-dependent lookup:
//   const Engine::TypeInfo& EngineTypeOf(MyEnum*);   (ENGINE_ENUM_TYPE)
const TypeInfo& EngineTypeOf(glm::vec2*);
const TypeInfo& EngineTypeOf(glm::vec3*);
const TypeInfo& EngineTypeOf(glm::vec4*);
const TypeInfo& EngineTypeOf(glm::ivec2*);
const TypeInfo& EngineTypeOf(glm::ivec3*);
const TypeInfo& EngineTypeOf(glm::quat*);
const TypeInfo& EngineTypeOf(Color*);
const TypeInfo& EngineTypeOf(Color32*);
const TypeInfo& EngineTypeOf(Bounds*);
const TypeInfo& EngineTypeOf(Rect*);

namespace detail {
template <typename T>
concept HasExternalType = requires { { EngineTypeOf(static_cast<T*>(nullptr)) } -> std::same_as<const TypeInfo&>; };
}

template <typename T>
const TypeInfo& TypeOf() {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (detail::HasStaticType<U>) {
    return U::StaticType();
  } else if constexpr (detail::HasExternalType<U>) {
    return EngineTypeOf(static_cast<U*>(nullptr));
  } else {
    return detail::AutoType<U>();
  }
}

template <typename T>
bool IsA(const Object* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

namespace detail {

template <typename T>
constexpr TypeKind KindOf() {
  if constexpr (std::is_same_v<T, bool>) return TypeKind::Bool;
  else if constexpr (std::is_same_v<T, char16_t>) return TypeKind::Char;
  else if constexpr (std::is_same_v<T, std::int8_t>) return TypeKind::SByte;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return TypeKind::Byte;
  else if constexpr (std::is_same_v<T, std::int16_t>) return TypeKind::Int16;
  else if constexpr (std::is_same_v<T, std::uint16_t>) return TypeKind::UInt16;
  else if constexpr (std::is_same_v<T, std::int32_t>) return TypeKind::Int32;
  else if constexpr (std::is_same_v<T, std::uint32_t>) return TypeKind::UInt32;
  else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, long long>) return TypeKind::Int64;
  else if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, unsigned long long>) return TypeKind::UInt64;
  else if constexpr (std::is_same_v<T, float>) return TypeKind::Float;
  else if constexpr (std::is_same_v<T, double>) return TypeKind::Double;
  else if constexpr (std::is_same_v<T, std::string>) return TypeKind::String;
  else if constexpr (std::is_enum_v<T>) return TypeKind::Enum;
  else if constexpr (IsVector<T>::value) return TypeKind::Array;
  else if constexpr (IsRef<T>::value) return TypeKind::ObjectRef;
  else if constexpr (IsShared<T>::value) return TypeKind::Instance;
  else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>) return TypeKind::ObjectRef;
  else return TypeKind::Class;
}

template <typename T>
const TypeInfo& AutoType() {
  static const TypeInfo& info = [] () -> const TypeInfo& {
    auto* t = new TypeInfo();  // lives for the process, like the type itself
    constexpr TypeKind kind = KindOf<T>();
    if constexpr (kind >= TypeKind::Bool && kind <= TypeKind::String) {
      FillPrimitive(*t, kind);
    } else {
      t->kind = kind;
      t->fullName = DotName(DemangledName(typeid(T)));
      auto pos = t->fullName.find_last_of('.');
      t->name = pos == std::string::npos ? t->fullName : t->fullName.substr(pos + 1);
      if constexpr (kind == TypeKind::Array) t->element.resolve = &TypeOf<typename IsVector<T>::element>;
      if constexpr (kind == TypeKind::Instance) t->element.resolve = &TypeOf<typename IsShared<T>::element>;
      if constexpr (kind == TypeKind::ObjectRef) {
        if constexpr (std::is_pointer_v<T>) t->element.resolve = &TypeOf<std::remove_cv_t<std::remove_pointer_t<T>>>;
        else t->element.resolve = &TypeOf<typename IsRef<T>::element>;
      }
      if constexpr (std::is_polymorphic_v<T>) {
        t->isInstance = [](const Object* o) { return o && dynamic_cast<const T*>(o) != nullptr; };
      }
      t->isAbstract = std::is_abstract_v<T>;
    }
    return *t;
  }();
  return info;
}

}  // namespace detail
}  // namespace Engine
