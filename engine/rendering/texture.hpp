#pragma once
// Textures: image assets the renderers and materials refer to. The headless
// player keeps only their size; there are no pixels.

#include "engine/asset.hpp"

namespace Engine {

class Texture : public Asset {
  ENGINE_OBJECT(Texture, Asset)
 public:
  Texture() = default;

  // In pixels.
  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  friend struct TextureFields;
  int width_ = 0;
  int height_ = 0;
};

class Texture2D final : public Texture {
  ENGINE_OBJECT(Texture2D, Texture)
 public:
  Texture2D() = default;

  // A new texture owned by the world. Sizes below 0 raise ArgumentError.
  static Texture2D* Create(int width, int height);
};

}  // namespace Engine
