#pragma once
// The renderer of a 2D sprite.

#include "engine/rendering/renderer.hpp"
#include "engine/rendering/sprite.hpp"

namespace Engine {

class SpriteRenderer final : public Renderer {
  ENGINE_OBJECT(SpriteRenderer, Renderer)
 public:
  SpriteRenderer() = default;

  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }

 private:
  Ref<Sprite> sprite_;
};

}  // namespace Engine
