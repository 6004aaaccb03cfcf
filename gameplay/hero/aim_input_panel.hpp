#pragma once
// The full-screen touch surface of the gameplay screen: its pointer events,
// republished as static events for the weapon controller, the hero camera
// and the aim mark. One panel is live at a time.

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/pointer_events.hpp"

namespace Game::Scripts::Runtime::Hero {

class AimInputPanel final : public Engine::Component,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IPointerUpHandler,
                            public Engine::UI::IPointerMoveHandler {
  ENGINE_OBJECT(AimInputPanel, Engine::Component)
 public:
  using PointerEventCallback = Engine::Event<const Engine::UI::PointerEventData&>;

  AimInputPanel() = default;

  // Down; up (then no longer pressed); every move; a move while pressed.
  static PointerEventCallback PointerDown;
  static PointerEventCallback PointerUp;
  static PointerEventCallback PointerMove;
  static PointerEventCallback PointerDrag;

  // The live panel; none once it is destroyed.
  static AimInputPanel* Live();
  // A pointer went down on the panel and has not come up.
  bool Pressed() const { return pressed_; }

  // Throws InvalidOperationError while another panel is live; that panel
  // stays the live one and this one raises nothing.
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnPointerUp(Engine::UI::PointerEventData& data) override;
  void OnPointerMove(Engine::UI::PointerEventData& data) override;

 private:
  bool IsLive() const { return Live() == this; }

  bool pressed_ = false;
};

}  // namespace Game::Scripts::Runtime::Hero
