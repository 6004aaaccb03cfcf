#pragma once
// User-interface graphics: a colour and a material, and the material
// modifiers that the canvas asks for the material to draw with.
//
// The headless player draws nothing. Rebuild() does what the canvas does
// before drawing a graphic whose material is dirty: it asks the modifiers and
// keeps the result (renderedMaterial()).

#include "engine/component.hpp"
#include "engine/rendering/material.hpp"

namespace Engine::UI {

// A component on a graphic's object that changes the material it draws with.
class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

class Graphic : public Component {
  ENGINE_OBJECT(Graphic, Component)
 public:
  Graphic() = default;

  // The material of graphics that have none of their own; made on first use.
  static Material* defaultGraphicMaterial();

  // The graphic's own material, or the default one.
  Material* material() const;
  // Marks the material dirty.
  void SetMaterial(Material* material);
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // material(), passed through every material modifier on this object in
  // component order, each given the result of the one before.
  Material* materialForRendering() const;

  void SetMaterialDirty();
  bool materialDirty() const { return materialDirty_; }
  // How often SetMaterialDirty ran; for tests.
  int materialDirtyCount() const { return materialDirtyCount_; }

  void Rebuild();
  // What the last Rebuild drew with; none before the first.
  Material* renderedMaterial() const { return renderedMaterial_.Get(); }
  // True while any graphic is being rebuilt.
  static bool IsRebuildingGraphics();

 private:
  friend struct GraphicFields;
  Ref<Material> material_;
  Color color_ = Color::white();
  Ref<Material> renderedMaterial_;
  bool materialDirty_ = true;
  int materialDirtyCount_ = 0;
};

}  // namespace Engine::UI
