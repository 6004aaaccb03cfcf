#pragma once
// A clickable user-interface control. The headless player has no pointer
// over the interface; Click() stands for a user's click on the button.

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Engine::UI {

class Button final : public Component {
  ENGINE_OBJECT(Button, Component)
 public:
  Button() = default;

  bool interactable = true;
  Event<> onClick;

  // Its own flag and every canvas group on its object and above allow input.
  bool IsInteractable() const;
  // A user's click: raises onClick when the button is active, enabled and
  // interactable; returns whether it did.
  bool Click();
};

}  // namespace Engine::UI
