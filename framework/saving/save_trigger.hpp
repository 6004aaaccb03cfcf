#pragma once
// An event that, when raised, saves everything. The data-binding layer
// supplies the implementation that follows a data-model event.

#include "engine/event.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Saving::Runtime {

class ISaveTrigger {
 public:
  virtual ~ISaveTrigger() = default;
  // The event to follow; none while the trigger is not bound.
  virtual Engine::Event<>* TriggerEvent() = 0;

  static const Engine::TypeInfo& StaticType();
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }
};

}  // namespace Tarnwick::Saving::Runtime
