#pragma once
// Sets the scale factor of the canvas on its object: with a constant pixel
// size, one canvas unit is scaleFactor screen pixels.

#include <cstdint>

#include "engine/component.hpp"

namespace Engine::UI {

class CanvasScaler final : public Component {
  ENGINE_OBJECT(CanvasScaler, Component)
 public:
  enum class ScaleMode : std::int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

  CanvasScaler() = default;
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor() const { return scaleFactor_; }
  // Applied to the canvas at once (constant pixel size only).
  void SetScaleFactor(float factor);
  void OnEnable() override { Apply(); }

 private:
  friend struct CanvasScalerFields;
  void Apply();
  float scaleFactor_ = 1.f;
};
ENGINE_ENUM_TYPE(CanvasScaler::ScaleMode)

}  // namespace Engine::UI
