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
  // The largest scaled step one frame may account for (fixed steps are capped by it).
  static float maximumDeltaTime();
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

  // The frame clock's state and setters, which only the engine's player and
  // its tests use: defined in engine/internal/time_state.hpp.
  struct State;
};

}  // namespace Engine
