// Pointer and selection events reach the enabled handlers of an object, and
// a selectable shows the state they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"

namespace {

using namespace Engine::UI;

// Handles a press and a selection but no release, which is why PointerUp finds nobody below.
class Listener final : public Engine::Component, public IPointerDownHandler, public ISelectHandler {
 public:
  void OnPointerDown(PointerEventData& data) override {
    heard.push_back("down " + std::to_string(data.pointerId));
    // Marks the event as used, which the sender can read afterwards. This does not end the
    // delivery: the second listener still hears the same press.
    data.Use();
  }
  void OnSelect(BaseEventData&) override { heard.push_back("select"); }
  std::vector<std::string> heard;
};

TEST(ExecuteEvents, ReachEveryEnabledHandlerOfTheObjectInComponentOrder) {
  auto* object = Engine::SceneObject::Create("Control");
  auto* first = object->AddComponent<Listener>();
  auto* second = object->AddComponent<Listener>();
  PointerEventData finger;
  finger.pointerId = 2;
  EXPECT_TRUE(ExecuteEvents::PointerDown(*object, finger));
  EXPECT_TRUE(finger.used);
  EXPECT_EQ(first->heard, (std::vector<std::string>{"down 2"}));
  EXPECT_EQ(second->heard, (std::vector<std::string>{"down 2"}));
  // From here on the second log must stay at its single "down 2" while the first one grows.
  second->SetEnabled(false);
  BaseEventData selection;
  ExecuteEvents::Select(*object, selection);
  EXPECT_EQ(first->heard.back(), "select");
  EXPECT_EQ(second->heard.size(), 1u) << "disabled";
  EXPECT_FALSE(ExecuteEvents::PointerUp(*object, finger)) << "nobody handles it";
}

TEST(Selectable, ShowsPressedSelectedHighlightedOrDisabled) {
  auto* object = Engine::SceneObject::Create("Button");
  auto* button = object->AddComponent<Button>();
  PointerEventData finger;
  BaseEventData selection;
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
  ExecuteEvents::PointerEnter(*object, finger);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
  ExecuteEvents::PointerDown(*object, finger);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  ExecuteEvents::PointerUp(*object, finger);
  // The pointer is still over the button here, so Selected outranks Highlighted.
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected) << "a press selects";
  // Both calls are needed to get back to Normal, since the button is selected and has the pointer
  // over it at this point.
  ExecuteEvents::Deselect(*object, selection);
  ExecuteEvents::PointerExit(*object, finger);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);

  auto* group = object->AddComponent<CanvasGroup>();
  // The lock shows at once, with no event between the change and the question. While it holds,
  // neither a press nor a direct Click() gets through; lifting it is enough to click again.
  group->interactable = false;
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
  ExecuteEvents::PointerDown(*object, finger);
  EXPECT_FALSE(button->isPointerDown()) << "a locked control takes no press";
  EXPECT_FALSE(button->Click());
  group->interactable = true;
  EXPECT_TRUE(button->Click());
}

}  // namespace
