#pragma once
// What the hero needs of the path a section transition carries him along:
// the kinds of events placed on the path and the path's view of them. The
// level's transitions (and the finish sequence) build the paths and fire
// their events as the move passes them.

#include <cstdint>

#include "engine/event.hpp"
#include "engine/type_builder.hpp"

namespace Game::Scripts::Runtime::Hero {

enum class TransitionEventType : std::int32_t { Undefined = 0, JumpStarted = 1, JumpEnding = 2, JumpEnded = 3 };
ENGINE_ENUM_TYPE(TransitionEventType)

// An event at a time of the path (0 its start, 1 its end).
struct TimeEventDefinition {
  float TimeAtPath = 0.f;
  TransitionEventType Type = TransitionEventType::Undefined;
};

class ITransitionPath {
 public:
  using EventCallback = Engine::Event<const TimeEventDefinition&>;

  virtual ~ITransitionPath() = default;
  // The first pending event of the type; Undefined is never found.
  virtual bool TryGetEvent(TransitionEventType type, TimeEventDefinition& event) const = 0;
  // Raised for each event the move passes, once.
  virtual EventCallback& EventInvoked() = 0;
};

}  // namespace Game::Scripts::Runtime::Hero
