#pragma once
// The user-interface effects package: a shine that sweeps across a graphic
// and a text drawn with the particles of the particle system beside it.
// Nothing is drawn headless; the effects keep the state game code sets.

#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Platform::UIEffects {

class ShineEffect final : public Engine::Component {
  ENGINE_OBJECT(ShineEffect, Engine::Component)
 public:
  ShineEffect() = default;
  // Where the shine stands across the graphic: 0 before it, 1 past it.
  float location() const { return location_; }
  void SetLocation(float location) { location_ = location; }

 private:
  float location_ = 0.f;
};

// The options of a particle text; a text set without them takes these.
struct ParticleTextOptions {
  ENGINE_TYPE(ParticleTextOptions)
 public:
  float size = 1.f;
  Engine::Color color = Engine::Color::white();
};

class ParticleTextEffect final : public Engine::Component {
  ENGINE_OBJECT(ParticleTextEffect, Engine::Component)
 public:
  ParticleTextEffect() = default;
  const std::string& text() const { return text_; }
  const ParticleTextOptions& options() const { return options_; }
  // Shows the text (none for an empty one) with the given options.
  void SetText(std::string_view text, const ParticleTextOptions& options = {});

 private:
  std::string text_;
  ParticleTextOptions options_;
};

}  // namespace Platform::UIEffects
