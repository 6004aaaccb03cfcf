#pragma once
// Pointer events of the canvas interface: the handler interfaces, the
// engine's event pass that turns the primary pointer (the first touch, else
// the mouse's left button) into events on the element under it, and
// ExecuteEvents, which delivers one event to an object directly (tests and
// tools).
//
// Once per frame, before Update, the pass compares the pointer with the
// previous frame:
// - it went down: the topmost element under it takes the press; the first
//   component implementing IPointerDownHandler on that element or above it
//   gets OnPointerDown, and the first IPointerUpHandler and IDragHandler
//   there will get the up and the drag;
// - it moved while held: the first IPointerMoveHandler on or above the
//   topmost element under it gets OnPointerMove; once the finger is more than
//   kDragThreshold pixels from where it pressed, the press's drag handler
//   gets OnBeginDrag (when it implements IBeginDragHandler), then OnDrag on
//   this and every later move;
// - it came up: the press's up handler gets OnPointerUp at the last
//   position, wherever the pointer is by then, then the drag handler
//   OnEndDrag (when it implements IEndDragHandler) after a drag; when no
//   drag began and the first IPointerClickHandler on or above the element
//   under the release point is the one the press found, it gets
//   OnPointerClick.
// While held, the pointer is inside the first IPointerEnterHandler on or
// above the element under it: a new one gets OnPointerEnter (after the old
// one's OnPointerExit), and the release leaves it, as a lifted finger does.
// Selection events come only through ExecuteEvents.
// Elements are the Graphics and the pointer handlers on objects with a
// RectTransform under a screen-space canvas (rect_transform_utility.hpp),
// live and not under a CanvasGroup that blocks no rays. Topmost: of the
// highest root canvas sorting order, then last in hierarchy order. A handler's
// throw is logged and ends only that event.
//
// Headless, the pointer is scripted through Engine::Input; PointerInjector
// below presses, drags and releases it as a finger would.

#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Engine::UI {

// What a selection event carries.
struct BaseEventData {};

struct PointerEventData {
  Vector2 position{0.f};       // screen pixels, origin at the bottom left
  Vector2 pressPosition{0.f};  // where the press began
  Vector2 delta{0.f};          // pixels since the previous event
  int pointerId = 0;           // the finger; -1 for the mouse
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerMoveHandler {
 public:
  virtual ~IPointerMoveHandler() = default;
  virtual void OnPointerMove(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class ExecuteEvents {
 public:
  ExecuteEvents() = delete;

  // Calls `handler` on every active and enabled component of `target` that
  // implements H, in component order; returns whether any did.
  template <typename H, typename E>
  static bool Execute(SceneObject* target, E& eventData, void (H::*handler)(E&)) {
    if (!IsAlive(target) || !target->activeInHierarchy()) return false;
    std::vector<H*> handlers;
    for (const auto& component : target->components())
      if (!component->destroyed() && component->isActiveAndEnabled())
        if (auto* h = dynamic_cast<H*>(component.get())) handlers.push_back(h);
    for (H* h : handlers) (h->*handler)(eventData);
    return !handlers.empty();
  }
};

class PointerEvents {
 public:
  PointerEvents() = delete;

  // Pixels the finger travels from its press before a drag begins.
  static constexpr float kDragThreshold = 10.f;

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
