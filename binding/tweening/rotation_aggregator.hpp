#pragma once
// Where a rotation module turns to: fixed Euler angles (degrees), or a getter
// of Euler angles read on every update.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Tarnwick::Tweening::Runtime {

class RotationAggregator {
 public:
  using RotationGetter = std::function<Engine::Vector3()>;  // Euler angles in degrees

  RotationAggregator() = default;
  RotationAggregator(const Engine::Vector3& eulerAngles) : _staticValue(eulerAngles) {}  // NOLINT
  // Static: the rotation's Euler angles, each in [0, 360).
  RotationAggregator(const Engine::Quaternion& rotation);  // NOLINT
  // Dynamic; a missing getter throws NullReferenceError "Dynamic value getter can't be null".
  RotationAggregator(RotationGetter getter);  // NOLINT
  template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<Engine::Vector3, F&> &&
                                                    !std::is_same_v<std::decay_t<F>, RotationGetter> &&
                                                    !std::is_same_v<std::decay_t<F>, RotationAggregator>>>
  RotationAggregator(F&& getter) : RotationAggregator(RotationGetter(std::forward<F>(getter))) {}  // NOLINT
  // FromTransform.
  RotationAggregator(Engine::Transform* transform);  // NOLINT

  // The transform's world (or local) Euler angles at each read; a transform
  // that is gone by then raises NullReferenceError.
  static RotationAggregator FromTransform(Engine::Transform* transform);
  static RotationAggregator FromTransformLocal(Engine::Transform* transform);

  Engine::Vector3 VectorValue() const { return _isDynamic ? _dynamicValueGetter() : _staticValue; }
  Engine::Quaternion QuaternionValue() const;
  operator Engine::Vector3() const { return VectorValue(); }         // NOLINT
  operator Engine::Quaternion() const { return QuaternionValue(); }  // NOLINT
  bool IsDynamic() const { return _isDynamic; }

 private:
  Engine::Vector3 _staticValue{0.f};
  RotationGetter _dynamicValueGetter;
  bool _isDynamic = false;
};

}  // namespace Tarnwick::Tweening::Runtime
