#include "engine/time.hpp"
#include "engine/internal/time_state.hpp"

#include <algorithm>

namespace Engine {

Time::State& Time::state() {
  static State s;
  return s;
}
void Time::Reset() { state() = State{}; }

float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { state().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { state().maximumDeltaTime = std::max(seconds, 0.0001f); }
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
double Time::timeAsDouble() { return state().time; }
double Time::realtimeAsDouble() { return state().realtime; }
std::uint64_t Time::frameCount() { return state().frameCount; }
std::uint64_t Time::fixedStepCount() { return state().fixedStepCount; }
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) { state().timeScale = std::max(scale, 0.f); }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace Engine
