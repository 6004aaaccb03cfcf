/*
 * Supplies a tween's target rotation as Euler angles, either stored once or fetched through a
 * getter on each read. Transform sources become getters holding a weak handle, and quaternions are
 * converted to and from angles at the edges.
 */
#include "binding/tweening/rotation_aggregator.hpp"

#include <utility>

#include "engine/errors.hpp"
#include "engine/math.hpp"

namespace Tarnwick::Tweening::Runtime {

namespace {

// Reads through a weak handle, so that a destroyed source is an error rather
// than a dangling read.
Engine::Transform& Live(const Engine::Ref<Engine::Transform>& source) {
  Engine::Transform* t = source.Get();
  if (!t) throw Engine::NullReferenceError("The source transform of a tween value is missing.");
  return *t;
}

constexpr const char* kNullGetter = "Dynamic value getter can't be null";

}  // namespace

RotationAggregator::RotationAggregator(const Engine::Quaternion& rotation)
    : _staticValue(Engine::Math::EulerAngles(rotation)) {}

RotationAggregator::RotationAggregator(RotationGetter getter)
    : _dynamicValueGetter(std::move(getter)), _isDynamic(true) {
  // Checked at construction; otherwise an empty std::function would only fail at its first call,
  // in the middle of a tween.
  if (!_dynamicValueGetter) throw Engine::NullReferenceError(kNullGetter);
}

RotationAggregator::RotationAggregator(Engine::Transform* transform)
    : RotationAggregator(FromTransform(transform)) {}

RotationAggregator RotationAggregator::FromTransform(Engine::Transform* transform) {
  // The lambda keeps its own copy of the handle. A null transform passes here and throws at the
  // first read.
  Engine::Ref<Engine::Transform> source(transform);
  return RotationAggregator(RotationGetter([source] { return Live(source).eulerAngles(); }));
}

RotationAggregator RotationAggregator::FromTransformLocal(Engine::Transform* transform) {
  Engine::Ref<Engine::Transform> source(transform);
  return RotationAggregator(RotationGetter([source] { return Live(source).localEulerAngles(); }));
}

// Even a value built from a quaternion comes back by way of Euler angles, so the components may
// change sign while the rotation stays the same.
Engine::Quaternion RotationAggregator::QuaternionValue() const { return Engine::Math::Euler(VectorValue()); }

}  // namespace Tarnwick::Tweening::Runtime
