#pragma once
// The animator stand-in: named parameters (float, int, bool, trigger) by
// hash, and a flat list of states whose behaviours receive enter, update,
// exit and move calls. There is no animation: states change only through
// Play, and a trigger stays set until it is reset.
//
// Per frame (the animator's Update), the current state's behaviours get
// OnStateUpdate, and OnStateMove too when root motion is applied.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/state_machine_behaviour.hpp"
#include "engine/component.hpp"

namespace Engine {

enum class AnimatorControllerParameterType : std::int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
ENGINE_ENUM_TYPE(AnimatorControllerParameterType)

struct AnimatorControllerParameter {
  ENGINE_TYPE(AnimatorControllerParameter)
 public:
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorState {
  ENGINE_TYPE(AnimatorState)
 public:
  std::string name;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

class Animator final : public Component {
  ENGINE_OBJECT(Animator, Component)
 public:
  Animator() = default;

  // The hash that names parameters and states (CRC-32 of the UTF-8 text).
  static int StringToHash(std::string_view name);

  // Setting or reading a parameter the animator does not have, or one of
  // another kind, logs a warning and does nothing (reads give the zero).
  // GetBool reads triggers too.
  void SetFloat(int id, float value);
  void SetInteger(int id, int value);
  void SetBool(int id, bool value);
  void SetTrigger(int id);
  void ResetTrigger(int id);
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

  // The parameter list; setting it gives every parameter its default.
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  void SetParameters(std::vector<AnimatorControllerParameter> parameters);
  void AddParameter(std::string name, AnimatorControllerParameterType type);

  const std::vector<AnimatorState>& states() const { return states_; }
  void SetStates(std::vector<AnimatorState> states);
  void AddState(AnimatorState state);

  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }

  // Leaves the current state (OnStateExit) and enters the named one
  // (OnStateEnter). An unknown state logs a warning and changes nothing.
  void Play(std::string_view stateName);
  void Play(int stateNameHash);
  // Hash of the current state's name; 0 before any Play.
  int currentStateHash() const;

  void Awake() override;
  void Update() override;

 private:
  struct Slot {
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  Slot* Find(int id, AnimatorControllerParameterType type, const char* action);
  const Slot* Find(int id, AnimatorControllerParameterType type, const char* action) const;
  void ResetSlots();
  void WakeBehaviours();
  template <typename F>
  void ForEachBehaviour(int stateIndex, F call);

  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<Slot> slots_;
  std::vector<AnimatorState> states_;
  int current_ = -1;
  bool applyRootMotion_ = false;
};

}  // namespace Engine
