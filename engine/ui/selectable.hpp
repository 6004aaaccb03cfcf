#pragma once
// The base of user-interface controls a pointer presses and a selection
// moves to (buttons among them): whether they take input, and the pointer
// and selection state they show.

#include <cstdint>

#include "engine/component.hpp"
#include "engine/ui/pointer_events.hpp"

namespace Engine::UI {

enum class SelectionState : std::int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
ENGINE_ENUM_TYPE(SelectionState)

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  ENGINE_OBJECT(Selectable, Component)
 public:
  Selectable() = default;

  bool interactable = true;

  // Its own flag and every enabled canvas group on its object and above allow input.
  bool IsInteractable() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  // The pointer and selection state is dropped.
  void OnDisable() override;

  bool isPointerInside() const { return isPointerInside_; }
  bool isPointerDown() const { return isPointerDown_; }
  bool hasSelection() const { return hasSelection_; }
  // Disabled when not interactable; else pressed, selected, highlighted, in that order.
  SelectionState currentSelectionState() const;

 private:
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace Engine::UI
