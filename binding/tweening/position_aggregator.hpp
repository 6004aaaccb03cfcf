#pragma once
// Where a position module goes: a fixed vector, or a getter read on every
// update so that a moving goal is followed.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Tarnwick::Tweening::Runtime {

class PositionAggregator {
 public:
  using PositionGetter = std::function<Engine::Vector3()>;

  // The static value zero.
  PositionAggregator() = default;
  PositionAggregator(const Engine::Vector3& value) : _staticValue(value) {}  // NOLINT: converts implicitly
  // Dynamic; a missing getter throws NullReferenceError "Dynamic value getter can't be null".
  PositionAggregator(PositionGetter getter);  // NOLINT
  template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<Engine::Vector3, F&> &&
                                                    !std::is_same_v<std::decay_t<F>, PositionGetter> &&
                                                    !std::is_same_v<std::decay_t<F>, PositionAggregator>>>
  PositionAggregator(F&& getter) : PositionAggregator(PositionGetter(std::forward<F>(getter))) {}  // NOLINT
  // FromTransform.
  PositionAggregator(Engine::Transform* transform);  // NOLINT

  // The transform's world (or local) position at each read. A transform that
  // is gone by then raises NullReferenceError.
  static PositionAggregator FromTransform(Engine::Transform* transform);
  static PositionAggregator FromTransformLocal(Engine::Transform* transform);

  Engine::Vector3 Value() const { return _isDynamic ? _dynamicValueGetter() : _staticValue; }
  operator Engine::Vector3() const { return Value(); }  // NOLINT
  bool IsDynamic() const { return _isDynamic; }

 private:
  Engine::Vector3 _staticValue{0.f};
  PositionGetter _dynamicValueGetter;
  bool _isDynamic = false;
};

}  // namespace Tarnwick::Tweening::Runtime
