/*
 * Keeps the frame clock in one process-wide State and answers the static reads of Time from it.
 * The accessors do not advance the clock: they read it, narrow doubles to float where the
 * signature asks for it, and for deltaTime() and time() let inFixedStep choose between the frame's
 * value and the fixed step's.
 */
#include "engine/time.hpp"
#include "engine/internal/time_state.hpp"

#include <algorithm>

namespace Engine {

Time::State& Time::State::Current() {
  static State s;
  return s;
}
void Time::State::Reset() { Current() = State{}; }
// The floor keeps the step above zero: a request for 0 or -1 stores 0.0001.
void Time::State::SetFixedDeltaTime(float seconds) { Current().fixedDeltaTime = std::max(seconds, 0.0001f); }
void Time::State::SetMaximumDeltaTime(float seconds) { Current().maximumDeltaTime = std::max(seconds, 0.0001f); }

namespace {
const Time::State& state() { return Time::State::Current(); }
}  // namespace

float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
double Time::timeAsDouble() { return state().time; }
double Time::realtimeAsDouble() { return state().realtime; }
std::uint64_t Time::frameCount() { return state().frameCount; }
std::uint64_t Time::fixedStepCount() { return state().fixedStepCount; }
float Time::timeScale() { return state().timeScale; }
// A negative scale is stored as 0; 0 itself is accepted.
void Time::SetTimeScale(float scale) { State::Current().timeScale = std::max(scale, 0.f); }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace Engine
