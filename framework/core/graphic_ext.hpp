#pragma once
// A shared empty sprite for images and 2D sprite renderers that should show
// nothing.

#include "engine/rendering/sprite.hpp"
#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime {

// Anything that shows a sprite: a user-interface image, a 2D sprite renderer.
template <typename T>
concept SpriteHolder = requires(T& target, Engine::Sprite* sprite) { target.SetSprite(sprite); };

class GraphicExt {
 public:
  GraphicExt() = delete;

  // The one empty sprite, made on first use and again whenever it has been
  // destroyed: a 100 x 100 texture and a sprite whose rect, 100 x 100 with
  // its corner at (-100, -100), lies outside it; pivot at the centre. Main
  // thread only.
  static Engine::Sprite* TransparentTexture();

  template <SpriteHolder T>
  static void SetEmptyTexture(T* target) {
    if (!target) throw NullReferenceError("target");
    target->SetSprite(TransparentTexture());
  }
};

}  // namespace Tarnwick::Core::Runtime
