#pragma once
// The root of a user interface: where its rectangles live (over the screen,
// or placed in the 3D world) and which camera draws it.

#include <cstdint>

#include "engine/camera.hpp"
#include "engine/component.hpp"

namespace Engine::UI {

enum class RenderMode : std::int32_t {
  ScreenSpaceOverlay = 0,  // fills the screen, drawn over everything
  ScreenSpaceCamera = 1,   // fills the screen, drawn by worldCamera
  WorldSpace = 2,          // a rectangle in the world, sized by its RectTransform
};
ENGINE_ENUM_TYPE(RenderMode)

class Canvas final : public Component {
  ENGINE_OBJECT(Canvas, Component)
 public:
  Canvas() = default;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;  // higher draws above
  // A nested canvas with this set sorts by its own order and layer instead
  // of its parent's.
  bool overrideSorting = false;
  int sortingLayerID = 0;
  // Canvas units per screen pixel divide by this (a CanvasScaler sets it).
  float scaleFactor = 1.f;
  // ScreenSpaceCamera: how far in front of worldCamera the canvas plane lies.
  float planeDistance = 100.f;

  // No enabled canvas above it.
  bool isRootCanvas() const;
  // The nearest enabled canvas on this object or above.
  static Canvas* Of(const SceneObject* object);
};

// Lets pointer rays hit the graphics of the canvas on its object.
class GraphicRaycaster final : public Component {
  ENGINE_OBJECT(GraphicRaycaster, Component)
 public:
  GraphicRaycaster() = default;
};

}  // namespace Engine::UI
