/*
 * Runs a state machine over animation clips: parameters feed conditions, conditions pick
 * transitions, and the current state's clip poses the bones. Once per animation step, EvaluateAll
 * visits the enabled animators, and afterwards the rig constraints are solved on the posed bones.
 * States and parameters come from the controller when one is set and from the animator's own lists
 * otherwise. Clip events and behaviours may change the state or the definition from inside a
 * callback, so code re-reads the state by index and compares stateSerial_ to notice such changes.
 */
#include "engine/animation/animator.hpp"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/animation/enabled_list.hpp"
#include "engine/animation/rigs/rig.hpp"
#include "engine/internal/player.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Engine {

// The animator's properties below go through its setters, so loading one also rebuilds slots and
// prepares states. The getters for parameters and states return the animator's own lists and not
// those of a controller.
ENGINE_REGISTER_ENUM(AnimatorCullingMode, "Engine.AnimatorCullingMode", "Engine", {"AlwaysAnimate", 0},
                     {"CullUpdateTransforms", 1}, {"CullCompletely", 2})
ENGINE_REGISTER(Animator, "Engine.Animator", "Engine",
                .Property<std::vector<AnimatorControllerParameter>>(
                    "parameters", [](const Animator& a) { return a.ownParameters(); },
                    [](Animator& a, std::vector<AnimatorControllerParameter> p) { a.SetParameters(std::move(p)); })
                .Property<std::vector<AnimatorState>>(
                    "states", [](const Animator& a) { return a.ownStates(); },
                    [](Animator& a, std::vector<AnimatorState> s) { a.SetStates(std::move(s)); })
                .Property<Ref<RuntimeAnimatorController>>(
                    "runtimeAnimatorController",
                    [](const Animator& a) { return Ref<RuntimeAnimatorController>(a.runtimeAnimatorController()); },
                    [](Animator& a, Ref<RuntimeAnimatorController> c) { a.SetRuntimeAnimatorController(c.Get()); })
                .Property<Ref<Avatar>>(
                    "avatar", [](const Animator& a) { return Ref<Avatar>(a.avatar()); },
                    [](Animator& a, Ref<Avatar> v) { a.SetAvatar(v.Get()); })
                .Property<bool>(
                    "applyRootMotion", [](const Animator& a) { return a.applyRootMotion(); },
                    [](Animator& a, bool v) { a.SetApplyRootMotion(v); })
                .Property<AnimatorCullingMode>(
                    "cullingMode", [](const Animator& a) { return a.cullingMode(); },
                    [](Animator& a, AnimatorCullingMode m) { a.SetCullingMode(m); }))

namespace {

// One entry per byte value, each made by eight shift-and-xor steps. It is evaluated at compile
// time, so hashing works even during static initialisation.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

const char* KindName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "int";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
  }
  return "unknown";
}

// The match is one-sided: SetBool and GetBool accept a trigger, while SetTrigger and ResetTrigger
// refuse a plain bool.
bool KindMatches(AnimatorControllerParameterType have, AnimatorControllerParameterType want) {
  if (have == want) return true;
  // Triggers are flags underneath: the flag calls read and write them too.
  return want == AnimatorControllerParameterType::Bool && have == AnimatorControllerParameterType::Trigger;
}

// A state shorter than this lasts one second, like a state without a clip.
constexpr float kMinLength = 1e-4f;
// Loops of a clip walked in one frame at most, for events.
constexpr int kMaxLoopsPerFrame = 4;

// Empty lists with static lifetime, so that accessors returning a reference have something to
// refer to when a controller has no definition.
const std::vector<AnimatorControllerParameter> kNoParameters;
const std::vector<AnimatorState> kNoStates;
const std::vector<AnimatorStateTransition> kNoTransitions;

// Outlives every animator, even those torn down at exit.
EnabledList<Animator>& Animators() {
  static auto* list = new EnabledList<Animator>();
  return *list;
}

// Constraints are solved after all animators have posed, because they adjust the result and the
// pose would overwrite them otherwise.
void AnimationPass() {
  Animator::EvaluateAll(Time::deltaTime());
  Animations::Rigging::SolveConstraints();
}

