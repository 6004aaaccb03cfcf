#pragma once
// A module that drives any value through a getter, a setter and a lerper.

#include <functional>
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
    module->_lerper = std::move(lerper);
    module->CacheLerper();
    module->_value = std::move(toValue);
    return module;
  }

  bool RelativeValues() const override { return false; }

  using TweenModule<ValueModule<T>>::Activate;
  void Activate() override {
    if (!_getter) throw Engine::NullReferenceError("ValueModule has no value getter.");
    _fromValue = _getter();
    _toValue = _value;
  }

  void OnUpdate(float tweenProgress) override {
    if (!_setter) throw Engine::NullReferenceError("ValueModule has no value setter.");
    if (_lerpFunction) {
      _setter(_lerpFunction(_fromValue, _toValue, tweenProgress));
      return;
    }
    if (!_lerper) throw Engine::NullReferenceError("ValueModule has no value lerper.");
    _setter(_lerper(_fromValue, _toValue, tweenProgress));
  }

  void CopyValuesTo(ValueModule& to) const override {
    to._getter = _getter;
    to._setter = _setter;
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

  // What an update reads first, so that it shares the first cache lines.
  ValueSetter _setter;
  LerpFunction _lerpFunction = nullptr;
  T _fromValue{};
  T _toValue{};
  ValueGetter _getter;
  ValueLerper _lerper;
  T _value{};
};

}  // namespace Tarnwick::Tweening::Runtime
