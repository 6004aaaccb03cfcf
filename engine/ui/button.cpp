#include "engine/ui/button.hpp"

#include "engine/ui/canvas_group.hpp"

namespace Engine::UI {

ENGINE_REGISTER(Button, "Engine.UI.Button", "Engine", .Field("interactable", &Button::interactable))

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (const SceneObject* o = gameObject(); o; o = o->parentObject())
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Raise();
  return true;
}

}  // namespace Engine::UI
