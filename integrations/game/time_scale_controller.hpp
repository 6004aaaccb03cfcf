#pragma once
// Locking game time while a full-screen ad shows. The level run's time-scale
// controller (which also pauses its slow-motion tween) takes this place when
// it exists; until then the simple controller below follows the same rules:
// a locker is added only while no locker is held (time scale to 0), and the
// time scale returns to 1 when the held locker is removed.

#include <unordered_set>

namespace Game::Scripts::Runtime {

class ITimeScaleController {
 public:
  virtual ~ITimeScaleController() = default;
  virtual void AddTimeLocker(const void* locker) = 0;
  virtual void RemoveTimeLocker(const void* locker) = 0;
};

class TimeScaleController {
 public:
  static void AddTimeLocker(const void* locker) { Current().AddTimeLocker(locker); }
  static void RemoveTimeLocker(const void* locker) { Current().RemoveTimeLocker(locker); }
  // None puts the simple controller back.
  static void SetController(ITimeScaleController* controller);
  static ITimeScaleController& Current();
  static bool IsPaused();
  static void Reset();
};

}  // namespace Game::Scripts::Runtime
