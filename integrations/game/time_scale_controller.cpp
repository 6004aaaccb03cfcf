#include "integrations/game/time_scale_controller.hpp"

#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Game::Scripts::Runtime {

namespace {
class SimpleTimeScaleController final : public ITimeScaleController {
 public:
  void AddTimeLocker(const void* locker) override {
    if (!lockers.empty()) return;
    lockers.insert(locker);
    Engine::Time::SetTimeScale(0.f);
  }
  void RemoveTimeLocker(const void* locker) override {
    if (lockers.empty()) return;
    if (lockers.erase(locker) && lockers.empty()) Engine::Time::SetTimeScale(1.f);
  }
  std::unordered_set<const void*> lockers;
};

SimpleTimeScaleController& Simple() {
  static SimpleTimeScaleController controller;
  return controller;
}
ITimeScaleController*& Override() {
  static ITimeScaleController* controller = nullptr;
  return controller;
}
}  // namespace

void TimeScaleController::SetController(ITimeScaleController* controller) { Override() = controller; }

ITimeScaleController& TimeScaleController::Current() { return Override() ? *Override() : Simple(); }

bool TimeScaleController::IsPaused() { return !Simple().lockers.empty(); }

void TimeScaleController::Reset() {
  Override() = nullptr;
  Simple().lockers.clear();
}

ENGINE_STATIC_RESET(&TimeScaleController::Reset)

}  // namespace Game::Scripts::Runtime
