/*
 * Copies the registered _isEnable field into the engine's multi-touch setting in Awake; this class
 * passes on no later change of the field.
 */
#include "framework/components/multi_touch_adjuster.hpp"

#include "engine/settings.hpp"

namespace Tarnwick::Components::Runtime {

ENGINE_REGISTER(MultiTouchAdjuster, "Tarnwick.Components.Runtime.MultiTouchAdjuster", "Tarnwick.Components.Runtime",
                .Field("_isEnable", &MultiTouchAdjuster::_isEnable))

void MultiTouchAdjuster::Awake() { Engine::Settings::SetMultiTouchEnabled(_isEnable); }

}  // namespace Tarnwick::Components::Runtime
