#pragma once
// A module that drives any value through a getter, a setter and a lerper.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "binding/tweening/tween_module.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::Tweening::Runtime {

template <typename T>
class ValueModule final : public TweenModule<ValueModule<T>> {
 public:
  using ValueGetter = std::function<T()>;
  using ValueSetter = std::function<void(T)>;
  // Whether progress outside [0, 1] extrapolates is the lerper's choice.
  using ValueLerper = std::function<T(T from, T to, float time)>;

  static ValueModule* Get(ValueGetter getter, ValueSetter setter, ValueLerper lerper, T toValue) {
    ValueModule* module = ValueModule::GetInstance();
    module->_getter = std::move(getter);
    module->_setter = std::move(setter);
    module->_setterOps = nullptr;
    module->CacheSetter();
    module->_lerper = std::move(lerper);
    module->CacheLerper();
    module->_value = std::move(toValue);
    return module;
  }
  // The same for a setter of known type (a lambda, a function): updates call
  // it through a thunk that takes the value in a register, not through the
  // std::function, which passes it through memory.
  template <typename Setter>
    requires(!std::is_same_v<std::decay_t<Setter>, ValueSetter> &&
             !std::is_same_v<std::decay_t<Setter>, std::nullptr_t> && std::is_invocable_v<std::decay_t<Setter>&, T>)
  static ValueModule* Get(ValueGetter getter, Setter&& setter, ValueLerper lerper, T toValue) {
    ValueModule* module =
        Get(std::move(getter), ValueSetter(std::forward<Setter>(setter)), std::move(lerper), std::move(toValue));
    module->_setterOps = &SetterOpsOf<std::decay_t<Setter>>;
    module->CacheSetter();
    return module;
  }

  ValueModule() = default;
  // _setterTarget points into this module's own _setter.
  ValueModule(const ValueModule& other)
      : TweenModule<ValueModule<T>>(other),
        _setterOps(other._setterOps),
        _lerpFunction(other._lerpFunction),
        _fromValue(other._fromValue),
        _toValue(other._toValue),
        _getter(other._getter),
        _setter(other._setter),
        _lerper(other._lerper),
        _value(other._value) {
    CacheSetter();
  }
  ValueModule& operator=(const ValueModule&) = delete;

  bool RelativeValues() const override { return false; }

  using TweenModule<ValueModule<T>>::Activate;
  void Activate() override {
    if (!_getter) throw Engine::NullReferenceError("ValueModule has no value getter.");
    _fromValue = _getter();
    _toValue = _value;
  }

  void OnUpdate(float tweenProgress) override {
    if (_setterTarget && _lerpFunction) [[likely]] {
      _setterOps->call(_setterTarget, _lerpFunction(_fromValue, _toValue, tweenProgress));
      return;
    }
    UpdateThroughFunctions(tweenProgress);
  }

  void CopyValuesTo(ValueModule& to) const override {
    to._getter = _getter;
    to._setter = _setter;
    to._setterOps = _setterOps;
    to.CacheSetter();
    to._lerper = _lerper;
    to._lerpFunction = _lerpFunction;
    to._value = _value;
  }

  const T& value() const { return _value; }
  const T& fromValue() const { return _fromValue; }
  const T& toValue() const { return _toValue; }

 private:
  using LerpFunction = T (*)(T, T, float);
  // A plain function as lerper is called directly, not through _lerper.
  void CacheLerper() {
    const LerpFunction* function = _lerper.template target<LerpFunction>();
    _lerpFunction = function ? *function : nullptr;
  }

  // How to reach and call the setter's own callable inside _setter.
  struct SetterOps {
    void (*call)(void* setter, T value);
    void* (*target)(ValueSetter& setter);
  };
  template <typename F>
  static constexpr SetterOps SetterOpsOf{
      [](void* setter, T value) { (*static_cast<F*>(setter))(std::move(value)); },
      [](ValueSetter& setter) -> void* { return setter.template target<F>(); }};
  // The target moves with every copy or move of _setter.
  void CacheSetter() { _setterTarget = _setterOps ? _setterOps->target(_setter) : nullptr; }

  [[gnu::noinline]] void UpdateThroughFunctions(float tweenProgress) {
    if (!_setter) throw Engine::NullReferenceError("ValueModule has no value setter.");
    if (_lerpFunction) {
      _setter(_lerpFunction(_fromValue, _toValue, tweenProgress));
      return;
    }
    if (!_lerper) throw Engine::NullReferenceError("ValueModule has no value lerper.");
    _setter(_lerper(_fromValue, _toValue, tweenProgress));
  }

  // What an update reads first, so that it shares the first cache lines.
  void* _setterTarget = nullptr;
  const SetterOps* _setterOps = nullptr;
  LerpFunction _lerpFunction = nullptr;
  T _fromValue{};
  T _toValue{};
  ValueGetter _getter;
  ValueSetter _setter;
  ValueLerper _lerper;
  T _value{};
};

}  // namespace Tarnwick::Tweening::Runtime
