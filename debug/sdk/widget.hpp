#pragma once
// What the SDK debug menu shows on screen besides itself: the draggable
// widget that opens it with a tap and remembers where it was dragged, a
// plain draggable rectangle, and the frame-rate counter of its templates.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace VelmoraSDK::Module::Debug::DebugPanel {

class DebugWidget final : public Engine::Component,
                          public Engine::UI::IPointerDownHandler,
                          public Engine::UI::IPointerUpHandler,
                          public Engine::UI::IDragHandler,
                          public Engine::UI::IEndDragHandler {
  ENGINE_OBJECT(DebugWidget, Engine::Component)
 public:
  // Stored floats; the X key's presence says the widget was dragged.
  static constexpr std::string_view PositionX = "Velmora.DebugWidgetPositionX";
  static constexpr std::string_view PositionY = "Velmora.DebugWidgetPositionY";

  Engine::Ref<Engine::UI::RectTransform> _panel;  // the widget's rectangle
  Engine::Vector2 _defaultPosition{0.f, 0.f};     // anchored position until dragged
  bool _isDrag = false;

  void ResetPosition();

  // First among its siblings, at the stored or the default position.
  void OnEnable() override;
  void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
  void OnDrag(Engine::UI::PointerEventData& eventData) override;
  void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
  // A release without a drag opens the menu.
  void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

 private:
  void LoadPosition();
};

// Follows the pointer while dragged.
class Draggable final : public Engine::Component, public Engine::UI::IDragHandler {
  ENGINE_OBJECT(Draggable, Engine::Component)
 public:
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;

  void Awake() override;
  void OnDrag(Engine::UI::PointerEventData& eventData) override;
};

// Frames per second over the last 5 frames (unscaled time), shown as a whole
// number on every 3rd frame.
class FpsCounter final : public Engine::Component {
  ENGINE_OBJECT(FpsCounter, Engine::Component)
 public:
  static constexpr int _framesBufferShort = 5;
  static constexpr int _updateEvery = 3;

  Engine::Ref<Engine::UI::Text> _counter;
  int _updatesLeft = 0;

  void Update() override;
  // The frames it holds, at most 5.
  int QueuedFrames() const { return _count; }

 private:
  // The queue of frame durations, oldest first from _first.
  std::array<float, _framesBufferShort> _framesShort{};
  int _first = 0;
  int _count = 0;
};

}  // namespace VelmoraSDK::Module::Debug::DebugPanel
