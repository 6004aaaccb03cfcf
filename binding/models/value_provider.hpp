#pragma once
// A persisted setting that, as authored, either holds a constant or reads and
// writes a model property through a Property<T> reference.
//
// Copies share the reference object (re-pointing it re-points every copy)
// and carry their own constant. A default provider is in Property mode with
// no reference.
//
// Content form: {"_mode": "Value", "_value": 10} or
//               {"_mode": "Property", "_property": {"_property": {"model": ..., "member": ...}}}

#include <cstdint>
#include <memory>

#include "binding/models/member_reference.hpp"

namespace Tarnwick::MVVM::Runtime {

enum class ValueProviderMode : std::int32_t { Property = 0, Value = 1 };
ENGINE_ENUM_TYPE(ValueProviderMode)

class IValueProvider {
 public:
  virtual ~IValueProvider() = default;
  virtual bool InPropertyMode() const = 0;
  virtual std::shared_ptr<Runtime::Property<>> Property() const = 0;
};

namespace detail {
[[noreturn]] void ThrowNotSupported();
[[noreturn]] void ThrowNullReference();
}  // namespace detail

template <typename T>
class ValueProvider final : public virtual IDataModelProperty<T>, public IValueProvider {
 public:
  using Mode = ValueProviderMode;
  using ValueChangedEvent = typename IReadOnlyProperty<T>::ValueChangedEvent;

  ValueProvider() = default;
  // A constant provider.
  explicit ValueProvider(const T& value) : _mode(Mode::Value), _value(value) {}
  // A provider that follows a property through the given reference.
  explicit ValueProvider(std::shared_ptr<Runtime::Property<T>> property)
      : _mode(Mode::Property), _property(std::move(property)) {}

  const T& Value() const override {
    if (_mode == Mode::Value) return _value;
    return Reference().Value();
  }
  const T& GetValue() const override { return Value(); }
  operator const T&() const { return Value(); }  // NOLINT: reads as its value

  // In Value mode sets the constant and notifies nobody.
  void SetValue(const T& value) override {
    if (_mode == Mode::Value) _value = value;
    else Reference().SetValue(value);
  }
  void SetValueWithoutNotify(const T& value) override {
    if (_mode == Mode::Value) _value = value;
    else Reference().SetValueWithoutNotify(value);
  }
  Engine::Value ObjectValue() const override { return MemberValueTraits<T>::Box(Value()); }
  void SetObjectValue(const Engine::Value& value) override {
    if (_mode != Mode::Value && _mode != Mode::Property) detail::ThrowNotSupported();
    SetValue(MemberValueTraits<T>::Unbox(value));
  }

  // These need a property: NotSupportedError in Value mode.
  Engine::Event<>& VoidValueChanged() override { return Reference().VoidValueChanged(); }
  ValueChangedEvent& ValueChanged() override { return Reference().ValueChanged(); }
  void InvokeUpdate() override { Reference().InvokeUpdate(); }

  bool InPropertyMode() const override { return _mode == Mode::Property; }
  std::shared_ptr<Runtime::Property<>> Property() const override { return _property; }
  std::shared_ptr<Runtime::Property<T>> TypedProperty() const { return _property; }
  Mode mode() const { return _mode; }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<ValueProvider>(GenericTypeName("Tarnwick.MVVM.Runtime.ValueProvider`1", MemberTypeOf<T>()),
                                           kLibrary)
            .template Implements<IValueProvider>()
            .Field("_mode", &ValueProvider::_mode)
            .template Property<Runtime::Property<T>>(
                "_property",
                [](const ValueProvider& p) { return p._property ? *p._property : Runtime::Property<T>(); },
                [](ValueProvider& p, Runtime::Property<T> reference) {
                  p._property = std::make_shared<Runtime::Property<T>>(std::move(reference));
                })
            .Field("_value", &ValueProvider::_value)
            .Build();
    return info;
  }

 private:
  // The reference in Property mode; an unbound or missing one raises
  // NullReferenceError, other modes NotSupportedError.
  Runtime::Property<T>& Reference() const {
    if (_mode != Mode::Property) detail::ThrowNotSupported();
    if (!_property) detail::ThrowNullReference();
    return *_property;
  }

  Mode _mode = Mode::Property;
  std::shared_ptr<Runtime::Property<T>> _property;
  T _value{};
};

}  // namespace Tarnwick::MVVM::Runtime
