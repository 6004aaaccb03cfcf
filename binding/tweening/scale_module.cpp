/*
 * Interpolates a transform's local scale between two values that Activate fixes. The factories
 * funnel into one Get that fills an instance, Activate then computes both ends, and OnUpdate
 * writes the blend through the axis constraints. Activate must come first, because OnUpdate reads
 * only the stored ends and not _scale.
 */
#include "binding/tweening/scale_module.hpp"

#include "binding/tweening/blackboard.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER(ScaleModule, "Tarnwick.Tweening.Runtime.ScaleModule", "Tarnwick.Tweening.Runtime",
                .Base<ITweenModule>()
                    .Field("_relativeValues", &ScaleModule::_relativeValues)
                    .Field("_axisConstraints", &ScaleModule::_axisConstraints)
                    .Field("_scale", &ScaleModule::_scale)
                    .Field("_target", &ScaleModule::_target))

namespace {
[[maybe_unused]] const bool bound =
    Blackboard::BindFields(ScaleModule::StaticType(), {{"_target", "transformTarget", ""}});
}  // namespace

ScaleModule* ScaleModule::Get(const Engine::Vector3& scale, Engine::Transform* target, bool relativeValues,
                              Axis constraints) {
  ScaleModule* m = GetInstance();
  m->_scale = scale;
  m->_target = target;
  m->_relativeValues = relativeValues;
  m->_axisConstraints = constraints;
  return m;
}

ScaleModule* ScaleModule::Get(Engine::Transform* target, ScaleAggregator scale, bool relativeValues,
                              Axis constraints) {
  return Get(scale.Value(), target, relativeValues, constraints);
}

ScaleModule* ScaleModule::Get(Engine::SceneObject* target, ScaleAggregator scale, bool relativeValues,
                              Axis constraints) {
  // A null object yields a null target, reported by Target() when the tween activates.
  return Get(scale.Value(), target ? target->transform() : nullptr, relativeValues, constraints);
}

Engine::Transform& ScaleModule::Target() const {
  if (Engine::Transform* t = _target.Get()) return *t;
  throw Engine::NullReferenceError("ScaleModule: the target transform is missing.");
}

void ScaleModule::Activate() {
  _from = Target().localScale();
  // Fixed for the whole run: a start of 2 with _scale 1 ends at 3 when relative and at 1 when
  // absolute.
  _to = _relativeValues ? _from + _scale : _scale;
}

void ScaleModule::OnUpdate(float p) {
  Engine::Transform& target = Target();
  // The current scale is read back on each update, so a constrained axis keeps whatever other code
  // has set on it meanwhile.
  target.SetLocalScale(ApplyAxisConstraints(_axisConstraints, target.localScale(), _from + (_to - _from) * p));
}

// Both ends are left out, since Activate derives them from the copy's own target.
void ScaleModule::CopyValuesTo(ScaleModule& to) const {
  to._target = _target;
  to._scale = _scale;
  to._relativeValues = _relativeValues;
  to._axisConstraints = _axisConstraints;
}

}  // namespace Tarnwick::Tweening::Runtime
