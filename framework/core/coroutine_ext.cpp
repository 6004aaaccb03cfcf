#include "framework/core/coroutine_ext.hpp"

namespace Tarnwick::Core::Runtime {

namespace {

Engine::Routine Custom(CoroutineExt::Callback callback, WaitInstruction instruction) {
  if (instruction) co_await instruction();
  else co_await Engine::NextFrame{};
  callback();
}

Engine::Routine Frames(int frames, CoroutineExt::Callback callback) {
  for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
  callback();
}

Engine::Routine EndOfFrameThen(CoroutineExt::Callback callback) {
  co_await Engine::EndOfFrame{};
  callback();
}

Engine::Routine SecondsThen(float seconds, CoroutineExt::Callback callback) {
  co_await Engine::Seconds(seconds);
  callback();
}

Engine::Routine RealSecondsThen(float seconds, CoroutineExt::Callback callback) {
  co_await Engine::RealSeconds(seconds);
  callback();
}

Engine::Routine UntilThen(std::function<bool()> condition, CoroutineExt::Callback callback) {
  co_await Engine::Until(std::move(condition));
  callback();
}

}  // namespace

Engine::RoutineHandle CoroutineExt::CustomInstruction(Engine::Component& host, Callback callback,
                                                      WaitInstruction instruction) {
  return host.StartCoroutine(Custom(std::move(callback), std::move(instruction)));
}

Engine::RoutineHandle CoroutineExt::WaitForFrame(Engine::Component& host, Callback callback) {
  return CustomInstruction(host, std::move(callback));
}

Engine::RoutineHandle CoroutineExt::WaitForFrames(Engine::Component& host, int frames, Callback callback) {
  return host.StartCoroutine(Frames(frames, std::move(callback)));
}

Engine::RoutineHandle CoroutineExt::WaitEndOfFrame(Engine::Component& host, Callback callback) {
  return host.StartCoroutine(EndOfFrameThen(std::move(callback)));
}

Engine::RoutineHandle CoroutineExt::WaitForSeconds(Engine::Component& host, float seconds, Callback callback) {
  return host.StartCoroutine(SecondsThen(seconds, std::move(callback)));
}

Engine::RoutineHandle CoroutineExt::WaitForSecondsRealtime(Engine::Component& host, float seconds, Callback callback) {
  return host.StartCoroutine(RealSecondsThen(seconds, std::move(callback)));
}

Engine::RoutineHandle CoroutineExt::WaitUntil(Engine::Component& host, std::function<bool()> condition,
                                              Callback callback) {
  return host.StartCoroutine(UntilThen(std::move(condition), std::move(callback)));
}

void CoroutineExt::StopCoroutine(Engine::Component& host, Engine::RoutineHandle& routine) {
  if (!routine) return;
  host.StopCoroutine(routine);
  routine.Reset();
}

}  // namespace Tarnwick::Core::Runtime
