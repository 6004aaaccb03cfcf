/*
 * Registers the texture types, with width and height as properties declared on Texture alone, and
 * creates 2D textures from a size.
 */
#include "engine/rendering/texture.hpp"

#include "engine/errors.hpp"

namespace Engine {

struct TextureFields {
  static int Width(const Texture& t) { return t.width_; }
  static int Height(const Texture& t) { return t.height_; }
  static void SetWidth(Texture& t, int v) { t.width_ = v; }
  static void SetHeight(Texture& t, int v) { t.height_ = v; }
};

ENGINE_REGISTER(Texture, "Engine.Texture", "Engine",
                .Property<int>("width", &TextureFields::Width, &TextureFields::SetWidth)
                .Property<int>("height", &TextureFields::Height, &TextureFields::SetHeight))
ENGINE_REGISTER(Texture2D, "Engine.Texture2D", "Engine")

Texture2D* Texture2D::Create(int width, int height) {
  // Checked before the instance is made, so a refused size leaves no asset behind. Zero is
  // accepted: 0 by 16 passes, -1 by 16 throws.
  if (width < 0 || height < 0) throw ArgumentError("A texture cannot have a negative size.");
  Texture2D* texture = Asset::CreateInstance<Texture2D>();
  texture->width_ = width;
  texture->height_ = height;
  return texture;
}

}  // namespace Engine
