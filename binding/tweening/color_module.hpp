#pragma once
// Fades a colour or an alpha: of a canvas group, a UI graphic, a material, a
// renderer's own material instance, or a named colour property written
// through a renderer's property block. Optionally along a gradient.

#include <cstdint>
#include <memory>
#include <string>

#include "binding/tweening/color_aggregator.hpp"
#include "binding/tweening/tween_module.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/material_property_block.hpp"
#include "engine/rendering/renderer.hpp"
#include "engine/type_builder.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/graphic.hpp"

namespace Tarnwick::Tweening::Runtime {

class ColorModule final : public TweenModule<ColorModule> {
  ENGINE_TYPE(ColorModule)
 public:
  enum class TargetType : std::int32_t {
    CanvasGroup = 0,    // the group's alpha
    Graphic = 1,        // the graphic's colour
    Material = 2,       // the main colour of a given material
    Renderer = 3,       // the main colour of the renderer's own material instance
    PropertyBlock = 4,  // a named colour through the renderer's property block
  };

  static constexpr const char* COLOR_PROP = "_Color";

  // `gradient` may be none; with one, the module follows it.
  static ColorModule* Get(const Engine::Color& color, const Engine::Gradient* gradient, TargetType targetType,
                          bool modifyOnlyAlpha, Engine::UI::CanvasGroup* canvasGroupTarget,
                          Engine::UI::Graphic* graphicTarget, Engine::Material* materialTarget,
                          Engine::Renderer* rendererTarget, std::int32_t materialIndex, std::string propertyPath);
  static ColorModule* Get(Engine::UI::CanvasGroup* target, float alpha);
  static ColorModule* Get(Engine::UI::Graphic* target, const ColorAggregator& color, bool modifyOnlyAlpha = false);
  static ColorModule* Get(Engine::Material* target, const ColorAggregator& color, bool modifyOnlyAlpha = false);
  static ColorModule* Get(Engine::Renderer* target, const ColorAggregator& color, bool modifyOnlyAlpha = false);
  static ColorModule* Get(Engine::Renderer* target, const ColorAggregator& color, std::string colorProprtyPath,
                          std::int32_t materialIndex = 0, bool modifyOnlyAlpha = false);
  // Keeps a literal path from picking the bool overload above.
  static ColorModule* Get(Engine::Renderer* target, const ColorAggregator& color, const char* colorProprtyPath,
                          std::int32_t materialIndex = 0, bool modifyOnlyAlpha = false) {
    return Get(target, color, std::string(colorProprtyPath), materialIndex, modifyOnlyAlpha);
  }

  bool RelativeValues() const override { return false; }
  using TweenModule<ColorModule>::Activate;
  void Activate() override;
  void OnUpdate(float tweenProgress) override;
  void CopyValuesTo(ColorModule& to) const override;
  // Back to the pool; the module's property block, if any, is emptied.
  void Dispose() override;

  // Display conditions of the bound fields.
  bool color_validator() const { return !_useGradient && !_overrideColor; }
  bool gradient_validator() const { return _useGradient && !_overrideColor; }
  bool color_override_validator() const { return _overrideColor && !_useGradient; }
  bool gradient_override_validator() const { return _overrideColor && _useGradient; }
  bool canvas_group_validator() const { return _targetType == TargetType::CanvasGroup; }
  bool graphic_validator() const { return _targetType == TargetType::Graphic; }
  bool material_validator() const { return _targetType == TargetType::Material; }
  bool renderer_validator() const {
    return _targetType == TargetType::Renderer || _targetType == TargetType::PropertyBlock;
  }
  bool material_index_validator() const { return _targetType == TargetType::PropertyBlock; }
  bool property_block_validator() const { return _targetType == TargetType::PropertyBlock; }

  TargetType targetType() const { return _targetType; }
  bool modifyOnlyAlpha() const { return _modifyOnlyAlpha; }
  bool useGradient() const { return _useGradient; }
  const Engine::Color& color() const { return _color; }
  std::int32_t materialIndex() const { return _materialIndex; }
  const std::string& colorPropertyPath() const { return _colorPropertyPath; }
  const Engine::Color& from() const { return _from; }
  const Engine::Color& to() const { return _to; }

 private:
  Engine::Color ColorAt(float t) const;

  TargetType _targetType = TargetType::CanvasGroup;
  bool _modifyOnlyAlpha = false;
  Engine::Ref<Engine::Material> _materialTarget;
  bool _useGradient = false;
  bool _overrideColor = false;
  Engine::Color _color = Engine::Color::white();
  Engine::Gradient _gradient;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroupTarget;
  Engine::Ref<Engine::UI::Graphic> _graphicTarget;
  Engine::Ref<Engine::Renderer> _rendererTarget;
  std::int32_t _materialIndex = 0;
  std::string _colorPropertyPath = COLOR_PROP;
  Engine::Color _colorOverride = Engine::Color::white();
  Engine::Gradient _gradientOverride;
  Engine::Color _from;
  Engine::Color _to;
  // Made on first need and kept with the pooled module.
  std::shared_ptr<Engine::MaterialPropertyBlock> _materialPropertyBlock;
  std::int32_t _colorPorpertyId = 0;  // the written property, found on activation
};
ENGINE_ENUM_TYPE(ColorModule::TargetType)

}  // namespace Tarnwick::Tweening::Runtime
