#include "engine/ui/rect_transform.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"

namespace Engine::UI {

ENGINE_REGISTER(RectTransform, "Engine.RectTransform", "Engine",
                .Field("anchorMin", &RectTransform::anchorMin)
                .Field("anchorMax", &RectTransform::anchorMax)
                .Field("pivot", &RectTransform::pivot)
                .Field("sizeDelta", &RectTransform::sizeDelta)
                .Field("anchoredPosition", &RectTransform::anchoredPosition))

RectTransform* RectTransform::parentRect() const {
  const SceneObject* object = gameObject();
  const SceneObject* parent = object ? object->parentObject() : nullptr;
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 size = sizeDelta;
  if (const RectTransform* parent = parentRect()) {
    const Rect p = parent->rect();
    size += Vector2(p.width, p.height) * (anchorMax - anchorMin);
  } else if (const Canvas* canvas = GetComponent<Canvas>();
             canvas && canvas->renderMode != RenderMode::WorldSpace) {
    size = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (canvas->scaleFactor > 0.f) size /= canvas->scaleFactor;
  }
  return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace Engine::UI
