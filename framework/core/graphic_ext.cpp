#include "framework/core/graphic_ext.hpp"

#include "engine/player.hpp"

namespace Tarnwick::Core::Runtime {

namespace {
Engine::Ref<Engine::Sprite> _emptyTexture;
}  // namespace

ENGINE_STATIC_RESET([] { _emptyTexture.Reset(); })

Engine::Sprite* GraphicExt::TransparentTexture() {
  if (!_emptyTexture) {
    Engine::Texture2D* texture = Engine::Texture2D::Create(100, 100);
    _emptyTexture = Engine::Sprite::Create(texture, Engine::Rect{-100.f, -100.f, 100.f, 100.f},
                                           Engine::Vector2(0.5f, 0.5f));
  }
  return _emptyTexture.Get();
}

}  // namespace Tarnwick::Core::Runtime
