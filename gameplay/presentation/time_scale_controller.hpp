#pragma once
// The one owner of the engine's time scale during a level run: slow motion
// (a short tween of the time scale along a curve) and pause (while any
// locker object is held the time scale is 0 and slow motion waits).
//
//   TimeScaleController::Start(0.5f, curve);     // kill slow motion
//   TimeScaleController::AddTimeLocker(this);     // a full-screen ad opens
//   TimeScaleController::RemoveTimeLocker(this);  // ... and closes
//
// State is static and lives for the process (main thread only); a locker
// that is never removed keeps the game paused.

#include <unordered_set>

#include "engine/animation_curve.hpp"
#include "engine/type_builder.hpp"

namespace Game::Scripts::Runtime::Level {

// How one slow motion runs.
struct SlowmoConfig {
  ENGINE_TYPE(SlowmoConfig)
 public:
  float duration = 0.5f;  // seconds of unscaled time
  // Time scale over the slow motion's progress, 0 to 1.
  Engine::AnimationCurve timescaleOverDuration = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);

  // 0.5 s, easing in and out from time scale 0 up to 1.
  static SlowmoConfig Default() { return SlowmoConfig{}; }
};

class TimeScaleController {
 public:
  TimeScaleController() = delete;

  // Replaces a running slow motion with a new one from progress 0; dropped
  // (not deferred) while paused. Ends by setting the time scale to 1.
  static void Start(float duration, const Engine::AnimationCurve& curve);
  // Stops the slow motion without its completion: the time scale keeps its
  // current value.
  static void Stop();

  // Lockers are compared by identity; the same locker counts once.
  static void AddTimeLocker(const void* locker);
  // Releasing the last held locker sets the time scale to 1 and lets the
  // slow motion go on from where it was paused.
  static void RemoveTimeLocker(const void* locker);
  static bool Paused() { return !Lockers().empty(); }

  static void Reset();

 private:
  static std::unordered_set<const void*>& Lockers();
};

}  // namespace Game::Scripts::Runtime::Level
