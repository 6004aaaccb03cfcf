#pragma once
// A clickable user-interface control. The headless player has no pointer
// over the interface; Click() stands for a user's click on the button.

#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace Engine::UI {

class Button final : public Selectable {
  ENGINE_OBJECT(Button, Selectable)
 public:
  Button() = default;

  Event<> onClick;

  // A user's click: raises onClick when the button is active, enabled and
  // interactable; returns whether it did.
  bool Click();
};

}  // namespace Engine::UI
