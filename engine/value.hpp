#pragma once
// The boxed value ("object" in game code): null, bool, integers, floats,
// strings, enums, arrays, records and references to engine objects. Reading
// one as the wrong type throws InvalidCastError. Strings are immutable and
// shared (SharedString): copying a value never copies its text. They are read
// as std::string (Is<std::string>, As<std::string>) or as SharedString.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/errors.hpp"
#include "engine/object.hpp"
#include "engine/shared_string.hpp"
#include "engine/type_info.hpp"

namespace Engine {

class Value;

struct EnumValue {
  const TypeInfo* type = nullptr;
  std::int64_t value = 0;
  friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

struct ArrayValue {
  const TypeInfo* elementType = nullptr;
  std::vector<Value> items;
  // A growable list (List<T>) rather than a fixed array (T[]): the same items,
  // recorded as another type in save files.
  bool list = false;
};

// A record: a struct or class instance by its type and named fields.
struct RecordValue {
  const TypeInfo* type = nullptr;
  std::vector<std::pair<std::string, Value>> fields;

  const Value* Find(std::string_view name) const;
  Value* Find(std::string_view name);
};

// A reference to an engine object. Inside authored descriptions a reference
// may instead name an object of the same file by its local id.
struct ObjectRefValue {
  Ref<Object> target;
  std::int64_t localId = 0;
  std::string assetPath;  // a reference to an asset by path, resolved at load
};

// A plain reference-type instance (not an engine object), shared like the
// managed references it stands for.
struct InstanceValue {
  const TypeInfo* type = nullptr;  // run-time type
  std::shared_ptr<void> pointer;
};

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, char16_t, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                               std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, SharedString,
                               EnumValue, std::shared_ptr<ArrayValue>, std::shared_ptr<RecordValue>, ObjectRefValue,
                               InstanceValue>;

  Value() = default;
  template <typename T, typename = std::enable_if_t<std::is_constructible_v<Storage, T&&> &&
                                                    !std::is_same_v<std::decay_t<T>, Value> &&
                                                    !std::is_same_v<std::decay_t<T>, const char*>>>
  Value(T&& v) : storage_(std::forward<T>(v)) {}  // NOLINT: boxing is implicit
  Value(const char* text) : storage_(SharedString(text)) {}

  static Value Null() { return Value(); }
  static Value Array(const TypeInfo* elementType, std::vector<Value> items = {});
  static Value List(const TypeInfo* elementType, std::vector<Value> items = {});
  static Value Record(const TypeInfo* type);

  bool IsNull() const { return std::holds_alternative<std::monostate>(storage_); }
  template <typename T>
  bool Is() const { return std::holds_alternative<Stored<T>>(storage_); }
  bool IsArray() const { return Is<std::shared_ptr<ArrayValue>>(); }
  bool IsRecord() const { return Is<std::shared_ptr<RecordValue>>(); }
  bool IsEnum() const { return Is<EnumValue>(); }
  bool IsObjectRef() const { return Is<ObjectRefValue>(); }
  bool IsInstance() const { return Is<InstanceValue>(); }
  bool IsNumber() const;

  // Exact unboxing: the stored alternative must be T. A string reads as a
  // const std::string (it is shared, so never changed in place).
  template <typename T>
  const T& As() const {
    if (auto* p = std::get_if<Stored<T>>(&storage_)) return *p;
    ThrowCast(TypeNameOf<T>());
  }
  template <typename T>
  std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T&> As() {
    if (auto* p = std::get_if<Stored<T>>(&storage_)) return *p;
    ThrowCast(TypeNameOf<T>());
  }

  // Numeric conversion across the numeric kinds (and enums); throws for others.
  double ToDouble() const;
  std::int64_t ToInt64() const;

  const ArrayValue& array() const { return *As<std::shared_ptr<ArrayValue>>(); }
  ArrayValue& array() { return *As<std::shared_ptr<ArrayValue>>(); }
  const RecordValue& record() const { return *As<std::shared_ptr<RecordValue>>(); }
  RecordValue& record() { return *As<std::shared_ptr<RecordValue>>(); }

  // The type this value holds: a primitive, string, enum, array or record type;
  // none for null.
  const TypeInfo* type() const;
  // "System.Int32", "null", ...; for messages.
  std::string TypeName() const;

  const Storage& storage() const { return storage_; }

  // Deep equality: arrays and records by content, references by target.
  friend bool operator==(const Value& a, const Value& b);

  // A copy that shares nothing mutable with this one.
  Value DeepCopy() const;

 private:
  // The alternative that holds a T.
  template <typename T>
  using Stored = std::conditional_t<std::is_same_v<T, std::string>, SharedString, T>;
  template <typename T>
  static const char* TypeNameOf();
  [[noreturn]] void ThrowCast(const char* wanted) const;

