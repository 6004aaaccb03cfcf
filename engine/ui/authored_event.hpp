#pragma once
// An event whose listeners are partly authored: content lists calls of named
// methods on objects of the same scene ("open this menu", "hide that
// object"), and code adds listeners at run time. Invoke runs the authored
// calls in order, then the code listeners.
//
// Content form: {"calls": [{"target": {"ref": 7}, "method": "SetActive", "argument": false}]}
// A call's method is looked up by name on the target's type and its bases
// among the methods registered with RegisterMethod; "argument" is a plain
// value (null, a boolean, a number or a text) handed to the method.
//
// Copies carry the authored calls only, never the code listeners.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"
#include "engine/type_builder.hpp"
#include "engine/value.hpp"

namespace Engine::UI {

struct PersistentCall {
  ENGINE_TYPE(PersistentCall)
 public:
  Ref<Object> target;
  std::string method;
  Value argument;
};

class AuthoredEvent {
  ENGINE_TYPE(AuthoredEvent)
 public:
  using Method = std::function<void(Object& target, const Value& argument)>;

  AuthoredEvent() = default;
  AuthoredEvent(const AuthoredEvent& other) : calls(other.calls) {}
  AuthoredEvent& operator=(const AuthoredEvent& other) {
    calls = other.calls;
    return *this;
  }

  EventToken AddListener(Event<>::Callback callback) { return listeners_.Add(std::move(callback)); }
  void RemoveListener(EventToken token) { listeners_.Remove(token); }
  int listenerCount() const { return static_cast<int>(listeners_.Count()); }

  // A call whose target is gone is skipped; one naming a method the target
  // lacks is logged and skipped. An error thrown by a method ends the invoke
  // and reaches the caller.
  void Invoke() const;

  // Makes `name` callable on objects of type T and types derived from it.
  template <typename T>
  static bool RegisterMethod(std::string name, std::function<void(T& target, const Value& argument)> method) {
    return RegisterMethod(TypeOf<T>(), std::move(name), [method = std::move(method)](Object& o, const Value& a) {
      method(static_cast<T&>(o), a);
    });
  }
  static bool RegisterMethod(const TypeInfo& type, std::string name, Method method);
  // The method as a call on `type` would find it; none when there is none.
  static const Method* FindMethod(const TypeInfo& type, std::string_view name);

  std::vector<PersistentCall> calls;

 private:
  Event<> listeners_;
};

}  // namespace Engine::UI
