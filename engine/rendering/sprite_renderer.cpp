/*
 * Registers the sprite property, converting between the raw pointer of the accessors and the Ref
 * the property holds.
 */
#include "engine/rendering/sprite_renderer.hpp"

namespace Engine {
ENGINE_REGISTER(SpriteRenderer, "Engine.SpriteRenderer", "Engine",
                .Property<Ref<Sprite>>(
                    "sprite", [](const SpriteRenderer& r) { return Ref<Sprite>(r.sprite()); },
                    [](SpriteRenderer& r, Ref<Sprite> s) { r.SetSprite(s.Get()); }))
}
