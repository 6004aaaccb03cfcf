/*
 * Wraps a transform or a callable as a getter that is run at each read, so a moving goal is
 * followed. Transforms are held by handle and checked at read time, not at construction.
 */
#include "binding/tweening/position_aggregator.hpp"

#include <utility>

#include "engine/errors.hpp"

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

PositionAggregator::PositionAggregator(PositionGetter getter)
    : _dynamicValueGetter(std::move(getter)), _isDynamic(true) {
  // Tests the member, because the parameter has already been moved from. Failing here keeps
  // Value() from calling an empty getter later.
  if (!_dynamicValueGetter) throw Engine::NullReferenceError(kNullGetter);
}

PositionAggregator::PositionAggregator(Engine::Transform* transform)
    : PositionAggregator(FromTransform(transform)) {}

PositionAggregator PositionAggregator::FromTransform(Engine::Transform* transform) {
  // The lambda copies this handle rather than the raw pointer, which lets Live detect a transform
  // destroyed between reads.
  Engine::Ref<Engine::Transform> source(transform);
  return PositionAggregator(PositionGetter([source] { return Live(source).position(); }));
}

PositionAggregator PositionAggregator::FromTransformLocal(Engine::Transform* transform) {
  Engine::Ref<Engine::Transform> source(transform);
  return PositionAggregator(PositionGetter([source] { return Live(source).localPosition(); }));
}

}  // namespace Tarnwick::Tweening::Runtime
