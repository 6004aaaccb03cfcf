/*
 * Passes targetFramerate to the engine-wide setting in Awake alone, so changing the field
 * afterwards does not alter the rate by itself.
 */
#include "framework/components/framerate_adjuster.hpp"

#include "engine/settings.hpp"

namespace Tarnwick::Components::Runtime {

ENGINE_REGISTER(FramerateAdjuster, "Tarnwick.Components.Runtime.FramerateAdjuster", "Tarnwick.Components.Runtime",
                .Field("targetFramerate", &FramerateAdjuster::targetFramerate))

void FramerateAdjuster::Awake() { Engine::Settings::SetTargetFrameRate(targetFramerate); }

}  // namespace Tarnwick::Components::Runtime
