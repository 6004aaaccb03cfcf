#pragma once
// Pointer and selection events of the canvas interface. The headless player
// has no pointer over the interface; ExecuteEvents stands for the event
// system delivering a press, a drag, a release, the pointer entering or
// leaving, or the selection moving, to the object concerned, as tests and
// tools script them.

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

}  // namespace Engine::UI
