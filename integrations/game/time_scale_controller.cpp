/*
 * Routes time locks to a replaceable controller, falling back to the level run's static one. The
 * choice is made again on each call and lockers are not carried over, so a lock and its release
 * must fall on the same side of a swap.
 */
#include "integrations/game/time_scale_controller.hpp"

#include "engine/player.hpp"
#include "gameplay/presentation/time_scale_controller.hpp"

namespace Game::Scripts::Integrations {

namespace {
class LevelTimeScaleController final : public ITimeScaleController {
 public:
  void AddTimeLocker(const void* locker) override { Runtime::Level::TimeScaleController::AddTimeLocker(locker); }
  void RemoveTimeLocker(const void* locker) override {
    Runtime::Level::TimeScaleController::RemoveTimeLocker(locker);
  }
};

LevelTimeScaleController& Level() {
  static LevelTimeScaleController controller;
  return controller;
}
// Built on first use, so it does not depend on the initialisation order of other statics.
std::shared_ptr<ITimeScaleController>& Override() {
  static std::shared_ptr<ITimeScaleController> controller;
  return controller;
}
}  // namespace

void TimeScaleControllerSlot::SetController(std::shared_ptr<ITimeScaleController> controller) {
  Override() = std::move(controller);
}

ITimeScaleController& TimeScaleControllerSlot::Current() { return Override() ? *Override() : Level(); }

void TimeScaleControllerSlot::Reset() { Override().reset(); }

ENGINE_STATIC_RESET(&TimeScaleControllerSlot::Reset)

}  // namespace Game::Scripts::Integrations
