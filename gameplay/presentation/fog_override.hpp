#pragma once
// A colour scheme's optional override of the scene's global fog.

#include <cstdint>

#include "engine/rendering/render_settings.hpp"

namespace Game::Scripts::Runtime::ColorSchemes {

class FogOverride {
  ENGINE_TYPE(FogOverride)
 public:
  enum class EnableType : std::int32_t { NotOverride = 0, Enable = 1, Disable = 2 };

  // NotOverride (or an unknown type) writes nothing. Otherwise the fog is switched on or off; when
  // on, its colour and mode are written, then the start and end distances
  // (linear) or the density (the exponential modes).
  void Apply() const;

  // When authoring, which fields take effect.
  bool _validEnabled() const { return _overrideType == EnableType::Enable; }
  bool _validDensity() const {
    return _validEnabled() && (_mode == Engine::FogMode::Exponential || _mode == Engine::FogMode::ExponentialSquared);
  }
  bool _validLinear() const { return _validEnabled() && _mode == Engine::FogMode::Linear; }

  // Authored.
  EnableType _overrideType = EnableType::NotOverride;
  Engine::Color _color = Engine::Color::white();
  Engine::FogMode _mode = Engine::FogMode::Linear;
  float _density = 0.01f;
  float _start = 0.f;    // world units
  float _end = 300.f;    // world units
};
ENGINE_ENUM_TYPE(FogOverride::EnableType)

}  // namespace Game::Scripts::Runtime::ColorSchemes
