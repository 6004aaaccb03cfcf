#pragma once
// Pointer events of the canvas interface. The headless player has no pointer
// over the interface; ExecuteEvents stands for the event system delivering a
// press, a drag or a release to the object under the pointer, as tests and
// tools script them.

#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Engine::UI {

struct PointerEventData {
  Vector2 position{0.f};       // screen pixels, origin at the bottom left
  Vector2 pressPosition{0.f};  // where the press began
  Vector2 delta{0.f};          // pixels since the previous event
  int pointerId = 0;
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
  template <typename H>
  static bool Execute(SceneObject* target, PointerEventData& eventData, void (H::*handler)(PointerEventData&)) {
    if (!IsAlive(target) || !target->activeInHierarchy()) return false;
    std::vector<H*> handlers;
    for (const auto& component : target->components())
      if (!component->destroyed() && component->isActiveAndEnabled())
        if (auto* h = dynamic_cast<H*>(component.get())) handlers.push_back(h);
    for (H* h : handlers) (h->*handler)(eventData);
    return !handlers.empty();
  }
};

}  // namespace Engine::UI
