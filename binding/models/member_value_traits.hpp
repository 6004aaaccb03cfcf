#pragma once
// How a member's value type boxes, unboxes, compares and names itself.
//
// Boxed states are Engine::Value. Unboxing is exact, as the members' state
// writes need: a 64-bit integer does not unbox as a 32-bit one, a missing
// value is refused for value types, and for engine object references (Ref<X>)
// none is accepted and any object derived from X is.
//
// Specialise IsSaveableType for a value type added later that may be saved.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/animation_curve.hpp"
#include "engine/errors.hpp"
#include "engine/object.hpp"
#include "engine/type_info.hpp"
#include "engine/value.hpp"

namespace Tarnwick::MVVM::Runtime {

inline constexpr const char* kLibrary = "Tarnwick.MVVM.Runtime";
inline constexpr const char* kNullReferenceMessage = "Object reference not set to an instance of an object.";
inline constexpr const char* kInvalidCastMessage = "Specified cast is not valid.";

namespace detail {
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Engine::Ref<T>> : std::true_type {
  using element = T;
};
}  // namespace detail

// Whether a member of value type T may hand its state to the save system:
// booleans, integers, floats, text and enumerations; not the engine's vectors
// or engine objects.
template <typename T>
struct IsSaveableType
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>> {};

// Value types that stand in for reference types (text, animation curves): a
// missing state means none and reads as the empty value. Other value types
// refuse a missing state.
template <typename T>
struct NullReadsAsEmpty
    : std::bool_constant<std::is_same_v<T, std::string> || std::is_same_v<T, Engine::AnimationCurve>> {};

// The type a member reports for value type T: the object type X for Ref<X>
// (so that a camera member fits a component reference), else T itself.
template <typename T>
const Engine::TypeInfo& MemberTypeOf() {
  if constexpr (detail::IsRef<T>::value) return Engine::TypeOf<typename detail::IsRef<T>::element>();
  else return Engine::TypeOf<T>();
}

// The void type, which event members without a payload report.
const Engine::TypeInfo& VoidType();

// Generic instantiations are registered as "Namespace.Name`1[[Argument.Full.Name]]",
// e.g. "Tarnwick.MVVM.Runtime.DataModelProperty`1[[System.Int32]]", the
// managed form without the assembly part.
std::string GenericTypeName(std::string_view genericName, const Engine::TypeInfo& argument);

template <typename T>
struct MemberValueTraits {
  enum class Fit { Yes, Null, Wrong };

  // The default equality of T: floats with NaN equal to NaN and +0 equal to
  // -0; vectors component-wise (a NaN component never equals); text by
  // content; engine objects by identity.
  static bool Equals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) return a == b || (std::isnan(a) && std::isnan(b));
    else return a == b;
  }

  static std::int32_t GetHashCode(const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(v)) return 0x7FC00000;
      return static_cast<std::int32_t>(std::hash<T>{}(v == 0 ? T(0) : v));
    } else if constexpr (detail::IsRef<T>::value) {
      return static_cast<std::int32_t>(std::hash<const void*>{}(v.Get()));
    } else if constexpr (requires { std::hash<T>{}(v); }) {
      return static_cast<std::int32_t>(std::hash<T>{}(v));
    } else {
      return 0;
    }
  }

  static Engine::Value Box(const T& v) { return Engine::ToValue(v); }

  static Fit Check(const Engine::Value& v) {
    if constexpr (detail::IsRef<T>::value) {
      if (v.IsNull()) return Fit::Yes;
      if (!v.IsObjectRef()) return Fit::Wrong;
      Engine::Object* o = v.As<Engine::ObjectRefValue>().target.Get();
      if (!o) return Fit::Yes;
      return dynamic_cast<typename detail::IsRef<T>::element*>(o) ? Fit::Yes : Fit::Wrong;
    } else {
      if (v.IsNull()) return NullReadsAsEmpty<T>::value ? Fit::Yes : Fit::Null;
      if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return v.Is<T>() ? Fit::Yes : Fit::Wrong;
      } else if constexpr (std::is_enum_v<T>) {
        return v.IsEnum() && v.As<Engine::EnumValue>().type == &Engine::TypeOf<T>() ? Fit::Yes : Fit::Wrong;
      } else {
        // Registered records (the engine's vectors, colours, game structs).
        return v.IsRecord() && v.record().type == &Engine::TypeOf<T>() ? Fit::Yes : Fit::Wrong;
      }
    }
  }

  static bool Fits(const Engine::Value& v) { return Check(v) == Fit::Yes; }

  static T Unbox(const Engine::Value& v) {
    switch (Check(v)) {
      case Fit::Null: throw Engine::NullReferenceError(kNullReferenceMessage);
      case Fit::Wrong: throw Engine::InvalidCastError(kInvalidCastMessage);
      case Fit::Yes: break;
    }
    if constexpr (NullReadsAsEmpty<T>::value) {
      if (v.IsNull()) return T{};
    }
    return Engine::FromValue<T>(v);
  }
};

// A list of T, boxed as a List<T> of boxed items (an array of them reads too).
template <typename T>
struct MemberListTraits {
  using Item = MemberValueTraits<T>;
  using List = std::vector<T>;

  static Engine::Value Box(const List& list) {
    std::vector<Engine::Value> items;
    items.reserve(list.size());
    for (const auto& item : list) items.push_back(Item::Box(item));
    return Engine::Value::List(&Engine::TypeOf<T>(), std::move(items));
  }

  static bool Fits(const Engine::Value& v) {
    if (!v.IsArray()) return false;
    const auto& a = v.array();
    if (a.elementType && a.elementType != &Engine::TypeOf<T>()) return false;
    for (const auto& item : a.items)
      if (!Item::Fits(item)) return false;
    return true;
  }

  static List Unbox(const Engine::Value& v) {
    if (v.IsNull()) throw Engine::NullReferenceError(kNullReferenceMessage);
    if (!Fits(v)) throw Engine::InvalidCastError(kInvalidCastMessage);
    List out;
    out.reserve(v.array().items.size());
    for (const auto& item : v.array().items) out.push_back(Item::Unbox(item));
    return out;
  }
};

}  // namespace Tarnwick::MVVM::Runtime
