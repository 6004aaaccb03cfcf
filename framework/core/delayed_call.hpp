#pragma once
// The waits of CoroutineExt on a persistent host of their own ("delayed_calls",
// created on first use), for callers without a component or whose component
// may go away. Its waits survive scene loads.

#include "framework/core/coroutine_ext.hpp"

namespace Tarnwick::Common::Runtime {

class DelayedCall {
 public:
  // The host component; no behaviour of its own.
  class Engine final : public ::Engine::Component {
    ENGINE_OBJECT(Engine, ::Engine::Component)
  };

  using Callback = Core::Runtime::CoroutineExt::Callback;

  static ::Engine::RoutineHandle WaitForFrame(Callback callback);
  static ::Engine::RoutineHandle WaitForFrames(int frames, Callback callback);
  static ::Engine::RoutineHandle WaitEndOfFrame(Callback callback);
  static ::Engine::RoutineHandle WaitForSeconds(float seconds, Callback callback);
  static ::Engine::RoutineHandle WaitForSecondsRealtime(float seconds, Callback callback);
  static ::Engine::RoutineHandle WaitUntil(std::function<bool()> condition, Callback callback);
  static void StopOnVirtualEngine(::Engine::RoutineHandle routine);

  static Engine& engine();
};

}  // namespace Tarnwick::Common::Runtime
