#pragma once
// An observable value owned by the code that creates it: no model, no GUID,
// no persistence, and the same change test and notification order as a
// model property.

#include <type_traits>
#include <utility>

#include "binding/models/interfaces.hpp"
#include "binding/models/member_value_traits.hpp"

namespace Tarnwick::MVVM::Runtime {

template <typename T>
class LocalProperty final : public virtual IDataModelProperty<T> {
 public:
  using ValueChangedEvent = typename IReadOnlyProperty<T>::ValueChangedEvent;

  LocalProperty() = default;
  // Stores the value; nobody is notified.
  explicit LocalProperty(const T& value) : _value(value) {}
  // The callback joins ValueChanged.
  template <typename F>
    requires(std::is_invocable_v<F&, const T&, const T&> && !std::is_convertible_v<F, T>)
  explicit LocalProperty(F&& callback) {
    valueChanged_.Add(std::forward<F>(callback));
  }
  LocalProperty(const LocalProperty&) = delete;
  LocalProperty& operator=(const LocalProperty&) = delete;

  const T& Value() const override { return _value; }
  const T& GetValue() const override { return _value; }
  operator const T&() const { return _value; }  // NOLINT: reads as its value

  // When the value differs: stores it, raises VoidValueChanged, then
  // ValueChanged(old, new).
  void SetValue(const T& value) override {
    if (MemberValueTraits<T>::Equals(_value, value)) return;
    T old = std::move(_value);
    _value = value;
    voidValueChanged_.Raise();
    valueChanged_.Raise(old, value);
  }
  void SetValueWithoutNotify(const T& value) override { _value = value; }

  Engine::Value ObjectValue() const override { return MemberValueTraits<T>::Box(_value); }
  // The object must hold exactly a T (or none or a derived object for
  // engine object references).
  void SetObjectValue(const Engine::Value& value) override { SetValue(MemberValueTraits<T>::Unbox(value)); }
  void InvokeUpdate() override {
    voidValueChanged_.Raise();
    valueChanged_.Raise(_value, _value);
  }

  Engine::Event<>& VoidValueChanged() override { return voidValueChanged_; }
  ValueChangedEvent& ValueChanged() override { return valueChanged_; }

 private:
  ValueChangedEvent valueChanged_;
  Engine::Event<> voidValueChanged_;
  T _value{};
};

}  // namespace Tarnwick::MVVM::Runtime
