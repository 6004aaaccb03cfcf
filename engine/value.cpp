/*
 * Implements the boxed value over a variant: conversions, type queries and equality visit the
 * stored alternative and branch on its type at compile time. Arrays and records are held by shared
 * pointer, so copying a Value shares their contents, and DeepCopy is what separates them. A failed
 * read or conversion ends in ThrowCast, which names the held type through TypeName, which in turn
 * asks type().
 */
#include "engine/value.hpp"

#include <cmath>

namespace Engine {

const Value* RecordValue::Find(std::string_view name) const {
  // A linear search where the first match wins. The result points into the vector, so adding
  // fields can invalidate it.
  for (auto& [n, v] : fields)
    if (n == name) return &v;
  return nullptr;
}
Value* RecordValue::Find(std::string_view name) {
  for (auto& [n, v] : fields)
    if (n == name) return &v;
  return nullptr;
}

Value Value::Array(const TypeInfo* elementType, std::vector<Value> items) {
  auto a = std::make_shared<ArrayValue>();
  a->elementType = elementType;
  a->items = std::move(items);
  return Value(std::move(a));
}

Value Value::List(const TypeInfo* elementType, std::vector<Value> items) {
  Value out = Array(elementType, std::move(items));
  out.array().list = true;
  return out;
}

Value Value::Record(const TypeInfo* type) {
  auto r = std::make_shared<RecordValue>();
  r->type = type;
  return Value(std::move(r));
}

bool Value::IsNumber() const {
  const auto i = storage_.index();
  return i >= 2 && i <= 12;
}

double Value::ToDouble() const {
  return std::visit(
      [this](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        // Bool counts as arithmetic in C++, so it is excluded by name and throws.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) return static_cast<double>(v);
        else if constexpr (std::is_same_v<T, char16_t>) return static_cast<double>(v);
        else if constexpr (std::is_same_v<T, EnumValue>) return static_cast<double>(v.value);
        else ThrowCast("a number");
      },
      storage_);
}

std::int64_t Value::ToInt64() const {
  return std::visit(
      [this](const auto& v) -> std::int64_t {
        using T = std::decay_t<decltype(v)>;
        // Testing for integral types keeps floats out: a stored 2.0 throws here rather than being
        // truncated.
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) return static_cast<std::int64_t>(v);
        else if constexpr (std::is_same_v<T, char16_t>) return static_cast<std::int64_t>(v);
        else if constexpr (std::is_same_v<T, EnumValue>) return v.value;
        else ThrowCast("an integer");
      },
      storage_);
}

const TypeInfo* Value::type() const {
  return std::visit(
      [](const auto& v) -> const TypeInfo* {
        using T = std::decay_t<decltype(v)>;
        // An array also gives none, so TypeName deals with arrays before asking here.
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, EnumValue>) return v.type;
        else if constexpr (std::is_same_v<T, std::shared_ptr<ArrayValue>>) return nullptr;
        else if constexpr (std::is_same_v<T, std::shared_ptr<RecordValue>>) return v->type;
        else if constexpr (std::is_same_v<T, ObjectRefValue>) {
          // The object's run-time type, or none when the reference has no target.
          Object* o = v.target.Get();
          return o ? &o->GetType() : nullptr;
        } else if constexpr (std::is_same_v<T, InstanceValue>) return v.type;
        else if constexpr (std::is_same_v<T, SharedString>) return &TypeOf<std::string>();
        else return &TypeOf<T>();
      },
      storage_);
}

std::string Value::TypeName() const {
  if (IsNull()) return "null";
  if (IsArray()) {
    const auto* e = array().elementType;
    // A list is named like an array, since its flag is not looked at.
    return (e ? e->fullName : std::string("System.Object")) + "[]";
  }
  const TypeInfo* t = type();
  return t ? t->fullName : std::string("System.Object");
}

void Value::ThrowCast(const char* wanted) const {
  throw InvalidCastError("Unable to cast object of type '" + TypeName() + "' to type '" + wanted + "'.");
}

bool operator==(const Value& a, const Value& b) {
  // No numeric widening: an int32 1 and a float 1 are unequal. The check also ensures that
  // std::get below finds the same alternative.
  if (a.storage_.index() != b.storage_.index()) return false;
  return std::visit(
      [&b](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b.storage_);
        if constexpr (std::is_same_v<T, std::shared_ptr<ArrayValue>>) {
          // Shared contents are equal without walking them.
          if (x == y) return true;
          if (!x || !y) return false;
          return x->elementType == y->elementType && x->list == y->list && x->items == y->items;
        } else if constexpr (std::is_same_v<T, std::shared_ptr<RecordValue>>) {
          if (x == y) return true;
          if (!x || !y) return false;
          // Fields compare by position, so the same fields in another order make the records
          // unequal.
          return x->type == y->type && x->fields == y->fields;
        } else if constexpr (std::is_same_v<T, ObjectRefValue>) {
          return x.target.Get() == y.target.Get() && x.localId == y.localId && x.assetPath == y.assetPath;
        } else if constexpr (std::is_same_v<T, InstanceValue>) {
          // Instances compare by identity, not content.
          return x.pointer == y.pointer;
        } else if constexpr (std::is_same_v<T, float>) {
          // NaN equals NaN here, unlike in plain C++, so a value holding one still equals its
          // copy.
          return x == y || (std::isnan(x) && std::isnan(y));
        } else if constexpr (std::is_same_v<T, double>) {
          return x == y || (std::isnan(x) && std::isnan(y));
        } else {
          return x == y;
        }
      },
      a.storage_);
}

Value Value::DeepCopy() const {
  if (IsArray()) {
    std::vector<Value> items;
    items.reserve(array().items.size());
    // Recurses, so nested arrays and records get storage of their own too.
    for (auto& v : array().items) items.push_back(v.DeepCopy());
    return array().list ? List(array().elementType, std::move(items)) : Array(array().elementType, std::move(items));
  }
  if (IsRecord()) {
    Value out = Record(record().type);
    for (auto& [n, v] : record().fields) out.record().fields.emplace_back(n, v.DeepCopy());
    return out;
  }
  // Scalars copy outright and strings are immutable. Object references and instances keep pointing
  // at the same target.
  return *this;
}

}  // namespace Engine
