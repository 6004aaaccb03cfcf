/*
 * Copies the scaler's factor onto the canvas beside it, on enable and on each SetScaleFactor.
 */
#include "engine/ui/canvas_scaler.hpp"

#include "engine/ui/canvas.hpp"

namespace Engine::UI {

ENGINE_REGISTER_ENUM(CanvasScaler::ScaleMode, "Engine.UI.CanvasScaler.ScaleMode", "Engine", {"ConstantPixelSize", 0},
                     {"ScaleWithScreenSize", 1}, {"ConstantPhysicalSize", 2})

struct CanvasScalerFields {
  // scaleFactor_ is private; this friend hands its member pointer to the registration.
  static float CanvasScaler::*Factor() { return &CanvasScaler::scaleFactor_; }
};

ENGINE_REGISTER(CanvasScaler, "Engine.UI.CanvasScaler", "Engine",
                .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
                .Field("scaleFactor", CanvasScalerFields::Factor()))

void CanvasScaler::SetScaleFactor(float factor) {
  scaleFactor_ = factor;
  Apply();
}

void CanvasScaler::Apply() {
  // A factor of 0 or less is stored but leaves the canvas at its last scale.
  if (uiScaleMode != ScaleMode::ConstantPixelSize || scaleFactor_ <= 0.f) return;
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->scaleFactor = scaleFactor_;
}

}  // namespace Engine::UI
