/*
 * Keeps three flags from pointer and selection events and derives the state to show from them on
 * demand. Whether input is allowed is worked out on each query by walking up the object hierarchy,
 * so no cached answer can go stale when a canvas group changes.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas_group.hpp"

namespace Engine::UI {

ENGINE_REGISTER_ENUM(SelectionState, "Engine.UI.SelectionState", "Engine", {"Normal", 0}, {"Highlighted", 1},
                     {"Pressed", 2}, {"Selected", 3}, {"Disabled", 4})
ENGINE_REGISTER(Selectable, "Engine.UI.Selectable", "Engine", .Field("interactable", &Selectable::interactable))

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const SceneObject* o = gameObject(); o; o = o->parentObject())
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
  // Only a press is gated. The other events are recorded even while input is refused, so a release
  // still clears the pressed flag.
  if (!IsInteractable()) return;
  isPointerDown_ = true;
  hasSelection_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { isPointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::OnDisable() {
  isPointerInside_ = false;
  isPointerDown_ = false;
  hasSelection_ = false;
}

SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  // Flags can hold together: after a press and release inside, this wins over the highlight.
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

}  // namespace Engine::UI
