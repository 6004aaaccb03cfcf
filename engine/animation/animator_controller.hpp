#pragma once
// Animator controllers: the state machine an animator plays.
//
// `AnimatorController` holds the parameters, the states (each playing a clip)
// with their transitions, the transitions from any state, and the default
// state (the first one when unnamed). `AnimatorOverrideController` plays a
// base controller with some of its clips replaced by others. Both are assets
// authored in content or made at run time; animators share them.
//
// Transitions are instant (no blending). A transition is taken when all its
// conditions hold and, with an exit time, once the state's normalised time
// reached it; a trigger a taken transition tested is consumed.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/state_machine_behaviour.hpp"
#include "engine/asset.hpp"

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

enum class AnimatorConditionMode : std::int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
ENGINE_ENUM_TYPE(AnimatorConditionMode)

// If / IfNot test a bool or trigger; Greater / Less a float or int against
// the threshold; Equals / NotEqual an int.
struct AnimatorCondition {
  ENGINE_TYPE(AnimatorCondition)
 public:
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.f;
  int parameterHash = 0;  // of `parameter`, filled when the owner takes the list
};

struct AnimatorStateTransition {
  ENGINE_TYPE(AnimatorStateTransition)
 public:
  std::string destinationState;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;  // normalised time of the source state
  bool canTransitionToSelf = true;  // for transitions from any state
  int destinationHash = 0;  // of `destinationState`, filled like the conditions'
};

struct AnimatorState {
  ENGINE_TYPE(AnimatorState)
 public:
  AnimatorState(std::string stateName = {}, std::vector<std::shared_ptr<StateMachineBehaviour>> stateBehaviours = {})
      : name(std::move(stateName)), behaviours(std::move(stateBehaviours)) {}
  std::string name;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
  Ref<AnimationClip> clip;  // none: the state lasts one second and poses nothing
  float speed = 1.f;
  std::vector<AnimatorStateTransition> transitions;
  int nameHash = 0;  // of `name`, filled like the conditions'
};

// Fills the name hashes of states and transitions.
void PrepareStates(std::vector<AnimatorState>& states);
void PrepareTransitions(std::vector<AnimatorStateTransition>& transitions);

class AnimatorController;
class AnimatorOverrideController;

class RuntimeAnimatorController : public Asset {
  ENGINE_OBJECT(RuntimeAnimatorController, Asset)
 public:
  // The controller whose states are played; none when the chain is broken.
  virtual const AnimatorController* definition() const = 0;
  // The clip played in place of one of the definition's clips.
  virtual const AnimationClip* Resolve(const AnimationClip* clip) const = 0;
  // The clips the states play, after overrides, each once, in state order.
  std::vector<Ref<AnimationClip>> animationClips() const;

 protected:
  RuntimeAnimatorController() = default;

 private:
  friend class AnimatorOverrideController;
  // Walking a chain of overrides (every frame, for every animator) needs only
  // which kind each link is: no cast.
  virtual const AnimatorController* AsController() const { return nullptr; }
  virtual const AnimatorOverrideController* AsOverride() const { return nullptr; }
};

class AnimatorController final : public RuntimeAnimatorController {
  ENGINE_OBJECT(AnimatorController, RuntimeAnimatorController)
 public:
  AnimatorController() = default;

  std::vector<AnimatorControllerParameter> parameters;
  std::string defaultState;  // empty: the first state

  const std::vector<AnimatorState>& states() const { return states_; }
  void SetStates(std::vector<AnimatorState> states);
  const std::vector<AnimatorStateTransition>& anyStateTransitions() const { return anyState_; }
  void SetAnyStateTransitions(std::vector<AnimatorStateTransition> transitions);
  // Index of the default state; -1 without states.
  int defaultStateIndex() const;

  const AnimatorController* definition() const override { return this; }
  const AnimationClip* Resolve(const AnimationClip* clip) const override { return clip; }

 private:
  const AnimatorController* AsController() const override { return this; }
  std::vector<AnimatorState> states_;
  std::vector<AnimatorStateTransition> anyState_;
};

struct AnimationClipPair {
  ENGINE_TYPE(AnimationClipPair)
 public:
  Ref<AnimationClip> originalClip;
  Ref<AnimationClip> overrideClip;  // none: the original plays
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
  ENGINE_OBJECT(AnimatorOverrideController, RuntimeAnimatorController)
 public:
  AnimatorOverrideController() = default;

  RuntimeAnimatorController* runtimeAnimatorController() const { return base_.Get(); }
  // Setting a base lists each of its clips once, mapped to none.
  void SetRuntimeAnimatorController(RuntimeAnimatorController* base);

  // One pair per clip of the base, in its order.
  const std::vector<AnimationClipPair>& overrides() const { return overrides_; }
  void GetOverrides(std::vector<AnimationClipPair>& out) const { out = overrides_; }
  // Sets the pairs whose original is a clip of the base; others are ignored.
  void ApplyOverrides(const std::vector<AnimationClipPair>& pairs);
  // The override of a clip (none when it plays itself or is not a clip of the base).
  AnimationClip* Get(const AnimationClip* original) const;
  // False (and a warning) when `original` is not a clip of the base.
  bool Set(const AnimationClip* original, AnimationClip* overrideClip);

  const AnimatorController* definition() const override;
  const AnimationClip* Resolve(const AnimationClip* clip) const override;

 private:
  const AnimatorOverrideController* AsOverride() const override { return this; }
  Ref<RuntimeAnimatorController> base_;
  std::vector<AnimationClipPair> overrides_;
};

}  // namespace Engine
