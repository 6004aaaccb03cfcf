#pragma once
// The rectangle of a user-interface object. Our Transform is final, so the
// rectangle is a component of its own next to the object's Transform; the
// layout reads it from there.
//
// Anchors are fractions of the parent's rectangle ((0, 0) its bottom-left,
// (1, 1) its top-right corner); sizeDelta is the size beyond the anchors'
// span and anchoredPosition the pivot's offset from the anchors' reference
// point, both in the canvas's units (pixels on a screen canvas).

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Engine::UI {

class RectTransform final : public Component {
  ENGINE_OBJECT(RectTransform, Component)
 public:
  RectTransform() = default;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};  // fraction of its own rectangle
  Vector2 sizeDelta{100.f, 100.f};
  Vector2 anchoredPosition{0.f, 0.f};

  // The rectangle in its own space, the pivot at the origin. The root of a
  // screen canvas covers the screen (in pixels over the canvas's scale factor); a rectangle with no rectangle above it
  // spans sizeDelta alone.
  Rect rect() const;
  // The RectTransform of the parent object, if any.
  RectTransform* parentRect() const;

  // Where the pivot lies on the screen, in pixels from the bottom-left
  // corner, from the anchors and positions up to the canvas (the transforms'
  // rotation and scale are ignored). Setting it moves anchoredPosition; the
  // root of a screen canvas stays where the screen is.
  Vector2 position() const;
  void SetPosition(const Vector2& pixels);

  // How often its layout was marked for rebuild (LayoutRebuilder); nothing
  // is laid out headless, so tests read this.
  int layoutRebuildMarks() const { return layoutRebuildMarks_; }

 private:
  friend class LayoutRebuilder;
  // Screen pixels per canvas unit.
  float PixelsPerUnit() const;
  int layoutRebuildMarks_ = 0;
};

}  // namespace Engine::UI
