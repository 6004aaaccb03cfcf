#pragma once
// Locking game time while a full-screen ad shows, through the time-scale
// controller's AddTimeLocker / RemoveTimeLocker. The slot forwards to the
// level run's TimeScaleController (gameplay/presentation), which also holds
// back its slow motion while time is locked; tests may put another
// controller in its place.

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
  // None puts the level run's controller back.
  static void SetController(std::shared_ptr<ITimeScaleController> controller);
  static ITimeScaleController& Current();
  static void Reset();
};

}  // namespace Game::Scripts::Integrations
