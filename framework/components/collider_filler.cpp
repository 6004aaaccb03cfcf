/*
 * Registers the component, its three authored fields and its draw-type enum with the engine, and
 * holds no behaviour.
 */
#include "framework/components/collider_filler.hpp"

namespace Tarnwick::Components::Runtime {

// The numbers repeat the enum's values in the header, so both must change together.
ENGINE_REGISTER_ENUM(ColliderFiller::DrawType, "Tarnwick.Components.Runtime.ColliderFiller+DrawType",
                     "Tarnwick.Components.Runtime", {"DontDraw", 0}, {"Always", 1}, {"OnlyWhenSelected", 2})
ENGINE_REGISTER(ColliderFiller, "Tarnwick.Components.Runtime.ColliderFiller", "Tarnwick.Components.Runtime",
                .Field("colliders", &ColliderFiller::colliders)
                .Field("color", &ColliderFiller::color)
                .Field("drawType", &ColliderFiller::drawType))

}  // namespace Tarnwick::Components::Runtime
