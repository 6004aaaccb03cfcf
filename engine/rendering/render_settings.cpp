/*
 * Registers the fog types by name and holds the single fog state behind the static accessors. A
 * static reset puts that state back to the defaults of a fresh FogSettings.
 */
#include "engine/rendering/render_settings.hpp"

#include "engine/player.hpp"

namespace Engine {

ENGINE_REGISTER_ENUM(FogMode, "Engine.FogMode", "Engine", {"Linear", 1}, {"Exponential", 2},
                     {"ExponentialSquared", 3})
ENGINE_REGISTER(FogSettings, "Engine.FogSettings", "Engine",
                .Field("fog", &FogSettings::fog)
                .Field("fogColor", &FogSettings::fogColor)
                .Field("fogMode", &FogSettings::fogMode)
                .Field("fogDensity", &FogSettings::fogDensity)
                .Field("fogStartDistance", &FogSettings::fogStartDistance)
                .Field("fogEndDistance", &FogSettings::fogEndDistance))
ENGINE_REGISTER(RenderSettingsAsset, "Engine.RenderSettingsAsset", "Engine", .Field("fog", &RenderSettingsAsset::fog))

FogSettings& RenderSettings::S() {
  // Built on the first call, so it does not depend on the initialisation order of other statics.
  static FogSettings settings;
  return settings;
}

ENGINE_STATIC_RESET([] { RenderSettings::SetFogSettings(FogSettings{}); })

}  // namespace Engine
