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

float RectTransform::PixelsPerUnit() const {
  const Canvas* canvas = Canvas::Of(gameObject());
  return canvas && canvas->scaleFactor > 0.f ? canvas->scaleFactor : 1.f;
}

Vector2 RectTransform::position() const {
  if (const RectTransform* parent = parentRect()) {
    const Rect p = parent->rect();
    const Vector2 size(p.width, p.height);
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    const Vector2 local = Vector2(p.x, p.y) + anchor * size + anchoredPosition;
    return parent->position() + local * PixelsPerUnit();
  }
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->renderMode != RenderMode::WorldSpace)
    return pivot * Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return anchoredPosition * PixelsPerUnit();
}

void RectTransform::SetPosition(const Vector2& pixels) {
  if (!parentRect()) {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->renderMode != RenderMode::WorldSpace) return;
  }
  anchoredPosition += (pixels - position()) / PixelsPerUnit();
}

}  // namespace Engine::UI
