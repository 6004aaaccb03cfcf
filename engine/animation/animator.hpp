#pragma once
// The animator stand-in: named parameters (float, int, bool, trigger) by
// hash, a state machine (from its controller, or authored on the animator
// itself) whose states play clips onto the hierarchy below it, animation
// events, state behaviours, and the humanoid bone map of its avatar.
//
// Animators are evaluated once per frame in the animation pass, after the
// update phase and before LateUpdate (engine/player.cpp). For each enabled
// animator, in the order they were enabled:
//   1. without a current state, the default state is entered;
//   2. the state's normalised time advances by the scaled frame time, and the
//      events of the clip it plays (after overrides) that it passed call their
//      methods on the components of the animator's object;
//   3. the first transition that holds (from any state first) is taken;
//   4. the current clip is posed onto the bones;
//   5. the state's behaviours get OnStateUpdate, then OnStateMove when root
//      motion is applied.
// A trigger stays set until a transition consumes it or it is reset. There is
// no blending and no culling: every animator animates whether seen or not.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/animation/avatar.hpp"
#include "engine/component.hpp"

namespace Engine {

enum class AnimatorCullingMode : std::int32_t { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
ENGINE_ENUM_TYPE(AnimatorCullingMode)

class Animator final : public Component {
  ENGINE_OBJECT(Animator, Component)
 public:
  Animator() = default;
  ~Animator() override;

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

  // The controller played; none plays the states authored on the animator.
  // Setting one (even the same again) starts over: parameters at their
  // defaults, no current state until the next evaluation or Play.
  RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.Get(); }
  void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

  // The parameters and states in play: the controller's, or the animator's
  // own. With a controller whose chain is broken (destroyed), none.
  const std::vector<AnimatorControllerParameter>& parameters() const;
  const std::vector<AnimatorState>& states() const;
  // The animator's own definition; setting the parameters gives every
  // parameter its default when no controller is set.
  const std::vector<AnimatorControllerParameter>& ownParameters() const { return parameters_; }
  void SetParameters(std::vector<AnimatorControllerParameter> parameters);
  void AddParameter(std::string name, AnimatorControllerParameterType type);
  const std::vector<AnimatorState>& ownStates() const { return states_; }
  void SetStates(std::vector<AnimatorState> states);
  void AddState(AnimatorState state);

  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
  AnimatorCullingMode cullingMode() const { return cullingMode_; }
  void SetCullingMode(AnimatorCullingMode mode) { cullingMode_ = mode; }

  // The humanoid map: the node of a bone kind, found by the avatar's bone
  // name below this object; none for a missing bone, an animator without an
  // avatar, or an id outside 0..54.
  Avatar* avatar() const { return avatar_.Get(); }
  void SetAvatar(Avatar* avatar);
  bool isHuman() const { return avatar_ && avatar_->isHuman(); }
  Transform* GetBoneTransform(HumanBodyBones bone);

  // Leaves the current state (OnStateExit) and enters the named one at its
  // start (OnStateEnter). An unknown state logs a warning and changes nothing.
  void Play(std::string_view stateName);
  void Play(int stateNameHash);
  // Hash of the current state's name; 0 before any state was entered.
  int currentStateHash() const;
  // Of the current state: 1 per run through its clip, growing past 1.
  float normalizedTime() const { return normalizedTime_; }

  // One evaluation step (the animation pass calls it with the frame time).
  void Evaluate(float deltaTime);
  // The animation pass over every enabled animator.
  static void EvaluateAll(float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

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
  const Slot* FindQuiet(int id) const;
  void ResetSlots();
  void Leave();
  void WakeBehaviours();
  template <typename F>
  void ForEachBehaviour(int stateIndex, F call);
  void EnterState(int index);
  const AnimationClip* CurrentClip() const;
  void FireEvents(const AnimationClip& clip, float from, float to, bool fromStart);
  void CallEvent(const AnimationEvent& event, const AnimationClip& clip);
  bool Holds(const AnimatorStateTransition& t) const;
  bool TryTransitions();
  void Take(const AnimatorStateTransition& t);
  void Pose(const AnimationClip& clip);
  void BindHumanBones();

  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<Slot> slots_;
  std::vector<AnimatorState> states_;
  Ref<RuntimeAnimatorController> controller_;
  Ref<Avatar> avatar_;
  Ref<Avatar> boundAvatar_;
  std::array<Ref<Transform>, kHumanBoneCount> humanBones_{};
  int current_ = -1;
  float normalizedTime_ = 0.f;
  bool fresh_ = false;             // the current state has not advanced yet
  std::uint32_t stateSerial_ = 0;  // bumped by every change of state or definition
  Ref<AnimationClip> boundClip_;
  std::vector<Ref<Transform>> bindings_;  // per curve of the bound clip
  bool applyRootMotion_ = false;
  AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
};

}  // namespace Engine
