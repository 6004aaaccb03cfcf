/*
 * Registers the state machine types and their fields with the engine, and works out which state a
 * controller starts in, which clips it can play and which clip replaces another. An
 * AnimatorController owns states and transitions, and hashes their names when they are set. An
 * AnimatorOverrideController has no states of its own: it points at a base controller and keeps
 * pairs of original and replacement clip. definition() walks down the bases to the controller that
 * owns the states, while Resolve() walks the same way and stops at the first replacement. Setting
 * a base rebuilds the pairs from the clips of that bottom definition.
 */
#include "engine/animation/animator_controller.hpp"

#include <fmt/format.h>

#include "engine/animation/animator.hpp"
#include "engine/log.hpp"

namespace Engine {

// The hash members (nameHash, destinationHash, parameterHash) are not registered below, since they
// are derived from the names. That is why the controller's states and transitions are properties
// that go through the setters: a plain field would store the names and leave the hashes unfilled.
ENGINE_REGISTER(StateMachineBehaviour, "Engine.StateMachineBehaviour", "Engine")
ENGINE_REGISTER_ENUM(AnimatorControllerParameterType, "Engine.AnimatorControllerParameterType", "Engine",
                     {"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9})
ENGINE_REGISTER(AnimatorControllerParameter, "Engine.AnimatorControllerParameter", "Engine",
                .Field("name", &AnimatorControllerParameter::name)
                .Field("type", &AnimatorControllerParameter::type)
                .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
                .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
                .Field("defaultBool", &AnimatorControllerParameter::defaultBool))
ENGINE_REGISTER_ENUM(AnimatorConditionMode, "Engine.Animations.AnimatorConditionMode", "Engine", {"If", 1},
                     {"IfNot", 2}, {"Greater", 3}, {"Less", 4}, {"Equals", 6}, {"NotEqual", 7})
ENGINE_REGISTER(AnimatorCondition, "Engine.Animations.AnimatorCondition", "Engine",
                .Field("mode", &AnimatorCondition::mode)
                .Field("parameter", &AnimatorCondition::parameter)
                .Field("threshold", &AnimatorCondition::threshold))
ENGINE_REGISTER(AnimatorStateTransition, "Engine.Animations.AnimatorStateTransition", "Engine",
                .Field("destinationState", &AnimatorStateTransition::destinationState)
                .Field("conditions", &AnimatorStateTransition::conditions)
                .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
                .Field("exitTime", &AnimatorStateTransition::exitTime)
                .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf))
ENGINE_REGISTER(AnimatorState, "Engine.AnimatorState", "Engine",
                .Field("name", &AnimatorState::name)
                .Field("behaviours", &AnimatorState::behaviours)
                .Field("clip", &AnimatorState::clip)
                .Field("speed", &AnimatorState::speed)
                .Field("transitions", &AnimatorState::transitions))
ENGINE_REGISTER(RuntimeAnimatorController, "Engine.RuntimeAnimatorController", "Engine")
ENGINE_REGISTER(AnimatorController, "Engine.Animations.AnimatorController", "Engine",
                .Field("parameters", &AnimatorController::parameters)
                .Field("defaultState", &AnimatorController::defaultState)
                .Property<std::vector<AnimatorState>>(
                    "states", [](const AnimatorController& c) { return c.states(); },
                    [](AnimatorController& c, std::vector<AnimatorState> s) { c.SetStates(std::move(s)); })
                .Property<std::vector<AnimatorStateTransition>>(
                    "anyStateTransitions", [](const AnimatorController& c) { return c.anyStateTransitions(); },
                    [](AnimatorController& c, std::vector<AnimatorStateTransition> t) {
                      c.SetAnyStateTransitions(std::move(t));
                    }))
ENGINE_REGISTER(AnimationClipPair, "Engine.AnimationClipPair", "Engine",
                .Field("originalClip", &AnimationClipPair::originalClip)
                .Field("overrideClip", &AnimationClipPair::overrideClip))
ENGINE_REGISTER(AnimatorOverrideController, "Engine.AnimatorOverrideController", "Engine",
                .Property<Ref<RuntimeAnimatorController>>(
                    "runtimeAnimatorController",
                    [](const AnimatorOverrideController& c) { return Ref<RuntimeAnimatorController>(c.runtimeAnimatorController()); },
                    [](AnimatorOverrideController& c, Ref<RuntimeAnimatorController> b) {
                      // Base and overrides may be applied in either order: pairs that arrive first
                      // are kept until a base is set, and pairs that arrive later fill the entries
                      // built from it.
                      c.SetRuntimeAnimatorController(b.Get());
                    })
                .Property<std::vector<AnimationClipPair>>(
                    "overrides", [](const AnimatorOverrideController& c) { return c.overrides(); },
                    [](AnimatorOverrideController& c, std::vector<AnimationClipPair> p) { c.ApplyOverrides(p); }))

void PrepareTransitions(std::vector<AnimatorStateTransition>& transitions) {
  for (AnimatorStateTransition& t : transitions) {
    // The names stay the authored data and the hashes are a cache of them, so renaming a
    // destination or parameter in place needs another call.
    t.destinationHash = Animator::StringToHash(t.destinationState);
    for (AnimatorCondition& c : t.conditions) c.parameterHash = Animator::StringToHash(c.parameter);
  }
}

void PrepareStates(std::vector<AnimatorState>& states) {
  for (AnimatorState& s : states) {
    s.nameHash = Animator::StringToHash(s.name);
    PrepareTransitions(s.transitions);
  }
}

namespace {

// Compares by identity, so two clips with the same name count as different.
bool Contains(const std::vector<Ref<AnimationClip>>& clips, const AnimationClip* clip) {
  for (const auto& c : clips)
    if (c.Get() == clip) return true;
  return false;
}

// The states' own clips, each once.
std::vector<Ref<AnimationClip>> DefinitionClips(const AnimatorController* definition) {
  std::vector<Ref<AnimationClip>> clips;
  if (!definition) return clips;
  // States without a clip are skipped. The result follows state order: states playing walk, run,
  // walk give walk, run.
  for (const AnimatorState& s : definition->states())
    if (s.clip && !Contains(clips, s.clip.Get())) clips.push_back(s.clip);
  return clips;
}

// Override chains longer than this are taken as a loop.
constexpr int kMaxChain = 16;

}  // namespace

std::vector<Ref<AnimationClip>> RuntimeAnimatorController::animationClips() const {
  std::vector<Ref<AnimationClip>> clips;
  for (const auto& c : DefinitionClips(definition())) {
    // Resolve works on const clips, but the returned list holds mutable references, hence the
    // cast.
    AnimationClip* played = const_cast<AnimationClip*>(Resolve(c.Get()));
    // Checked for duplicates again because two originals can share one replacement: walk and run
    // both overridden by limp give a single limp.
    if (played && !Contains(clips, played)) clips.push_back(played);
  }
  return clips;
}

void AnimatorController::SetStates(std::vector<AnimatorState> states) {
  states_ = std::move(states);
  // Hash after the move, on the stored list, because defaultStateIndex() compares nameHash and not
  // the text.
  PrepareStates(states_);
}

void AnimatorController::SetAnyStateTransitions(std::vector<AnimatorStateTransition> transitions) {
  anyState_ = std::move(transitions);
  PrepareTransitions(anyState_);
}

int AnimatorController::defaultStateIndex() const {
  // -1 means there is nothing to enter. Otherwise the index is valid, as an empty or unknown
  // default name falls back to the first state.
  if (states_.empty()) return -1;
  if (defaultState.empty()) return 0;
  // defaultState is a plain field that can change without a setter, so its hash is computed on
  // each call. With duplicate names the first state wins.
  const int hash = Animator::StringToHash(defaultState);
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == hash) return static_cast<int>(i);
  return 0;
}

void AnimatorOverrideController::SetRuntimeAnimatorController(RuntimeAnimatorController* base) {
  // Walks the whole chain of the new base before anything is changed. If A already overrides B,
  // giving B the base A reaches B on the second step and is refused, leaving the old base and
  // pairs intact.
  for (const RuntimeAnimatorController* c = base; c; ) {
    if (c == this) {
      Debug::LogError(fmt::format("AnimatorOverrideController {0}: a controller cannot override itself.", name()),
                      this);
      return;
    }
    auto* over = dynamic_cast<const AnimatorOverrideController*>(c);
    c = over ? over->runtimeAnimatorController() : nullptr;
  }
  // Replacements survive a change of base for the clips both share. With walk replaced by limp and
  // run by dash, a new base playing walk and jump keeps walk to limp, drops run and lists jump
  // without a replacement.
  std::vector<AnimationClipPair> previous = std::move(overrides_);
  base_ = base;
  overrides_.clear();
  for (const auto& clip : DefinitionClips(base ? base->definition() : nullptr)) {
    AnimationClipPair pair{clip, {}};
    for (const AnimationClipPair& p : previous)
      if (p.originalClip.Get() == clip.Get()) pair.overrideClip = p.overrideClip;
    overrides_.push_back(pair);
  }
  // Pairs authored before the base keep waiting for it.
  if (!base)
    for (const AnimationClipPair& p : previous) overrides_.push_back(p);
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<AnimationClipPair>& pairs) {
  for (const AnimationClipPair& p : pairs) {
    // A pair without an original has no key to be matched by.
    if (!p.originalClip) continue;
    bool found = false;
    for (AnimationClipPair& own : overrides_)
      if (own.originalClip.Get() == p.originalClip.Get()) {
        own.overrideClip = p.overrideClip;
        found = true;
      }
    // Once a base is set its clips fix the list, so pairs for other clips are ignored without a
    // warning.
    if (!found && !base_.IsSet()) overrides_.push_back(p);
  }
}

// Looks only at this controller's own pairs. Null means either no pair or a pair without a
// replacement, and Resolve treats both alike.
AnimationClip* AnimatorOverrideController::Get(const AnimationClip* original) const {
  for (const AnimationClipPair& p : overrides_)
    if (p.originalClip.Get() == original) return p.overrideClip.Get();
  return nullptr;
}

bool AnimatorOverrideController::Set(const AnimationClip* original, AnimationClip* overrideClip) {
  for (AnimationClipPair& p : overrides_)
    if (original && p.originalClip.Get() == original) {
      // Overriding a clip with itself clears the entry, so Resolve asks the base again and a
      // replacement made there shows through.
      p.overrideClip = overrideClip == original ? nullptr : overrideClip;
      return true;
    }
  // Unlike ApplyOverrides, this never adds a pair, even while no base is set.
  Debug::LogWarning(fmt::format("AnimatorOverrideController {0}: {1} is not a clip of its controller.", name(),
                                original ? original->name() : std::string("none")),
                    this);
  return false;
}

const AnimatorController* AnimatorOverrideController::definition() const {
  const RuntimeAnimatorController* c = base_.Get();
  // The depth limit ends the walk after 16 controllers. A chain that ends without an
  // AnimatorController gives null, which callers here treat as having no clips.
  for (int depth = 0; c && depth < kMaxChain; ++depth) {
    if (const AnimatorController* d = c->AsController()) return d;
    const AnimatorOverrideController* over = c->AsOverride();
    c = over ? over->runtimeAnimatorController() : nullptr;
  }
  return nullptr;
}

const AnimationClip* AnimatorOverrideController::Resolve(const AnimationClip* clip) const {
  // The outermost replacement wins. If this controller maps walk to limp and its base maps walk to
  // crawl, walk gives limp; without the pair here it gives crawl. The replacement is returned as
  // it is and not looked up again further down.
  if (AnimationClip* own = Get(clip)) return own;
  const RuntimeAnimatorController* base = base_.Get();
  return base ? base->Resolve(clip) : clip;
}

}  // namespace Engine
