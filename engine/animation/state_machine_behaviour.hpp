#pragma once
// Behaviours attached to states of an animator: authored as instances in the
// animator's state list, called when the animator enters, updates, leaves or
// moves (root motion) the state they belong to.

#include "engine/type_builder.hpp"

namespace Engine {

class Animator;

struct AnimatorStateInfo {
  int shortNameHash = 0;  // Animator::StringToHash of the state's name
};

class StateMachineBehaviour {
  ENGINE_TYPE(StateMachineBehaviour)
 public:
  StateMachineBehaviour() = default;
  StateMachineBehaviour(const StateMachineBehaviour&) = delete;
  StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
  virtual ~StateMachineBehaviour() = default;

  // Once, after its authored fields are set: when its animator wakes, or when
  // it joins an animator that is already awake.
  virtual void Awake() {}
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateMove(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

 private:
  friend class Animator;
  bool awoken_ = false;
};

}  // namespace Engine
