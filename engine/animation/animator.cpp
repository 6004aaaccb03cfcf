#include "engine/animation/animator.hpp"

#include <array>

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Engine {

ENGINE_REGISTER(StateMachineBehaviour, "Engine.StateMachineBehaviour", "Engine")
ENGINE_REGISTER_ENUM(AnimatorControllerParameterType, "Engine.AnimatorControllerParameterType", "Engine",
                     {"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9})
ENGINE_REGISTER(AnimatorControllerParameter, "Engine.AnimatorControllerParameter", "Engine",
                .Field("name", &AnimatorControllerParameter::name)
                .Field("type", &AnimatorControllerParameter::type)
                .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
                .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
                .Field("defaultBool", &AnimatorControllerParameter::defaultBool))
ENGINE_REGISTER(AnimatorState, "Engine.AnimatorState", "Engine",
                .Field("name", &AnimatorState::name)
                .Field("behaviours", &AnimatorState::behaviours))
ENGINE_REGISTER(Animator, "Engine.Animator", "Engine",
                .Property<std::vector<AnimatorControllerParameter>>(
                    "parameters", [](const Animator& a) { return a.parameters(); },
                    [](Animator& a, std::vector<AnimatorControllerParameter> p) { a.SetParameters(std::move(p)); })
                .Property<std::vector<AnimatorState>>(
                    "states", [](const Animator& a) { return a.states(); },
                    [](Animator& a, std::vector<AnimatorState> s) { a.SetStates(std::move(s)); })
                .Property<bool>(
                    "applyRootMotion", [](const Animator& a) { return a.applyRootMotion(); },
                    [](Animator& a, bool v) { a.SetApplyRootMotion(v); }))

namespace {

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

bool KindMatches(AnimatorControllerParameterType have, AnimatorControllerParameterType want) {
  if (have == want) return true;
  // Triggers are flags underneath: the flag calls read and write them too.
  return want == AnimatorControllerParameterType::Bool && have == AnimatorControllerParameterType::Trigger;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : name) c = kCrcTable[(c ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (c >> 8);
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

const Animator::Slot* Animator::Find(int id, AnimatorControllerParameterType type, const char* action) const {
  for (const Slot& s : slots_) {
    if (s.hash != id) continue;
    if (KindMatches(s.type, type)) return &s;
    Debug::LogWarning(fmt::format("Animator.{0}: the parameter with hash {1} is a {2}, not a {3}.", action, id,
                                  KindName(s.type), KindName(type)),
                      this);
    return nullptr;
  }
  Debug::LogWarning(fmt::format("Animator.{0}: there is no parameter with hash {1}.", action, id), this);
  return nullptr;
}

Animator::Slot* Animator::Find(int id, AnimatorControllerParameterType type, const char* action) {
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

void Animator::ResetSlots() {
  slots_.clear();
  slots_.reserve(parameters_.size());
  for (const auto& p : parameters_)
    slots_.push_back(Slot{StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

void Animator::SetParameters(std::vector<AnimatorControllerParameter> parameters) {
  parameters_ = std::move(parameters);
  ResetSlots();
}

void Animator::AddParameter(std::string name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = std::move(name);
  p.type = type;
  parameters_.push_back(p);
  slots_.push_back(Slot{StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

void Animator::WakeBehaviours() {
  if (!awoken()) return;
  for (std::size_t s = 0; s < states_.size(); ++s)
    for (std::size_t b = 0; b < states_[s].behaviours.size(); ++b) {
      StateMachineBehaviour* behaviour = states_[s].behaviours[b].get();
      if (!behaviour || behaviour->awoken_) continue;
      behaviour->awoken_ = true;
      behaviour->Awake();
    }
}

void Animator::SetStates(std::vector<AnimatorState> states) {
  states_ = std::move(states);
  current_ = -1;
  WakeBehaviours();
}

void Animator::AddState(AnimatorState state) {
  states_.push_back(std::move(state));
  WakeBehaviours();
}

void Animator::Awake() { WakeBehaviours(); }

// By index, so that a behaviour that changes the state list cannot leave the
// walk on a dead element.
template <typename F>
void Animator::ForEachBehaviour(int stateIndex, F call) {
  const auto index = static_cast<std::size_t>(stateIndex);
  if (stateIndex < 0 || index >= states_.size()) return;
  const AnimatorStateInfo info{StringToHash(states_[index].name)};
  for (std::size_t b = 0; index < states_.size() && b < states_[index].behaviours.size(); ++b) {
    std::shared_ptr<StateMachineBehaviour> behaviour = states_[index].behaviours[b];
    if (behaviour) call(*behaviour, info);
  }
}

void Animator::Play(std::string_view stateName) { Play(StringToHash(stateName)); }

void Animator::Play(int stateNameHash) {
  int next = -1;
  for (std::size_t i = 0; i < states_.size() && next < 0; ++i)
    if (StringToHash(states_[i].name) == stateNameHash) next = static_cast<int>(i);
  if (next < 0) {
    Debug::LogWarning(fmt::format("Animator.Play: there is no state with hash {0}.", stateNameHash), this);
    return;
  }
  ForEachBehaviour(current_, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
    b.OnStateExit(*this, info, 0);
  });
  current_ = next;
  ForEachBehaviour(next, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
    b.OnStateEnter(*this, info, 0);
  });
}

int Animator::currentStateHash() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states_.size()) return 0;
  return StringToHash(states_[static_cast<std::size_t>(current_)].name);
}

void Animator::Update() {
  ForEachBehaviour(current_, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
    b.OnStateUpdate(*this, info, 0);
  });
  if (applyRootMotion_)
    ForEachBehaviour(current_, [this](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
      b.OnStateMove(*this, info, 0);
    });
}

}  // namespace Engine
