/*
 * Interpolates a rotation from a start captured in Activate to a target read from the aggregator
 * on each update. Relative tweens add Euler angles and convert the result, while absolute ones
 * blend quaternions, and Activate captures just the start that the chosen path needs. It must
 * therefore run before OnUpdate. Transforms are written in the selected space; bodies receive a
 * world rotation, built from the parent's rotation when the tween is local.
 */
#include "binding/tweening/rotation_module.hpp"

#include "binding/tweening/blackboard.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"

namespace Tarnwick::Tweening::Runtime {

// Start values, the aggregator and its flag are not registered: a module filled through these
// fields alone has the flag at false, and Activate builds the aggregator.
ENGINE_REGISTER(RotationModule, "Tarnwick.Tweening.Runtime.RotationModule", "Tarnwick.Tweening.Runtime",
                .Base<ITweenModule>()
                    .Field("_relativeValues", &RotationModule::_relativeValues)
                    .Field("_targetType", &RotationModule::_targetType)
                    .Field("_spaceMode", &RotationModule::_spaceMode)
                    .Field("_eulerAngles", &RotationModule::_eulerAngles)
                    .Field("_useSlerp", &RotationModule::_useSlerp)
                    .Field("_rotationSource", &RotationModule::_rotationSource)
                    .Field("_transfromTarget", &RotationModule::_transfromTarget)
                    .Field("_rigidbodyTarget", &RotationModule::_rigidbodyTarget))

namespace {
[[maybe_unused]] const bool bound = Blackboard::BindFields(
    RotationModule::StaticType(), {{"_rotationSource", "rotationSource", ""},
                                   {"_transfromTarget", "transformTarget", "transfrom_validator"},
                                   {"_rigidbodyTarget", "rigidbodyTarget", "rigidbody_validator"}});
}  // namespace

RotationModule* RotationModule::Get(TranslationTarget targetType, Space spaceMode,
                                    RotationAggregator rotationAggregator, bool useSlerp, bool relativeValues,
                                    Engine::Transform* transformTarget, Engine::Rigidbody* rigidbodyTarget) {
  RotationModule* m = GetInstance();
  m->_targetType = targetType;
  m->_spaceMode = spaceMode;
  m->_rotationAggregator = std::move(rotationAggregator);
  // Keeps Activate from replacing this aggregator with one made from _eulerAngles or
  // _rotationSource.
  m->_rotationAggregatorDefined = true;
  m->_useSlerp = useSlerp;
  m->_relativeValues = relativeValues;
  m->_transfromTarget = transformTarget;
  m->_rigidbodyTarget = rigidbodyTarget;
  return m;
}

RotationModule* RotationModule::Get(Engine::Transform* target, RotationAggregator rotationAggregator,
                                    Space spaceMode, bool useSlerp, bool relativeValues) {
  return Get(TranslationTarget::Transform, spaceMode, std::move(rotationAggregator), useSlerp, relativeValues, target,
             nullptr);
}

RotationModule* RotationModule::Get(Engine::Rigidbody* target, RotationAggregator rotationAggregator,
                                    Space spaceMode, bool useSlerp, bool relativeValues) {
  return Get(TranslationTarget::Rigidbody, spaceMode, std::move(rotationAggregator), useSlerp, relativeValues,
             target ? target->transform() : nullptr, target);
}

// Serves as the origin of the start rotation and of the parent lookup, even when a body is what
// gets turned.
Engine::Transform& RotationModule::TargetTransform() const {
  if (Engine::Transform* t = _transfromTarget.Get()) return *t;
  if (_targetType == TranslationTarget::Rigidbody)
    if (Engine::Rigidbody* body = _rigidbodyTarget.Get()) return *body->transform();
  throw Engine::NullReferenceError("RotationModule: the target transform is missing.");
}

Engine::Rigidbody& RotationModule::TargetBody() const {
  if (Engine::Rigidbody* body = _rigidbodyTarget.Get()) return *body;
  throw Engine::NullReferenceError("RotationModule: the target rigid body is missing.");
}

void RotationModule::Activate() {
  const bool local = _spaceMode == Space::Self;
  Engine::Transform* source = _rotationSource.Get();
  // Overwrites the stored angles with a snapshot, which later copies of this module then carry.
  // The aggregator built below still follows the source live.
  if (source) _eulerAngles = local ? source->localEulerAngles() : source->eulerAngles();
  Engine::Transform& target = TargetTransform();
  // OnUpdate branches on the same flag, so the start left unset here is not read.
  if (_relativeValues)
    _fromEuler = local ? target.localEulerAngles() : target.eulerAngles();
  else
    _fromQuaternion = local ? target.localRotation() : target.rotation();
  // Identity stands for no parent, so the multiplication in OnUpdate needs no special case.
  _localToWorld = Engine::Math::Identity();
  if (Engine::Transform* parent = target.parent()) _localToWorld = parent->rotation();
  // Repeated on each activation unless a factory supplied the aggregator, so field changes between
  // runs take effect.
  if (!_rotationAggregatorDefined) {
    _rotationAggregator = RotationAggregator(_eulerAngles);
    if (source)
      _rotationAggregator = local ? RotationAggregator::FromTransformLocal(source)
                                  : RotationAggregator::FromTransform(source);
  }
}

void RotationModule::OnUpdate(float p) {
  Engine::Quaternion q;
  if (_relativeValues) {
    const Engine::Vector3 from = _fromEuler;
    // The sum is not wrapped to 360. Without slerp, a start of 350 and an offset of 20 give a
    // target of 370 and 360 at p = 0.5; an offset of 360 makes a full turn, where a quaternion
    // target would equal the start.
    const Engine::Vector3 to = _fromEuler + _rotationAggregator.VectorValue();
    const Engine::Vector3 e = _useSlerp ? Engine::Math::SlerpUnclamped(from, to, p) : from + (to - from) * p;
    q = Engine::Math::Euler(e);
  } else {
    const Engine::Quaternion to = _rotationAggregator.QuaternionValue();
    // Neither blend clamps p, so easing that goes past 1 or below 0 overshoots instead of stopping
    // at the ends.
    q = _useSlerp ? Engine::Math::SlerpUnclamped(_fromQuaternion, to, p)
                  : Engine::Math::LerpUnclamped(_fromQuaternion, to, p);
  }
  const bool local = _spaceMode == Space::Self;
  if (_targetType == TranslationTarget::Rigidbody) {
    // MoveRotation takes a world rotation. The parent stands on the left because the local
    // rotation applies within its frame: a parent at 90 degrees about Y and a local 30 about Y
    // give 120.
    TargetBody().MoveRotation(local ? _localToWorld * q : q);
    return;
  }
  Engine::Transform& target = TargetTransform();
  if (local)
    target.SetLocalRotation(q);
  else
    target.SetRotation(q);
}

void RotationModule::CopyValuesTo(RotationModule& to) const {
  to._targetType = _targetType;
  to._spaceMode = _spaceMode;
  to._eulerAngles = _eulerAngles;
  to._useSlerp = _useSlerp;
  to._relativeValues = _relativeValues;
  to._transfromTarget = _transfromTarget;
  to._rigidbodyTarget = _rigidbodyTarget;
  to._rotationSource = _rotationSource;
  // The copy starts from the fields above and must be activated before use, as neither the
  // captured start nor the parent rotation is carried over.
  to._rotationAggregatorDefined = false;
}

}  // namespace Tarnwick::Tweening::Runtime
