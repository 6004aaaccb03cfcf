#pragma once
// One-line waits on a host component: the callback runs later on the main
// thread, and the wait ends (without calling back) when the host's object is
// deactivated or destroyed, or when it is stopped.

#include <functional>
#include <optional>

#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace Tarnwick::Core::Runtime {

// A wait instruction for CustomInstruction; none means one frame.
using WaitInstruction = std::function<Engine::Routine()>;

class CoroutineExt {
 public:
  using Callback = std::function<void()>;

  // Yields the instruction once (none: one frame), then calls back.
  static Engine::RoutineHandle CustomInstruction(Engine::Component& host, Callback callback,
                                                 WaitInstruction instruction = nullptr);
  static Engine::RoutineHandle WaitForFrame(Engine::Component& host, Callback callback);
  // After exactly `frames` frames; at once, before returning, for 0 or fewer.
  static Engine::RoutineHandle WaitForFrames(Engine::Component& host, int frames, Callback callback);
  static Engine::RoutineHandle WaitEndOfFrame(Engine::Component& host, Callback callback);
  static Engine::RoutineHandle WaitForSeconds(Engine::Component& host, float seconds, Callback callback);
  static Engine::RoutineHandle WaitForSecondsRealtime(Engine::Component& host, float seconds, Callback callback);
  static Engine::RoutineHandle WaitUntil(Engine::Component& host, std::function<bool()> condition, Callback callback);
  // Stops the routine when the handle is set, and clears the caller's handle.
  static void StopCoroutine(Engine::Component& host, Engine::RoutineHandle& routine);
};

}  // namespace Tarnwick::Core::Runtime
