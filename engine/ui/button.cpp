/*
 * Turns a click into onClick, checking the button's state before listeners run.
 */
#include "engine/ui/button.hpp"

namespace Engine::UI {

ENGINE_REGISTER(Button, "Engine.UI.Button", "Engine", )

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Raise();
  return true;
}

}  // namespace Engine::UI
