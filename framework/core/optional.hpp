#pragma once
// A value with an on/off switch, for settings that may be switched off. The
// value is kept while disabled.
//
// The accessors have names (AsValue, AsBool) rather than conversions, since an
// Optional<bool> would otherwise convert to bool two ways.

#include <string>
#include <utility>

#include "engine/type_builder.hpp"

namespace Tarnwick::Core::Runtime {

template <typename T>
class Optional {
 public:
  bool Enabled = false;
  T Value{};

  Optional() = default;
  // Made from a value: enabled.
  Optional(T value) : Enabled(true), Value(std::move(value)) {}  // NOLINT: built from its value
  Optional(bool enabled, T value) : Enabled(enabled), Value(std::move(value)) {}

  template <typename F>
  void IfEnabled(F&& action) const {
    if (Enabled) action(Value);
  }
  // The value, enabled or not.
  const T& AsValue() const { return Value; }
  bool AsBool() const { return Enabled; }

  friend bool operator==(const Optional&, const Optional&) = default;

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<Optional>("Tarnwick.Core.Runtime.Optional`1[[" + Engine::TypeOf<T>().fullName + "]]",
                                      "Tarnwick.Core.Runtime")
            .Field("Enabled", &Optional::Enabled)
            .Field("Value", &Optional::Value)
            .Build();
    return info;
  }
};

}  // namespace Tarnwick::Core::Runtime
