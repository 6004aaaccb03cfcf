// A selectable shows the state pointer and selection events leave.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/selectable.hpp"

namespace {

using namespace Engine::UI;

TEST(Selectable, ShowsPressedSelectedHighlightedOrDisabled) {
  auto* object = Engine::SceneObject::Create("Button");
  auto* button = object->AddComponent<Button>();
  PointerEventData finger;
  BaseEventData selection;
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
  ExecuteEvents::Execute(object, finger, &IPointerEnterHandler::OnPointerEnter);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
  ExecuteEvents::Execute(object, finger, &IPointerDownHandler::OnPointerDown);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  // The pointer is still over the button here, yet the state after release is Selected and not
  // Highlighted: the press also selected the button, and selection outranks hovering.
  ExecuteEvents::Execute(object, finger, &IPointerUpHandler::OnPointerUp);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected) << "a press selects";
  // Selection and hover are separate marks, so both have to be cleared before the state reads
  // Normal again.
  ExecuteEvents::Execute(object, selection, &IDeselectHandler::OnDeselect);
  ExecuteEvents::Execute(object, finger, &IPointerExitHandler::OnPointerExit);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);

  auto* group = object->AddComponent<CanvasGroup>();
  // The group locks the button from outside: nothing is called on the button, and its next state
  // read already gives Disabled.
  group->interactable = false;
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
  // The event is still sent to the locked button, which leaves its pressed mark unset.
  ExecuteEvents::Execute(object, finger, &IPointerDownHandler::OnPointerDown);
  EXPECT_FALSE(button->isPointerDown()) << "a locked control takes no press";
  EXPECT_FALSE(button->Click());
  group->interactable = true;
  EXPECT_TRUE(button->Click());
}

}  // namespace
