/*
 * Moves one blend-shape weight from its value at activation to a target weight. Activate must run
 * before OnUpdate, which interpolates from the start value stored there.
 */
#include "binding/tweening/blend_shape_module.hpp"

#include "binding/tweening/blackboard.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER(BlendShapeModule, "Tarnwick.Tweening.Runtime.BlendShapeModule", "Tarnwick.Tweening.Runtime",
                .Base<ITweenModule>()
                    .Field("_shapeIndex", &BlendShapeModule::_shapeIndex)
                    .Field("_targetValue", &BlendShapeModule::_targetValue)
                    .Field("_target", &BlendShapeModule::_target))

namespace {
[[maybe_unused]] const bool bound =
    Blackboard::BindFields(BlendShapeModule::StaticType(), {{"_target", "rendererTarget", ""}});
}  // namespace

BlendShapeModule* BlendShapeModule::Get(Engine::SkinnedMeshRenderer* target, std::int32_t shapeIndex,
                                        float targetValue) {
  BlendShapeModule* m = GetInstance();
  m->_target = target;
  m->_shapeIndex = shapeIndex;
  // A request for 130 is stored as 100. Only this path clamps: a target value loaded from content
  // or copied from another module is taken as it is.
  m->_targetValue = Engine::Math::Clamp(targetValue, 0.f, 100.f);
  return m;
}

Engine::SkinnedMeshRenderer& BlendShapeModule::Target() const {
  if (Engine::SkinnedMeshRenderer* r = _target.Get()) return *r;
  throw Engine::NullReferenceError("BlendShapeModule: the target skinned mesh renderer is missing.");
}

void BlendShapeModule::Activate() { _startValue = Target().GetBlendShapeWeight(_shapeIndex); }

void BlendShapeModule::OnUpdate(float p) {
  // From 20 to 80, progress 0.5 writes 50, and progress 1.2 is clamped to 1 and writes 80.
  Target().SetBlendShapeWeight(_shapeIndex, _startValue + Engine::Math::Clamp01(p) * (_targetValue - _startValue));
}

// _startValue is left out because the copy reads its own when it is activated.
void BlendShapeModule::CopyValuesTo(BlendShapeModule& to) const {
  to._target = _target;
  to._shapeIndex = _shapeIndex;
  to._targetValue = _targetValue;
}

}  // namespace Tarnwick::Tweening::Runtime
