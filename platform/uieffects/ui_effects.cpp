/*
 * Registers the effect types with the engine under their names and stores the text and options a
 * particle text is given.
 */
#include "platform/uieffects/ui_effects.hpp"

namespace Platform::UIEffects {

ENGINE_REGISTER(ShineEffect, "Platform.UIEffects.ShineEffect", "Platform", )
ENGINE_REGISTER(ParticleTextOptions, "Platform.UIEffects.ParticleTextOptions", "Platform",
                .Field("size", &ParticleTextOptions::size)
                .Field("color", &ParticleTextOptions::color))
ENGINE_REGISTER(ParticleTextEffect, "Platform.UIEffects.ParticleTextEffect", "Platform", )

void ParticleTextEffect::SetText(std::string_view text, const ParticleTextOptions& options) {
  // Copies the characters by length, so the view needs no terminating zero and may end after the
  // call.
  text_.assign(text.data(), text.size());
  options_ = options;
}

}  // namespace Platform::UIEffects
