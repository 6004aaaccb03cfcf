#pragma once
// A sprite: a rectangle of a texture with a pivot, drawn by images and 2D
// sprite renderers.

#include "engine/math_types.hpp"
#include "engine/rendering/texture.hpp"

namespace Engine {

class Sprite final : public Asset {
  ENGINE_OBJECT(Sprite, Asset)
 public:
  Sprite() = default;

  // A new sprite owned by the world. `rect` is in the texture's pixels and
  // may lie partly or wholly outside it; `pivot` is relative to the rect
  // ((0, 0) its bottom-left corner, (1, 1) its top-right corner).
  static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot);

  Texture2D* texture() const { return texture_.Get(); }
  Rect rect() const { return rect_; }
  // In pixels from the rect's bottom-left corner.
  Vector2 pivot() const { return Vector2(rect_.width, rect_.height) * normalizedPivot_; }

 private:
  friend struct SpriteFields;
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 normalizedPivot_{0.5f, 0.5f};
};

}  // namespace Engine
