#pragma once
// Locking game time while a full-screen ad shows, through the time-scale
// controller's AddTimeLocker / RemoveTimeLocker. The level run's controller
// (which also pauses its slow-motion tween) is put in the slot when it
// exists; until then the simple controller here follows the same rules:
// a locker is added only while no locker is held (time scale to 0), and the
// time scale returns to 1 when the held locker is removed.

#include <memory>

namespace Game::Scripts::Integrations {

class ITimeScaleController {
 public:
  virtual ~ITimeScaleController() = default;
  virtual void AddTimeLocker(const void* locker) = 0;
  virtual void RemoveTimeLocker(const void* locker) = 0;
};

class TimeScaleControllerSlot {
 public:
  static void AddTimeLocker(const void* locker) { Current().AddTimeLocker(locker); }
  static void RemoveTimeLocker(const void* locker) { Current().RemoveTimeLocker(locker); }
  // None puts the simple controller back.
  static void SetController(std::shared_ptr<ITimeScaleController> controller);
  static ITimeScaleController& Current();
  static void Reset();
};

}  // namespace Game::Scripts::Integrations
