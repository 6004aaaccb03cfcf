#include "integrations/game/time_scale_controller.hpp"

#include <unordered_set>

#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Game::Scripts::Integrations {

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
std::shared_ptr<ITimeScaleController>& Override() {
  static std::shared_ptr<ITimeScaleController> controller;
  return controller;
}
}  // namespace

void TimeScaleControllerSlot::SetController(std::shared_ptr<ITimeScaleController> controller) {
  Override() = std::move(controller);
}

ITimeScaleController& TimeScaleControllerSlot::Current() { return Override() ? *Override() : Simple(); }

void TimeScaleControllerSlot::Reset() {
  Override().reset();
  Simple().lockers.clear();
}

ENGINE_STATIC_RESET(&TimeScaleControllerSlot::Reset)

}  // namespace Game::Scripts::Integrations
