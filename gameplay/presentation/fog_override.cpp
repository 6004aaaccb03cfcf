/*
 * Pushes one authored fog setup into the global render settings, either off or on with its
 * details. Each call that takes effect overwrites what is there, and nothing is saved for
 * restoring it.
 */
#include "gameplay/presentation/fog_override.hpp"

namespace Game::Scripts::Runtime::ColorSchemes {

ENGINE_REGISTER_ENUM(FogOverride::EnableType, "Game.Scripts.Runtime.ColorSchemes.FogOverride+EnableType",
                     "Game.Scripts.Runtime", {"NotOverride", 0}, {"Enable", 1}, {"Disable", 2})
ENGINE_REGISTER(FogOverride, "Game.Scripts.Runtime.ColorSchemes.FogOverride", "Game.Scripts.Runtime",
                .Field("_overrideType", &FogOverride::_overrideType)
                .Field("_color", &FogOverride::_color)
                .Field("_mode", &FogOverride::_mode)
                .Field("_density", &FogOverride::_density)
                .Field("_start", &FogOverride::_start)
                .Field("_end", &FogOverride::_end))

void FogOverride::Apply() const {
  // NotOverride, and any value outside the enumeration, leave the fog alone.
  if (_overrideType != EnableType::Enable && _overrideType != EnableType::Disable) return;
  Engine::RenderSettings::SetFog(_overrideType == EnableType::Enable);
  // With Disable the work ends here, so colour, mode and distances keep their earlier values in
  // the render settings.
  if (!Engine::RenderSettings::fog()) return;
  Engine::RenderSettings::SetFogColor(_color);
  Engine::RenderSettings::SetFogMode(_mode);
  // Just the fields the mode uses are written: Linear with 10 and 80 sets the distances and leaves
  // the density as it was.
  if (_mode == Engine::FogMode::Linear) {
    Engine::RenderSettings::SetFogStartDistance(_start);
    Engine::RenderSettings::SetFogEndDistance(_end);
  } else {
    Engine::RenderSettings::SetFogDensity(_density);
  }
}

}  // namespace Game::Scripts::Runtime::ColorSchemes