  Storage storage_;
};

template <typename T>
const char* Value::TypeNameOf() {
  if constexpr (std::is_same_v<T, bool>) return "System.Boolean";
  else if constexpr (std::is_same_v<T, std::int32_t>) return "System.Int32";
  else if constexpr (std::is_same_v<T, std::int64_t>) return "System.Int64";
  else if constexpr (std::is_same_v<T, float>) return "System.Single";
  else if constexpr (std::is_same_v<T, double>) return "System.Double";
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, SharedString>) return "System.String";
  else return typeid(T).name();
}

// Conversion between C++ values and boxed values. Specialise for types that
// need their own form; registered structs go through their field table.
template <typename T, typename Enable = void>
struct ValueTraits;

template <typename T>
Value ToValue(const T& v) {
  return ValueTraits<T>::ToValue(v);
}
template <typename T>
T FromValue(const Value& v) {
  return ValueTraits<T>::FromValue(v);
}

template <>
struct ValueTraits<Value> {
  static Value ToValue(const Value& v) { return v; }
  static Value FromValue(const Value& v) { return v; }
};

template <typename T>
struct ValueTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                                       std::is_same_v<T, SharedString> || std::is_same_v<T, char16_t>>> {
  static Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, long long> && !std::is_same_v<long long, std::int64_t>)
      return Value(static_cast<std::int64_t>(v));
    else
      return Value(v);
  }
  static T FromValue(const Value& v) { return v.As<T>(); }
};

template <typename T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Value ToValue(const T& v) { return Value(EnumValue{&TypeOf<T>(), static_cast<std::int64_t>(v)}); }
  static T FromValue(const Value& v) {
    const auto& e = v.As<EnumValue>();
    if (e.type != &TypeOf<T>()) throw InvalidCastError("Specified cast is not valid.");
    return static_cast<T>(e.value);
  }
};

template <typename T>
struct ValueTraits<std::vector<T>> {
  static Value ToValue(const std::vector<T>& v) {
    std::vector<Value> items;
    items.reserve(v.size());
    for (const auto& item : v) items.push_back(ValueTraits<T>::ToValue(item));
    return Value::Array(&TypeOf<T>(), std::move(items));
  }
  static std::vector<T> FromValue(const Value& v) {
    std::vector<T> out;
    if (v.IsNull()) return out;
    const auto& a = v.array();
    out.reserve(a.items.size());
    for (const auto& item : a.items) out.push_back(ValueTraits<T>::FromValue(item));
    return out;
  }
};

template <typename T>
struct ValueTraits<Ref<T>> {
  static Value ToValue(const Ref<T>& v) { return Value(ObjectRefValue{Ref<Object>(v.Get()), 0, {}}); }
  static Ref<T> FromValue(const Value& v) {
    if (v.IsNull()) return {};
    Object* o = v.As<ObjectRefValue>().target.Get();
    if (!o) return {};
    T* t = dynamic_cast<T*>(o);
    if (!t) throw InvalidCastError("Specified cast is not valid.");
    return Ref<T>(t);
  }
};

template <typename T>
struct ValueTraits<std::shared_ptr<T>> {
  static Value ToValue(const std::shared_ptr<T>& v) {
    if (!v) return Value();
    const TypeInfo* type = &TypeOf<T>();
    if constexpr (std::is_polymorphic_v<T>) {
      if constexpr (requires { v->GetType(); }) type = &v->GetType();
    }
    return Value(InstanceValue{type, std::shared_ptr<void>(v, const_cast<void*>(static_cast<const void*>(v.get())))});
  }
  static std::shared_ptr<T> FromValue(const Value& v) {
    if (v.IsNull()) return nullptr;
    const auto& inst = v.As<InstanceValue>();
    if (inst.type != &TypeOf<T>() && !TypeOf<T>().IsAssignableFrom(*inst.type))
      throw InvalidCastError("Specified cast is not valid.");
    return std::static_pointer_cast<T>(inst.pointer);
  }
};

// Registered structs (TypeKind::Struct), and the maths types, box to a
// record through their fields.
template <typename T>
struct ValueTraits<T, std::enable_if_t<(detail::HasStaticType<T> || detail::HasExternalType<T>) &&
                                       !std::is_base_of_v<Object, T> && !std::is_enum_v<T>>> {
  static Value ToValue(const T& v) {
    const TypeInfo& type = TypeOf<T>();
    Value out = Value::Record(&type);
    for (const FieldInfo* f : type.AllFields()) out.record().fields.emplace_back(f->name, f->get(&v));
    return out;
  }
  static T FromValue(const Value& v) {
    T out{};
    const TypeInfo& type = TypeOf<T>();
    if (v.IsNull()) return out;
    const RecordValue& r = v.record();
    if (r.type && r.type != &type && !type.IsAssignableFrom(*r.type)) throw InvalidCastError("Specified cast is not valid.");
    for (const FieldInfo* f : type.AllFields())
      if (const Value* fv = r.Find(f->name)) f->set(&out, *fv);
    return out;
  }
};

}  // namespace Engine
