#pragma once
// A value that content chooses where to keep: the level counters of the level
// manager, the preloading purpose, the slot of a modular singleton.
//
// Data-model properties live in a later layer, so the framework reads and
// writes them through this interface; the data-binding layer supplies the
// implementations that forward to a model property. ConstantValueSource is
// the plain authored value. An unset source (none) reads as a null-reference
// error, like an unbound property.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/errors.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::SceneManagement::Runtime {

namespace detail {
template <typename T>
std::string ValueSourceName(const char* generic) {
  return std::string(generic) + "[[" + Engine::TypeOf<T>().fullName + "]]";
}
}  // namespace detail

template <typename T>
class IValueSource {
 public:
  virtual ~IValueSource() = default;
  virtual const T& Value() const = 0;
  virtual void SetValue(const T& value) = 0;

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<IValueSource>(detail::ValueSourceName<T>("Tarnwick.SceneManagement.Runtime.IValueSource`1"),
                                          "Tarnwick.SceneManagement.Runtime")
            .Build();
    return info;
  }
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }
};

// A constant kept with the content that holds it.
template <typename T>
class ConstantValueSource final : public IValueSource<T> {
 public:
  ConstantValueSource() = default;
  explicit ConstantValueSource(T value) : _value(std::move(value)) {}

  const T& Value() const override { return _value; }
  void SetValue(const T& value) override { _value = value; }

  T _value{};

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<ConstantValueSource>(
            detail::ValueSourceName<T>("Tarnwick.SceneManagement.Runtime.ConstantValueSource`1"),
            "Tarnwick.SceneManagement.Runtime")
            .template Base<IValueSource<T>>()
            .Field("_value", &ConstantValueSource::_value)
            .Build();
    return info;
  }
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
};

template <typename T>
using ValueSourcePtr = std::shared_ptr<IValueSource<T>>;

// The source's value; a null-reference error when the source is unset.
template <typename T>
const T& ReadValue(const ValueSourcePtr<T>& source) {
  if (!source) throw Engine::NullReferenceError("Object reference not set to an instance of an object.");
  return source->Value();
}
template <typename T>
void WriteValue(const ValueSourcePtr<T>& source, const T& value) {
  if (!source) throw Engine::NullReferenceError("Object reference not set to an instance of an object.");
  source->SetValue(value);
}

// For content that must set a source: InvalidOperationError
// "<where>: expected a value source, found none" when it is unset.
template <typename T>
void RequireSource(const ValueSourcePtr<T>& source, std::string_view where) {
  if (!source) throw Engine::InvalidOperationError(std::string(where) + ": expected a value source, found none");
}

}  // namespace Tarnwick::SceneManagement::Runtime
