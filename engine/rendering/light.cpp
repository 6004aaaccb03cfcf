/*
 * Registers the light's kinds and settings under their authored names.
 */
#include "engine/rendering/light.hpp"

namespace Engine {

// The numbers repeat the enum's values in the header, so both must change together.
ENGINE_REGISTER_ENUM(LightType, "Engine.LightType", "Engine", {"Spot", 0}, {"Directional", 1}, {"Point", 2})
ENGINE_REGISTER(Light, "Engine.Light", "Engine",
                .Field("type", &Light::type)
                .Field("color", &Light::color)
                .Field("intensity", &Light::intensity)
                .Field("range", &Light::range)
                .Field("spotAngle", &Light::spotAngle))

}  // namespace Engine