void InstallPass() { Player::Internal::SetAnimationStep(Player::Current(), &AnimationPass); }
// The initialiser runs InstallPass while this unit's statics are set up, so nothing has to call it
// by hand.
[[maybe_unused]] const bool g_installed = (InstallPass(), true);

// Depth first: a child is tested, then its whole subtree, before the next sibling. The root itself
// isn't tested, and among equal names the first one met wins.
Transform* FindByName(Transform* root, std::string_view name) {
  for (Transform* child : root->children()) {
    if (child->gameObject()->name() == name) return child;
    if (Transform* t = FindByName(child, name)) return t;
  }
  return nullptr;
}

}  // namespace

ENGINE_STATIC_RESET([] {
  // Empties the list and hooks the step up again, since a reset may start from a state where
  // neither holds.
  Animators().Clear();
  InstallPass();
})

int Animator::StringToHash(std::string_view name) {
  // Runs byte by byte over the name, so the hash is case-sensitive. The result is reinterpreted as
  // a signed int and may be negative.
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : name) c = kCrcTable[(c ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (c >> 8);
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// ------------------------------------------------------------- parameters

const Animator::Slot* Animator::FindQuiet(int id) const {
  // A linear search by hash that returns the first hit, so of two parameters with one name the
  // setters reach the earlier. The pointer is good until slots_ is next changed.
  for (const Slot& s : slots_)
    if (s.hash == id) return &s;
  return nullptr;
}

// Same lookup as FindQuiet, but an unknown hash or a wrong type logs a warning naming the caller's
// action. The getters then fall back to zero or false, and the setters do nothing.
const Animator::Slot* Animator::Find(int id, AnimatorControllerParameterType type, const char* action) const {
  const Slot* s = FindQuiet(id);
  if (!s) {
    Debug::LogWarning(fmt::format("Animator.{0}: there is no parameter with hash {1}.", action, id), this);
    return nullptr;
  }
  if (KindMatches(s->type, type)) return s;
  Debug::LogWarning(fmt::format("Animator.{0}: the parameter with hash {1} is a {2}, not a {3}.", action, id,
                                KindName(s->type), KindName(type)),
                    this);
  return nullptr;
}

Animator::Slot* Animator::Find(int id, AnimatorControllerParameterType type, const char* action) {
  // Shares the const search. Casting the const away is allowed because this overload runs on a
  // non-const animator.
  return const_cast<Slot*>(static_cast<const Animator*>(this)->Find(id, type, action));
}

void Animator::SetFloat(int id, float value) {
  if (Slot* s = Find(id, AnimatorControllerParameterType::Float, "SetFloat")) s->f = value;
}
void Animator::SetInteger(int id, int value) {
  if (Slot* s = Find(id, AnimatorControllerParameterType::Int, "SetInteger")) s->i = value;
}
void Animator::SetBool(int id, bool value) {
  if (Slot* s = Find(id, AnimatorControllerParameterType::Bool, "SetBool")) s->b = value;
}
// The trigger stays raised until a transition that names it is taken or ResetTrigger lowers it, so
// it can be set several frames before it is used.
void Animator::SetTrigger(int id) {
  if (Slot* s = Find(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) s->b = true;
}
void Animator::ResetTrigger(int id) {
  if (Slot* s = Find(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) s->b = false;
}
float Animator::GetFloat(int id) const {
  const Slot* s = Find(id, AnimatorControllerParameterType::Float, "GetFloat");
  return s ? s->f : 0.f;
}
int Animator::GetInteger(int id) const {
  const Slot* s = Find(id, AnimatorControllerParameterType::Int, "GetInteger");
  return s ? s->i : 0;
}
bool Animator::GetBool(int id) const {
  const Slot* s = Find(id, AnimatorControllerParameterType::Bool, "GetBool");
  return s && s->b;
}

// Rebuilds the slots from the active definition and puts every parameter back to its default,
// losing the values set at run time.
void Animator::ResetSlots() {
  const auto& params = parameters();
  slots_.clear();
  slots_.reserve(params.size());
  for (const auto& p : params)
    slots_.push_back(Slot{StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

// ------------------------------------------------------------- definition

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
  // Tests whether a controller was assigned, not whether it still resolves. One that is set but
  // has no definition gives an empty list and doesn't fall back to the animator's own.
  if (!controller_.IsSet()) return parameters_;
  const RuntimeAnimatorController* c = controller_.Get();
  const AnimatorController* d = c ? c->definition() : nullptr;
  return d ? d->parameters : kNoParameters;
}

const std::vector<AnimatorState>& Animator::states() const {
  if (!controller_.IsSet()) return states_;
  const RuntimeAnimatorController* c = controller_.Get();
  const AnimatorController* d = c ? c->definition() : nullptr;
  return d ? d->states() : kNoStates;
}

void Animator::SetParameters(std::vector<AnimatorControllerParameter> parameters) {
  parameters_ = std::move(parameters);
  // While a controller is set, the own list is stored for later but the live slots keep following
  // the controller.
  if (!controller_.IsSet()) ResetSlots();
}

// Appends a single slot, so the values of existing parameters survive, unlike with SetParameters.
void Animator::AddParameter(std::string name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = std::move(name);
  p.type = type;
  parameters_.push_back(p);
  if (!controller_.IsSet())
    slots_.push_back(Slot{StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Called after each change of the state list and from Awake itself. Before the animator has awoken
// it does nothing.
void Animator::WakeBehaviours() {
  if (!awoken()) return;
  const auto& all = states();
  for (std::size_t s = 0; s < all.size(); ++s)
    for (std::size_t b = 0; b < all[s].behaviours.size(); ++b) {
      StateMachineBehaviour* behaviour = all[s].behaviours[b].get();
      if (!behaviour || behaviour->awoken_) continue;
      // Marked before the call, so a behaviour whose Awake leads back here isn't woken a second
      // time.
      behaviour->awoken_ = true;
      behaviour->Awake();
    }
}

void Animator::SetStates(std::vector<AnimatorState> states) {
  states_ = std::move(states);
  PrepareStates(states_);
  if (controller_.IsSet()) return;
  // No state is current any more, so the next Evaluate enters the first one. The old state's
  // behaviours get no OnStateExit, and the raised serial stops an event walk in progress.
  current_ = -1;
  ++stateSerial_;
  WakeBehaviours();
}

// Appending keeps the indices of existing states, so the current state plays on.
void Animator::AddState(AnimatorState state) {
  states_.push_back(std::move(state));
  PrepareStates(states_);
  if (!controller_.IsSet()) WakeBehaviours();
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
  // Assigned first, because ResetSlots and WakeBehaviours below read the definition through it.
  controller_ = controller;
  current_ = -1;
  normalizedTime_ = 0.f;
  ++stateSerial_;
  ResetSlots();
  WakeBehaviours();
}

void Animator::SetAvatar(Avatar* avatar) {
  avatar_ = avatar;
  // Forgets which avatar the bones were bound for, so that the next GetBoneTransform binds anew.
  boundAvatar_.Reset();
}

void Animator::BindHumanBones() {
  humanBones_.fill(Ref<Transform>());
  // Recorded before the early return, so an avatar that can't be bound isn't tried again on each
  // lookup.
  boundAvatar_ = avatar_;
  const Avatar* a = avatar_.Get();
  if (!a || !transform()) return;
  for (const HumanBone& bone : a->human) {
    const auto id = static_cast<int>(bone.humanBone);
    // Skips ids outside the table and bones already found, so the first matching entry of an
    // avatar wins. An entry whose name wasn't found leaves the place free for a later one.
    if (id < 0 || id >= kHumanBoneCount || humanBones_[static_cast<std::size_t>(id)]) continue;
    humanBones_[static_cast<std::size_t>(id)] = FindByName(transform(), bone.boneName);
  }
}

// Binds on the first request after the avatar changes and answers from the table from then on. An
// invalid id logs an error, while a missing avatar or an unmatched bone just gives null.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  const auto id = static_cast<int>(bone);
  if (id < 0 || id >= kHumanBoneCount) {
    Debug::LogError(fmt::format("Animator.GetBoneTransform: {0} is not a humanoid bone id (0 to {1}).", id,
                                kHumanBoneCount - 1),
                    this);
    return nullptr;
  }
  if (!avatar_) return nullptr;
  if (boundAvatar_.Get() != avatar_.Get()) BindHumanBones();
  return humanBones_[static_cast<std::size_t>(id)].Get();
}

// ------------------------------------------------------------- lifecycle

void Animator::Awake() { WakeBehaviours(); }

void Animator::OnEnable() { Animators().Add(this); }

void Animator::OnDisable() { Leave(); }

// Leaves the list here as well, so EvaluateAll can't meet an animator that was destroyed without
// being disabled.
Animator::~Animator() { Leave(); }

void Animator::Leave() { Animators().Remove(this); }

// By index, so that a behaviour that changes the state list cannot leave the
// walk on a dead element.
template <typename F>
void Animator::ForEachBehaviour(int stateIndex, F call) {
  const auto index = static_cast<std::size_t>(stateIndex);
  if (stateIndex < 0 || index >= states().size()) return;
  // Taken before the first call, so all behaviours of the walk get the same state info even if one
  // of them alters the list.
  const AnimatorStateInfo info{states()[index].nameHash};
  for (std::size_t b = 0; index < states().size() && b < states()[index].behaviours.size(); ++b) {
    // Holding a shared pointer keeps the behaviour alive until its own call returns, even if that
    // call drops it from the state.
    std::shared_ptr<StateMachineBehaviour> behaviour = states()[index].behaviours[b];
    if (behaviour) call(*behaviour, info);
  }
}

// Exit callbacks run while the old state is still current, and enter callbacks once the new one
// is. Entering the state that is already current runs both and restarts it from 0.
void Animator::EnterState(int index) {
  ForEachBehaviour(current_, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
    b.OnStateExit(*this, info, 0);
  });
  current_ = index;
  normalizedTime_ = 0.f;
  // Lets the next Evaluate fire events placed exactly at the start, which the half-open range in
  // FireEvents would leave out.
  fresh_ = true;
  ++stateSerial_;
  ForEachBehaviour(index, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
    b.OnStateEnter(*this, info, 0);
  });
}

void Animator::Play(std::string_view stateName) { Play(StringToHash(stateName)); }

// Switches at once, inside the call, without looking at transitions or conditions. Of several
// states with the same hash the first is entered.
void Animator::Play(int stateNameHash) {
  const auto& all = states();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].nameHash == stateNameHash) {
      EnterState(static_cast<int>(i));
      return;
    }
  Debug::LogWarning(fmt::format("Animator.Play: there is no state with hash {0}.", stateNameHash), this);
}

// Returns 0 when no state has been entered yet or the index no longer fits the list.
int Animator::currentStateHash() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states().size()) return 0;
  return states()[static_cast<std::size_t>(current_)].nameHash;
}

// ------------------------------------------------------------- evaluation

void Animator::EvaluateAll(float deltaTime) {
  Animators().ForEach([deltaTime](Animator& a) { a.Evaluate(deltaTime); });
}

const AnimationClip* Animator::CurrentClip() const {
  const auto& all = states();
  if (current_ < 0 || static_cast<std::size_t>(current_) >= all.size()) return nullptr;
  const AnimationClip* clip = all[static_cast<std::size_t>(current_)].clip.Get();
  const RuntimeAnimatorController* c = controller_.Get();
  // A controller may put another clip in place of the one named by the state, so callers should
  // use this method and not the state's clip directly.
  return c && clip ? c->Resolve(clip) : clip;
}

// Calls the named method on every live component that has it, not just the first.
void Animator::CallEvent(const AnimationEvent& event, const AnimationClip& clip) {
  SceneObject* object = gameObject();
  bool received = false;
  // The size is read again on each round, since a called method may add or remove components.
  for (std::size_t i = 0; object && i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    if (c->destroyed()) continue;
    const MethodInfo* method = c->GetType().FindMethod(event.functionName);
    if (!method) continue;
    // Set before the call, so a receiver that throws still counts as one. Its exception is logged
    // and the other components get their turn.
    received = true;
    try {
      method->call(static_cast<Object*>(c));
    } catch (...) {
      Debug::LogCurrentException(c);
    }
  }
  if (!received)
    Debug::LogError(fmt::format("AnimationEvent \"{0}\" of the clip {1} has no receiver on {2}.",
                                event.functionName, clip.name(), object ? object->name() : std::string()),
                    this);
}

// Events in (from, to], and at `from` itself when the state just started.
// An event that changes the state, the definition or the animator ends the walk.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool fromStart) {
  // Written as a negation so that a time that isn't a number is rejected too. Time running
  // backwards fires no events.
  if (clip.events.empty() || !(to >= from)) return;
  // Compared after each call: EnterState and the setters that replace the definition raise the
  // serial.
  const std::uint32_t serial = stateSerial_;
  const Ref<AnimationClip> keep(const_cast<AnimationClip*>(&clip));
  // Loop counts stay floats: a state may run for very many loops.
  const float first = clip.loop ? std::floor(from) : 0.f;
  // A loop from 0.9 to 2.3 covers counts 0, 1 and 2, so an event at 0.5 is tried at 0.5, 1.5 and
  // 2.5 and fires once, at 1.5. A clip that doesn't loop is walked once.
  const float last = clip.loop ? std::min(std::floor(to), first + kMaxLoopsPerFrame) : 0.f;
  // n is limited as well, since at very high loop counts adding it to the float may not change the
  // sum.
  for (int n = 0; first + static_cast<float>(n) <= last && n <= kMaxLoopsPerFrame; ++n)
    for (std::size_t e = 0; keep && e < clip.events.size(); ++e) {
      const float at = first + static_cast<float>(n) + clip.events[e].time;
      // Open at the start and closed at the end, so an event that falls exactly on a frame
      // boundary fires in one frame and not in two.
      const bool inside = at <= to && (at > from || (fromStart && at == from));
      if (!inside) continue;
      CallEvent(clip.events[e], clip);
      if (stateSerial_ != serial || !isActiveAndEnabled() || !keep) return;
    }
}

// All conditions must hold, and the exit time is a lower bound counted in plays of the clip, so
// 1.5 means halfway through the second. A transition with neither holds at once.
bool Animator::Holds(const AnimatorStateTransition& t) const {
  if (t.hasExitTime && normalizedTime_ < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Slot* s = FindQuiet(c.parameterHash);
    if (!s) return false;
    const bool isInt = s->type == AnimatorControllerParameterType::Int;
    // Integers are compared as floats, so one comparison serves both number types. Equals is
    // exact, with no tolerance.
    const float number = isInt ? static_cast<float>(s->i) : s->f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = s->b; break;
      case AnimatorConditionMode::IfNot: ok = !s->b; break;
      case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Reads the transition before entering, since entering may change the states.
void Animator::Take(const AnimatorStateTransition& t) {
  int destination = -1;
  const auto& all = states();
  for (std::size_t i = 0; i < all.size() && destination < 0; ++i)
    if (all[i].nameHash == t.destinationHash) destination = static_cast<int>(i);
  // Returns before any trigger is lowered, so a transition to an unknown state doesn't use them
  // up.
  if (destination < 0) return;
  for (const AnimatorCondition& c : t.conditions)
    for (Slot& s : slots_)
      if (s.hash == c.parameterHash && s.type == AnimatorControllerParameterType::Trigger) s.b = false;
  EnterState(destination);
}

// Transitions from any state come before those of the current state, and within a list the first
// that holds wins. At most one is taken per call, and the method returns right after Take because
// the lists it was walking may have changed.
bool Animator::TryTransitions() {
  const RuntimeAnimatorController* c = controller_.Get();
  const AnimatorController* d = c ? c->definition() : nullptr;
  const auto& any = d ? d->anyStateTransitions() : kNoTransitions;
  for (const AnimatorStateTransition& t : any) {
    // Without this test, a transition from any state whose condition stays true would restart its
    // own target on every evaluation.
    if (!t.canTransitionToSelf && t.destinationHash == currentStateHash()) continue;
    if (Holds(t)) {
      Take(t);
      return true;
    }
  }
  const auto& all = states();
  if (current_ < 0 || static_cast<std::size_t>(current_) >= all.size()) return false;
  for (const AnimatorStateTransition& t : all[static_cast<std::size_t>(current_)].transitions)
    if (Holds(t)) {
      Take(t);
      return true;
    }
  return false;
}

void Animator::Pose(const AnimationClip& clip) {
  Transform* root = transform();
  if (!root) return;
  // Paths are looked up once per clip and the results kept, so a bone added to the hierarchy later
  // is picked up when another clip has been bound in between.
  if (boundClip_.Get() != &clip) {
    boundClip_ = const_cast<AnimationClip*>(&clip);
    bindings_.resize(clip.bones.size());
    for (std::size_t i = 0; i < clip.bones.size(); ++i)
      bindings_[i] = clip.bones[i].path.empty() ? root : root->Find(clip.bones[i].path);
  }
  // normalizedTime_ counts whole plays, so 2.25 on a 2 s clip is 4.5 s, which ClipTime wraps to
  // 0.5 for a loop or holds at 2 otherwise.
  const float time = clip.length > kMinLength ? clip.ClipTime(normalizedTime_ * clip.length) : 0.f;
  // Also limited by the bindings, since the clip may have gained curves after they were made.
  for (std::size_t i = 0; i < clip.bones.size() && i < bindings_.size(); ++i) {
    Transform* bone = bindings_[i].Get();
    // A bone torn out of the hierarchy is no longer animated.
    if (bone && (bone == root || bone->IsChildOf(root))) clip.SampleBone(clip.bones[i], *bone, time);
  }
}

// One step in a fixed order: enter a state if there is none, advance time, fire events, try
// transitions, pose, then call the behaviours.
void Animator::Evaluate(float deltaTime) {
  const auto& all = states();
  if (all.empty()) return;
  if (current_ < 0 || static_cast<std::size_t>(current_) >= all.size()) {
    const RuntimeAnimatorController* c = controller_.Get();
    const AnimatorController* d = c ? c->definition() : nullptr;
    // A controller names its default state, while the animator's own list starts at index 0.
    EnterState(d ? d->defaultStateIndex() : 0);
    // Entering runs callbacks, which may disable the animator or leave it without a state.
    if (current_ < 0 || !isActiveAndEnabled()) return;
  }

  const std::uint32_t serial = stateSerial_;
  const AnimationClip* clip = CurrentClip();
  const float length = clip && clip->length > kMinLength ? clip->length : 1.f;
  const float speed = states()[static_cast<std::size_t>(current_)].speed;
  const float from = normalizedTime_;
  const bool fromStart = fresh_;
  // Normalised progress for this frame: 0.02 s at speed 2 on a 0.5 s clip gives 0.08. A state
  // without a usable clip counts as one second long, and a negative frame time counts as zero.
  const float step = std::max(deltaTime, 0.f) * speed / length;
  // A broken speed (not a number, infinite) holds the state where it is.
  normalizedTime_ = std::isfinite(step) ? from + step : from;
  // Cleared before the events fire, because an event that calls Play sets it for the new state and
  // that must last until the next step.
  fresh_ = false;
  if (clip) FireEvents(*clip, from, normalizedTime_, fromStart);
  // An event has changed the state or switched the animator off, so the rest of the step is
  // dropped and a newly entered state starts with the next one.
  if (stateSerial_ != serial || !isActiveAndEnabled()) return;

  TryTransitions();
  if (!isActiveAndEnabled()) return;
  // The clip is asked for again, since a transition may just have changed the state. The new state
  // is therefore posed in the same frame, at its start.
  if (const AnimationClip* posed = CurrentClip()) Pose(*posed);

  // Runs after posing, so a behaviour that moves bones here has the last word over the clip.
  ForEachBehaviour(current_, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
    b.OnStateUpdate(*this, info, 0);
  });
  if (applyRootMotion_)
    ForEachBehaviour(current_, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
      b.OnStateMove(*this, info, 0);
    });
}

}  // namespace Engine
