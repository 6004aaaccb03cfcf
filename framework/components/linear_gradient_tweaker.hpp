#pragma once
// Lets one user-interface graphic drawn with a linear-gradient material show
// its own gradient settings: the component keeps a private copy of the
// graphic's material and, whenever the graphic asks its material modifiers
// for the material to draw with, writes the chosen properties into that copy.
// Properties not chosen are copied from the material the graphic would
// otherwise draw with.

#include <cstdint>

#include "engine/component.hpp"
#include "engine/rendering/material.hpp"
#include "engine/ui/graphic.hpp"

namespace Tarnwick::UIExtensions::Gradient::Runtime {

// Flags; the values start at 2.
enum class GradientProperties : std::int32_t {
  None = 0,
  TopColor = 2,
  BottomCollor = 4,
  AngleDirection = 8,
  TopOffset = 16,
  BottomOffset = 32,
  Exponent = 64,
  All = -1,
};
ENGINE_ENUM_TYPE(GradientProperties)

constexpr GradientProperties operator|(GradientProperties a, GradientProperties b) {
  return static_cast<GradientProperties>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

class LinearGradientTweaker : public Engine::Component, public Engine::UI::IMaterialModifier {
  ENGINE_OBJECT(LinearGradientTweaker, Engine::Component)
 public:
  LinearGradientTweaker();

  // Shader property ids, looked up when the component is made.
  const int TOP_COLOR_PROPERTY;
  const int BOTTOM_COLOR_PROPERTY;
  const int ANGLE_PROPERTY;
  const int TOP_OFFSET_PROPERTY;
  const int BOTTOM_OFFSET_PROPERTY;
  const int EXPONENT_PROPERTY;

  // Authored.
  Engine::Ref<Engine::UI::Graphic> _graphic;
  GradientProperties _overrideProperties = GradientProperties::All;
  Engine::Color _topColor = Engine::Color::white();
  Engine::Color _bottomColor = Engine::Color::black();
  float _gradientAngle = 90.f;  // degrees, as the gradient shader reads it
  float _exponent = 1.f;
  float _topOffset = 0.f;
  float _bottomOffset = 0.f;

  // Without an override, `baseMaterial` unchanged; else the override,
  // brought up to date from `baseMaterial`.
  Engine::Material* GetModifiedMaterial(Engine::Material* baseMaterial) override;

  // Makes the private copy of the graphic's material (nothing without a
  // graphic) and, unless graphics are being rebuilt at that moment, marks the
  // graphic's material dirty so that it is fetched again. A copy made before
  // is destroyed first.
  void InitializeOverride();
  // Forgets the graphic and its material and destroys the private copy.
  void ClearOverride();
  // Writes the six properties into `overrideMaterial` in the order top
  // colour, bottom colour, angle, top offset, bottom offset, exponent: this
  // component's value when its flag is chosen, else the value of
  // `originalMaterial`.
  void UpdateOverride(const Engine::Material* originalMaterial, Engine::Material* overrideMaterial) const;

  Engine::UI::Graphic* overrideGraphic() const { return _overrideGraphic.Get(); }
  Engine::Material* targetOriginalMaterial() const { return _targetOriginalMaterial.Get(); }
  Engine::Material* overrideMaterial() const { return _overrideMaterial.Get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  bool Overrides(GradientProperties flag) const {
    return (static_cast<std::int32_t>(_overrideProperties) & static_cast<std::int32_t>(flag)) ==
           static_cast<std::int32_t>(flag);
  }

  Engine::Ref<Engine::UI::Graphic> _overrideGraphic;
  Engine::Ref<Engine::Material> _targetOriginalMaterial;
  Engine::Ref<Engine::Material> _overrideMaterial;
};

}  // namespace Tarnwick::UIExtensions::Gradient::Runtime
