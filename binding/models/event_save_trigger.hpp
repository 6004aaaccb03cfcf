#pragma once
// A save trigger that follows a data-model event.
//
// Content form, in the save system's "_saveTriggers":
//   {"type": "Tarnwick.MVVM.Runtime.EventSaveTrigger",
//    "fields": {"_event": {"_event": {"model": {"asset": ...}, "member": "<guid>"}}}}

#include "binding/models/member_reference.hpp"
#include "framework/saving/save_trigger.hpp"

namespace Tarnwick::MVVM::Runtime {

class EventSaveTrigger final : public Saving::Runtime::ISaveTrigger {
 public:
  Event<> _event;

  Engine::Event<>* TriggerEvent() override { return _event.HasReference() ? &_event.Invoked() : nullptr; }

  static const Engine::TypeInfo& StaticType();
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Tarnwick::MVVM::Runtime
