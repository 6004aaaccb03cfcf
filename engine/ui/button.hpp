#pragma once
// A clickable user-interface control: a pointer click on it (the engine's
// pointer pass, or ExecuteEvents) clicks it; Click() stands for the same
// click from code.

#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace Engine::UI {

class Button final : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Button, Selectable)
 public:
  Button() = default;

  Event<> onClick;

  // A user's click: raises onClick when the button is active, enabled and
  // interactable; returns whether it did.
  bool Click();
  void OnPointerClick(PointerEventData&) override { Click(); }
};

}  // namespace Engine::UI
