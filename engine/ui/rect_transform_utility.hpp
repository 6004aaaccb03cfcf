#pragma once
// Where user-interface rectangles are on the screen.
//
// A rectangle under a screen-space canvas is placed by its anchors, pivot,
// sizeDelta and anchoredPosition inside its parent's rectangle, the root
// canvas covering the screen; its Transform position is not read. Canvas
// units are pixels over the root canvas's scaleFactor.

#include "engine/camera.hpp"
#include "engine/math_types.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Engine::UI::RectTransformUtility {

// The rectangle in screen pixels (origin at the bottom left). False, and
// nothing written, for a rectangle under no screen-space canvas.
bool ScreenRect(const RectTransform& rect, Rect& pixels);

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);

// The screen point in the rectangle's own space (origin at its pivot, canvas
// units). Under a screen-space canvas the camera is not needed: the canvas
// covers the screen whichever camera draws it. Under a world-space canvas the
// camera's ray through the point meets the rectangle's plane (its
// transform's x-y plane); false without a camera or when the ray misses.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                        Vector2& localPoint);

}  // namespace Engine::UI::RectTransformUtility
