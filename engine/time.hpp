#pragma once
// Frame time. Headless runs advance by a set step per frame, so a run is
// deterministic. Inside FixedUpdate, deltaTime() answers the fixed step.

#include <cstdint>

namespace Engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  // The largest scaled step one frame may account for (fixed steps are capped by it).
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static float time();          // scaled seconds since start
  static float unscaledTime();  // unscaled seconds since start
  static float fixedTime();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static double realtimeAsDouble();
  static std::uint64_t frameCount();
  static std::uint64_t fixedStepCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static bool inFixedTimeStep();

  // Engine internals: State is defined in engine/internal/time_state.hpp,
  // which only the engine includes.
  struct State;
  static State& state();
  static void Reset();
};

}  // namespace Engine
