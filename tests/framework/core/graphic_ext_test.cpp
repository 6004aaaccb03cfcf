/*
 * Checks that GraphicExt hands out one cached transparent sprite and puts that same sprite on both
 * a plain struct with a setter and an engine component.
 */
#include "framework/core/graphic_ext.hpp"

#include <gtest/gtest.h>

#include "engine/component.hpp"
#include "engine/player.hpp"
#include "engine/rendering/sprite_renderer.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

// A user-interface image needs only a sprite setter here.
struct Image {
  Engine::Sprite* sprite = nullptr;
  void SetSprite(Engine::Sprite* s) { sprite = s; }
};

TEST(GraphicExt, TransparentTextureIsOneSharedSpriteOutsideItsTexture) {
  Engine::Sprite* sprite = GraphicExt::TransparentTexture();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(GraphicExt::TransparentTexture(), sprite);
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->width(), 100);
  EXPECT_EQ(sprite->texture()->height(), 100);
  // The rect is x, y, width and height, so it covers -100 to 0 on both axes and shares no area
  // with the texture's own 0 to 100.
  EXPECT_EQ(sprite->rect(), (Engine::Rect{-100.f, -100.f, 100.f, 100.f}));
  EXPECT_EQ(sprite->pivot(), Engine::Vector2(50.f, 50.f));

  // The sprite handed out earlier is now destroyed, so the next call must return a live one
  // instead of the stale pointer.
  Engine::DestroyImmediate(sprite);
  Engine::Sprite* again = GraphicExt::TransparentTexture();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->destroyed());
}

TEST(GraphicExt, SetEmptyTextureOnImagesAndSpriteRenderers) {
  Image image;
  GraphicExt::SetEmptyTexture(&image);
  EXPECT_EQ(image.sprite, GraphicExt::TransparentTexture());

  auto* renderer = Engine::SceneObject::Create("r")->AddComponent<Engine::SpriteRenderer>();
  GraphicExt::SetEmptyTexture(renderer);
  EXPECT_EQ(renderer->sprite(), GraphicExt::TransparentTexture());
  // The cast gives the null pointer a type, which the call needs to pick its overload.
  EXPECT_THROW(GraphicExt::SetEmptyTexture(static_cast<Image*>(nullptr)), NullReferenceError);
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
