#include "framework/core/delayed_call.hpp"

#include "engine/player.hpp"

namespace Tarnwick::Common::Runtime {

ENGINE_REGISTER(DelayedCall::Engine, "Tarnwick.Common.Runtime.DelayedCall+Engine", "Tarnwick.Common.Runtime")

namespace {
::Engine::Ref<DelayedCall::Engine> g_engine;
}

DelayedCall::Engine& DelayedCall::engine() {
  if (!g_engine) {
    ::Engine::SceneObject* host = ::Engine::SceneObject::Create("delayed_calls");
    ::Engine::DontDestroyOnLoad(host);
    g_engine = host->AddComponent<Engine>();
  }
  return *g_engine;
}

using Core::Runtime::CoroutineExt;

::Engine::RoutineHandle DelayedCall::WaitForFrame(Callback callback) {
  return CoroutineExt::WaitForFrame(engine(), std::move(callback));
}
::Engine::RoutineHandle DelayedCall::WaitForFrames(int frames, Callback callback) {
  return CoroutineExt::WaitForFrames(engine(), frames, std::move(callback));
}
::Engine::RoutineHandle DelayedCall::WaitEndOfFrame(Callback callback) {
  return CoroutineExt::WaitEndOfFrame(engine(), std::move(callback));
}
::Engine::RoutineHandle DelayedCall::WaitForSeconds(float seconds, Callback callback) {
  return CoroutineExt::WaitForSeconds(engine(), seconds, std::move(callback));
}
::Engine::RoutineHandle DelayedCall::WaitForSecondsRealtime(float seconds, Callback callback) {
  return CoroutineExt::WaitForSecondsRealtime(engine(), seconds, std::move(callback));
}
::Engine::RoutineHandle DelayedCall::WaitUntil(std::function<bool()> condition, Callback callback) {
  return CoroutineExt::WaitUntil(engine(), std::move(condition), std::move(callback));
}
void DelayedCall::StopOnVirtualEngine(::Engine::RoutineHandle routine) {
  if (g_engine) g_engine->StopCoroutine(routine);
}

ENGINE_STATIC_RESET([] { g_engine.Reset(); })

}  // namespace Tarnwick::Common::Runtime
