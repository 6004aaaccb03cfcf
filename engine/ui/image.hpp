#pragma once
// A user-interface image: a sprite drawn in its rectangle; a filled image
// shows only the fraction fillAmount of it (progress bars, timers).

#include <cstdint>

#include "engine/rendering/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine::UI {

class Image final : public Graphic {
  ENGINE_OBJECT(Image, Graphic)
 public:
  enum class Type : std::int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  Image() = default;

  Ref<Sprite> sprite;
  Type type = Type::Simple;

  // 0 to 1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.f;
};
ENGINE_ENUM_TYPE(Image::Type)

}  // namespace Engine::UI
