#pragma once
// A user-interface image that shows a whole texture (a camera's render
// texture, for instance) rather than a sprite.

#include "engine/rendering/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine::UI {

class RawImage final : public Graphic {
  ENGINE_OBJECT(RawImage, Graphic)
 public:
  RawImage() = default;

  Ref<Texture> texture;
};

}  // namespace Engine::UI
