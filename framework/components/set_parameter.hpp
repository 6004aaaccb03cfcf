#pragma once
// A behaviour on an animation state that sets one animator parameter when
// the state is entered, left, or moved by root motion.

#include <cstdint>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/animation/state_machine_behaviour.hpp"

namespace Tarnwick::Components::Runtime {

class SetParameter : public Engine::StateMachineBehaviour {
  ENGINE_TYPE(SetParameter)
 public:
  // When to set the parameter; flags, several may be combined.
  enum class SetContext : std::int32_t { None = 0, OnStateEnter = 2, OnStateExit = 4, OnStateMove = 8 };

  SetParameter() = default;

  SetContext _setContext = SetContext::None;
  Engine::AnimatorControllerParameterType _parameterType = Engine::AnimatorControllerParameterType::Bool;
  std::string _parameterName;
  float _floatValue = 0.f;
  std::int32_t _intValue = 0;
  bool _boolValue = false;
  // For a trigger: reset it instead of setting it.
  bool _resetTrigger = false;

  // Sets the parameter on `animator` by its kind; any other kind does nothing.
  void SetParam(Engine::Animator& animator) const;

  // The name's hash, taken once (a later change of the name has no effect).
  void Awake() override;
  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateMove(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

  std::int32_t paramHash() const { return _paramHash; }

 private:
  bool Has(SetContext flag) const {
    return (static_cast<std::int32_t>(_setContext) & static_cast<std::int32_t>(flag)) ==
           static_cast<std::int32_t>(flag);
  }

  std::int32_t _paramHash = 0;
};

ENGINE_ENUM_TYPE(SetParameter::SetContext)

}  // namespace Tarnwick::Components::Runtime
