/*
 * Registers the image type and its fields, and keeps the fill amount within 0 to 1.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

// The fillAmount property writes through SetFillAmount, so 1.5 is kept as 1; sprite and type are
// registered as plain fields.
ENGINE_REGISTER_ENUM(Image::Type, "Engine.UI.Image+Type", "Engine", {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2},
                     {"Filled", 3})

ENGINE_REGISTER(Image, "Engine.UI.Image", "Engine",
                .Field("sprite", &Image::sprite)
                .Field("type", &Image::type)
                .Property<float>("fillAmount", [](const Image& i) { return i.fillAmount(); },
                                 [](Image& i, float v) { i.SetFillAmount(v); }))

void Image::SetFillAmount(float amount) {
  // NaN stays out of the drawn state.
  fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

}  // namespace Engine::UI
