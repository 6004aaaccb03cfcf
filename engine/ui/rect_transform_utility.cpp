#include "engine/ui/rect_transform_utility.hpp"

#include <cmath>

#include "engine/math.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"

namespace Engine::UI::RectTransformUtility {

namespace {

// The nearest enabled canvas on the object or above it.
const Canvas* NearestCanvas(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->parentObject())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->enabled()) return canvas;
  return nullptr;
}

const Canvas* RootCanvas(const SceneObject* object) {
  const Canvas* root = nullptr;
  for (const SceneObject* o = object; o; o = o->parentObject())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->enabled()) root = canvas;
  return root;
}

bool OnScreenCanvas(const SceneObject* object, float& scale) {
  const Canvas* root = RootCanvas(object);
  if (!root || root->renderMode == RenderMode::WorldSpace) return false;
  scale = root->scaleFactor > 0.f ? root->scaleFactor : 1.f;
  return true;
}

Rect Place(const RectTransform& r, const Rect& parent, float scale) {
  const Vector2 origin(parent.x, parent.y);
  const Vector2 size(parent.width, parent.height);
  const Vector2 aMin = origin + size * r.anchorMin;
  const Vector2 aMax = origin + size * r.anchorMax;
  const Vector2 own = (aMax - aMin) + r.sizeDelta * scale;
  const Vector2 pivot = aMin + (aMax - aMin) * r.pivot + r.anchoredPosition * scale;
  const Vector2 corner = pivot - own * r.pivot;
  return Rect{corner.x, corner.y, own.x, own.y};
}

}  // namespace

bool ScreenRect(const RectTransform& rect, Rect& pixels) {
  float scale = 1.f;
  if (!OnScreenCanvas(rect.gameObject(), scale)) return false;
  const RectTransform* parent = rect.parentRect();
  if (!parent) {
    // The root covers the screen; so does the space of a rectangle hung
    // directly under a canvas object that has no rectangle of its own.
    const Rect screen{0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    pixels = rect.GetComponent<Canvas>() ? screen : Place(rect, screen, scale);
    return true;
  }
  Rect outer;
  if (!ScreenRect(*parent, outer)) return false;
  pixels = Place(rect, outer, scale);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& p) {
  Rect r;
  if (!ScreenRect(rect, r)) return false;
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
  float scale = 1.f;
  if (OnScreenCanvas(rect.gameObject(), scale)) {
    Rect r;
    if (!ScreenRect(rect, r)) return false;
    const Vector2 pivot = Vector2(r.x, r.y) + Vector2(r.width, r.height) * rect.pivot;
    localPoint = (screenPoint - pivot) / scale;
    return true;
  }
  if (!NearestCanvas(rect.gameObject()) || !IsAlive(camera)) return false;
  const Transform* t = rect.transform();
  const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint, 0.f));
  const Vector3 normal = t->forward();
  const float facing = Math::Dot(normal, ray.direction);
  if (std::fabs(facing) < 1e-6f) return false;
  const float distance = Math::Dot(t->position() - ray.origin, normal) / facing;
  if (distance < 0.f) return false;
  const Vector3 local = t->InverseTransformPoint(ray.GetPoint(distance));
  localPoint = Vector2(local.x, local.y);
  return true;
}

}  // namespace Engine::UI::RectTransformUtility
