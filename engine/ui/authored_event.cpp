/*
 * Runs an event's authored calls by looking up each method in one process-wide table keyed by type
 * and name. Static initialisers fill the table through RegisterMethod, and Invoke reads it through
 * FindMethod. The lookup climbs the base chain, so a method registered for a base also serves its
 * derived types. Listeners added from code run after the whole authored list.
 */
#include "engine/ui/authored_event.hpp"

#include <map>
#include <utility>

#include "engine/component.hpp"
#include "engine/log.hpp"

namespace Engine::UI {

ENGINE_REGISTER(PersistentCall, "Engine.UI.PersistentCall", "Engine",
                .Field("target", &PersistentCall::target)
                .Field("method", &PersistentCall::method)
                .Field("argument", &PersistentCall::argument))
ENGINE_REGISTER(AuthoredEvent, "Engine.UI.AuthoredEvent", "Engine", .Field("calls", &AuthoredEvent::calls))

namespace {

using Methods = std::map<std::pair<const TypeInfo*, std::string>, AuthoredEvent::Method, std::less<>>;

// Filled by static initialisers of the code that registers methods; the
// table is code, not state, so it outlives test resets.
Methods& Table() {
  // Built on the first call, so static initialisers in other source files can register in whatever
  // order they run.
  static Methods table;
  return table;
}

// Null, a number or a text reads as false, so SetActive without an argument deactivates.
bool BoolArgument(const Value& argument) { return argument.Is<bool>() && argument.As<bool>(); }

[[maybe_unused]] const bool builtins = [] {
  AuthoredEvent::RegisterMethod<SceneObject>("SetActive",
                                             [](SceneObject& o, const Value& a) { o.SetActive(BoolArgument(a)); });
  AuthoredEvent::RegisterMethod<Component>("SetEnabled",
                                           [](Component& c, const Value& a) { c.SetEnabled(BoolArgument(a)); });
  return true;
}();

}  // namespace

bool AuthoredEvent::RegisterMethod(const TypeInfo& type, std::string name, Method method) {
  // Registering the same type and name again replaces the earlier method.
  Table()[{&type, std::move(name)}] = std::move(method);
  return true;
}

const AuthoredEvent::Method* AuthoredEvent::FindMethod(const TypeInfo& type, std::string_view name) {
  const Methods& table = Table();
  // Nearest type first: a derived type's entry hides its base's entry of the same name. Interfaces
  // are not searched.
  for (const TypeInfo* t = &type; t; t = t->base) {
    auto it = table.find(std::make_pair(t, std::string(name)));
    if (it != table.end()) return &it->second;
  }
  return nullptr;
}

void AuthoredEvent::Invoke() const {
  for (const PersistentCall& call : calls) {
    Object* target = call.target.Get();
    if (!target) continue;
    const Method* method = FindMethod(target->GetType(), call.method);
    if (!method) {
      Debug::LogError(fmt::format("AuthoredEvent: {0} has no method \"{1}\"", target->GetType().fullName, call.method),
                      target);
      continue;
    }
    (*method)(*target, call.argument);
  }
  listeners_.Raise();
}

}  // namespace Engine::UI
