#pragma once
// The user interface's pointer and selection events: handler interfaces a
// component implements, and ExecuteEvents, which sends one event to every
// enabled component of an object that handles it, in component order. The
// headless player has no pointer over the interface; tests and tools send
// the events a finger would cause.
//
//   class Grip : public Engine::Component, public Engine::UI::IPointerDownHandler { ... };
//   Engine::UI::PointerEventData press;
//   Engine::UI::ExecuteEvents::PointerDown(*object, press);

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Engine::UI {

struct BaseEventData {
  bool used = false;  // a handler marked it handled
  void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
  int pointerId = -1;         // -1: the mouse's left button; touches count from 0
  Vector2 position{0.f};      // pixels, origin at the bottom left
  Vector2 pressPosition{0.f};  // where the press began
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

class ExecuteEvents {
 public:
  ExecuteEvents() = delete;

  // Each returns whether some component handled the event. Components that
  // are disabled, or on an inactive object, receive nothing.
  static bool PointerDown(SceneObject& target, PointerEventData& data);
  static bool PointerUp(SceneObject& target, PointerEventData& data);
  static bool PointerEnter(SceneObject& target, PointerEventData& data);
  static bool PointerExit(SceneObject& target, PointerEventData& data);
  static bool Select(SceneObject& target, BaseEventData& data);
  static bool Deselect(SceneObject& target, BaseEventData& data);
};

}  // namespace Engine::UI
