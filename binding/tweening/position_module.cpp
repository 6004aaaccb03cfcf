/*
 * Interpolates a position from a start captured in Activate to a destination that OnUpdate reads
 * afresh from the aggregator. The Get factories store an aggregator and set a flag so that
 * Activate keeps it; without that flag Activate builds one from the registered fields. Activate
 * has to run before OnUpdate, since it fills the start point and the parent matrix used there.
 * Results go either to a transform, in the chosen space, or to a body, in world space.
 */
#include "binding/tweening/position_module.hpp"

#include "binding/tweening/blackboard.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER(PositionModule, "Tarnwick.Tweening.Runtime.PositionModule", "Tarnwick.Tweening.Runtime",
                .Base<ITweenModule>()
                    .Field("_relativeValues", &PositionModule::_relativeValues)
                    .Field("_targetType", &PositionModule::_targetType)
                    .Field("_axisConstraints", &PositionModule::_axisConstraints)
                    .Field("_spaceMode", &PositionModule::_spaceMode)
                    .Field("_vector", &PositionModule::_vector)
                    .Field("_useSlerp", &PositionModule::_useSlerp)
                    .Field("_positionSource", &PositionModule::_positionSource)
                    .Field("_transfromTarget", &PositionModule::_transfromTarget)
                    .Field("_rigidbodyTarget", &PositionModule::_rigidbodyTarget))

namespace {
// The bool exists so that the binding call runs during static initialization; its value is not
// read.
[[maybe_unused]] const bool bound = Blackboard::BindFields(
    PositionModule::StaticType(), {{"_positionSource", "positionSource", ""},
                                   {"_transfromTarget", "transformTarget", "transfrom_validator"},
                                   {"_rigidbodyTarget", "rigidbodyTarget", "rigidbody_validator"}});
}  // namespace

PositionModule* PositionModule::Get(TranslationTarget targetType, Space spaceMode,
                                    PositionAggregator positionAggregator, bool useSlerp, bool relativeValues,
                                    Axis constraints, Engine::Transform* transformTarget,
                                    Engine::Rigidbody* rigidbodyTarget) {
  PositionModule* m = GetInstance();
  m->_targetType = targetType;
  m->_spaceMode = spaceMode;
  m->_positionAggregator = std::move(positionAggregator);
  // Tells Activate to keep this aggregator instead of replacing it with one built from _vector or
  // _positionSource.
  m->_positionAggregatorDefined = true;
  m->_useSlerp = useSlerp;
  m->_relativeValues = relativeValues;
  m->_axisConstraints = constraints;
  m->_transfromTarget = transformTarget;
  m->_rigidbodyTarget = rigidbodyTarget;
  return m;
}

PositionModule* PositionModule::Get(Engine::Transform* target, PositionAggregator positionAggregator,
                                    Space spaceMode, bool useSlerp, bool relativeValues, Axis constraints) {
  return Get(TranslationTarget::Transform, spaceMode, std::move(positionAggregator), useSlerp, relativeValues,
             constraints, target, nullptr);
}

PositionModule* PositionModule::Get(Engine::Rigidbody* target, PositionAggregator positionAggregator,
                                    Space spaceMode, bool useSlerp, bool relativeValues) {
  // A null body is accepted here; TargetTransform throws once the tween needs the target.
  return Get(TranslationTarget::Rigidbody, spaceMode, std::move(positionAggregator), useSlerp, relativeValues,
             Axis::None, target ? target->transform() : nullptr, target);
}

// An explicit transform wins even for a body target, so the start may be read from a different
// object than the one being moved.
Engine::Transform& PositionModule::TargetTransform() const {
  if (Engine::Transform* t = _transfromTarget.Get()) return *t;
  if (_targetType == TranslationTarget::Rigidbody)
    if (Engine::Rigidbody* body = _rigidbodyTarget.Get()) return *body->transform();
  throw Engine::NullReferenceError("PositionModule: the target transform is missing.");
}

Engine::Rigidbody& PositionModule::TargetBody() const {
  if (Engine::Rigidbody* body = _rigidbodyTarget.Get()) return *body;
  throw Engine::NullReferenceError("PositionModule: the target rigid body is missing.");
}

void PositionModule::Activate() {
  // Reset first, so that a target without a parent, or one unparented since the last activation,
  // does not keep an old matrix.
  _localToWorld = Engine::Matrix4x4(1.f);
  Engine::Transform& target = TargetTransform();
  _from = _spaceMode == Space::Self ? target.localPosition() : target.position();
  if (_targetType == TranslationTarget::Rigidbody)
    if (Engine::Transform* parent = target.parent()) _localToWorld = parent->localToWorldMatrix();
  // The flag stays false here, so each activation rebuilds the aggregator from the current fields.
  // A live source takes precedence over _vector.
  if (!_positionAggregatorDefined) {
    _positionAggregator = PositionAggregator(_vector);
    if (Engine::Transform* source = _positionSource.Get())
      _positionAggregator = _spaceMode == Space::Self ? PositionAggregator::FromTransformLocal(source)
                                                      : PositionAggregator::FromTransform(source);
  }
}

void PositionModule::OnUpdate(float p) {
  // Read on each update while _from stays fixed, so a moving source bends the path and the tween
  // ends where the source is at that moment.
  const Engine::Vector3 value = _positionAggregator.Value();
  const Engine::Vector3 to = _relativeValues ? _from + value : value;
  // From x = 2 with value 3 and p = 0.5, the linear path gives 3.5 when relative (to = 5) and 2.5
  // when absolute. Progress is not clamped: p = 1.2 overshoots to 5.6 in the relative case.
  const Engine::Vector3 pos = _useSlerp ? Engine::Math::SlerpUnclamped(_from, to, p) : _from + (to - _from) * p;
  if (_targetType == TranslationTarget::Rigidbody) {
    // MovePosition takes a world position, so a local result goes through the parent matrix taken
    // at activation: local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) becomes
    // (11, 0, 0).
    TargetBody().MovePosition(_spaceMode == Space::Self ? Engine::Math::MultiplyPoint3x4(_localToWorld, pos) : pos);
    return;
  }
  Engine::Transform& target = TargetTransform();
  if (_spaceMode == Space::Self)
    target.SetLocalPosition(ApplyAxisConstraints(_axisConstraints, target.localPosition(), pos));
  else
    target.SetPosition(ApplyAxisConstraints(_axisConstraints, target.position(), pos));
}

void PositionModule::CopyValuesTo(PositionModule& to) const {
  to._targetType = _targetType;
  to._spaceMode = _spaceMode;
  to._vector = _vector;
  to._positionSource = _positionSource;
  to._useSlerp = _useSlerp;
  to._relativeValues = _relativeValues;
  to._axisConstraints = _axisConstraints;
  to._transfromTarget = _transfromTarget;
  to._rigidbodyTarget = _rigidbodyTarget;
  // Makes the copy rebuild its aggregator even if a factory had set one on it. The start and
  // matrix are left out because Activate recomputes them.
  to._positionAggregatorDefined = false;
}

}  // namespace Tarnwick::Tweening::Runtime
