/*
 * Builds sprites and exposes their private texture, rect and pivot as properties through a friend
 * struct of plain accessors, so a sprite can be filled by Create or property by property.
 */
#include "engine/rendering/sprite.hpp"

namespace Engine {

struct SpriteFields {
  static Ref<Texture2D> Texture(const Sprite& s) { return s.texture_; }
  static void SetTexture(Sprite& s, Ref<Texture2D> t) { s.texture_ = t; }
  static Rect GetRect(const Sprite& s) { return s.rect_; }
  static void SetRect(Sprite& s, Rect r) { s.rect_ = r; }
  // The normalized value, not what Sprite::pivot() returns: for a 64 by 32 rect, (0.5, 0.5) here
  // is (32, 16) there.
  static Vector2 Pivot(const Sprite& s) { return s.normalizedPivot_; }
  static void SetPivot(Sprite& s, Vector2 p) { s.normalizedPivot_ = p; }
};

ENGINE_REGISTER(Sprite, "Engine.Sprite", "Engine",
                .Property<Ref<Texture2D>>("texture", &SpriteFields::Texture, &SpriteFields::SetTexture)
                .Property<Rect>("rect", &SpriteFields::GetRect, &SpriteFields::SetRect)
                .Property<Vector2>("pivot", &SpriteFields::Pivot, &SpriteFields::SetPivot))

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot) {
  Sprite* sprite = Asset::CreateInstance<Sprite>();
  sprite->texture_ = texture;
  sprite->rect_ = rect;
  sprite->normalizedPivot_ = pivot;
  return sprite;
}

}  // namespace Engine
