/*
 * Registers the behaviour and its fields, then writes one animator parameter from the state
 * callbacks. Awake has to run first, because SetParam addresses the parameter by the hash stored
 * there, which is 0 until then. Each callback tests its own bit of _setContext and, when it is
 * set, hands over to SetParam, which picks the value field by _parameterType.
 */
#include "framework/components/set_parameter.hpp"

namespace Tarnwick::Components::Runtime {

// The values are single bits, so a _setContext of 6 (2 + 4) writes on both enter and exit, while 0
// writes on none of the three callbacks.
ENGINE_REGISTER_ENUM(SetParameter::SetContext, "Tarnwick.Components.Runtime.SetParameter+SetContext",
                     "Tarnwick.Components.Runtime", {"None", 0}, {"OnStateEnter", 2}, {"OnStateExit", 4},
                     {"OnStateMove", 8})
ENGINE_REGISTER(SetParameter, "Tarnwick.Components.Runtime.SetParameter", "Tarnwick.Components.Runtime",
                .Base<Engine::StateMachineBehaviour>()
                .Field("_setContext", &SetParameter::_setContext)
                .Field("_parameterType", &SetParameter::_parameterType)
                .Field("_parameterName", &SetParameter::_parameterName)
                .Field("_floatValue", &SetParameter::_floatValue)
                .Field("_intValue", &SetParameter::_intValue)
                .Field("_boolValue", &SetParameter::_boolValue)
                .Field("_resetTrigger", &SetParameter::_resetTrigger))

void SetParameter::Awake() { _paramHash = Engine::Animator::StringToHash(_parameterName); }

void SetParameter::SetParam(Engine::Animator& animator) const {
  using Type = Engine::AnimatorControllerParameterType;
  switch (_parameterType) {
    case Type::Float: animator.SetFloat(_paramHash, _floatValue); break;
    case Type::Int: animator.SetInteger(_paramHash, _intValue); break;
    case Type::Bool: animator.SetBool(_paramHash, _boolValue); break;
    case Type::Trigger:
      // A trigger takes no value, so _resetTrigger alone decides here and the float, int and bool
      // fields are ignored.
      if (_resetTrigger) animator.ResetTrigger(_paramHash);
      else animator.SetTrigger(_paramHash);
      break;
  }
}

void SetParameter::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
  if (Has(SetContext::OnStateEnter)) SetParam(animator);
}
void SetParameter::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
  if (Has(SetContext::OnStateExit)) SetParam(animator);
}
void SetParameter::OnStateMove(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
  if (Has(SetContext::OnStateMove)) SetParam(animator);
}

}  // namespace Tarnwick::Components::Runtime
