/*
 * Gathers the frame clock's times, step settings and counters in one struct; Current() hands it
 * out by reference, so its holder can write the fields in place.
 */
#pragma once
// The frame clock's state, which only the engine's player advances.

#include <cstdint>

#include "engine/time.hpp"

namespace Engine {

struct Time::State {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  // 0.02 makes 50 fixed steps per second of fixed time.
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtime = 0.0;
  double fixedAccumulator = 0.0;
  std::uint64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  float timeScale = 1.f;
  bool inFixedStep = false;

  static State& Current();
  static void Reset();
  static void SetFixedDeltaTime(float seconds);
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace Engine
