#pragma once
// Pointer events of the user interface: the primary pointer (the first
// touch, else the mouse's left button) turned into down, move and up events
// on the interface element under it.
//
// Once per frame, before Update, the engine compares the pointer with the
// previous frame:
// - it went down: the topmost element under it takes the press; the first
//   component implementing IPointerDownHandler on that element or above it
//   gets OnPointerDown, and the first IPointerUpHandler there will get the up;
// - it moved while held: the first IPointerMoveHandler on or above the
//   topmost element under it gets OnPointerMove;
// - it came up: the up handler of the press gets OnPointerUp at the last
//   position, wherever the pointer is by then.
// Elements are the Graphics and the pointer handlers on objects with a
// RectTransform under a screen-space canvas (rect_transform_utility.hpp),
// live and not under a CanvasGroup that blocks no rays. Topmost: of the
// highest root canvas sorting order, then last in hierarchy order. A handler's
// throw is logged and ends only that event.
//
// Headless, the pointer is scripted through Engine::Input (PointerInjector
// below presses, drags and releases it as a finger would).

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Engine::UI {

struct PointerEventData {
  Vector2 position{0.f};       // screen pixels, origin at the bottom left
  Vector2 delta{0.f};          // pixels since the previous event of this pointer
  Vector2 pressPosition{0.f};  // where the press began
  int pointerId = 0;           // the finger; -1 for the mouse
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerMoveHandler {
 public:
  virtual ~IPointerMoveHandler() = default;
  virtual void OnPointerMove(const PointerEventData& data) = 0;
};

class PointerEvents {
 public:
  PointerEvents() = delete;
  // The frame's pass (installed before Update; tools may call it themselves).
  static void Process();
  // Whether the primary pointer is held, as the last pass saw it.
  static bool pointerHeld();
  // The topmost element under a screen point; none over no element.
  static Component* ElementAt(const Vector2& screenPoint);
  static void Reset();
};

// Scripts the primary pointer as one finger (finger 0), from the next frame
// on: run a frame after each call for its event to happen.
class PointerInjector {
 public:
  PointerInjector() = delete;
  static void Press(const Vector2& screenPoint);
  // The finger, still down, at a new point.
  static void MoveTo(const Vector2& screenPoint);
  static void Release();
};

}  // namespace Engine::UI
