/*
 * Repeats the pointer and selection events of its own object on the linked controls. Each handler
 * goes through ForEach, which resolves the links at the time of the event and skips empty ones.
 */
#include "meta/ui/selectable_linker.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(SelectableLinker, "Game.Scripts.Runtime.UI.SelectableLinker", "Game.Scripts.Runtime",
                .Field("_selectables", &SelectableLinker::_selectables))

using Engine::UI::BaseEventData;
using Engine::UI::PointerEventData;
using Engine::UI::Selectable;

void SelectableLinker::OnPointerDown(PointerEventData& e) {
  // The event data is passed by reference, so a change one control makes to it is seen by the
  // controls after it. The other handlers work the same way.
  ForEach([&](Selectable& s) { s.OnPointerDown(e); });
}
void SelectableLinker::OnPointerUp(PointerEventData& e) {
  ForEach([&](Selectable& s) { s.OnPointerUp(e); });
}
void SelectableLinker::OnPointerEnter(PointerEventData& e) {
  ForEach([&](Selectable& s) { s.OnPointerEnter(e); });
}
void SelectableLinker::OnPointerExit(PointerEventData& e) {
  ForEach([&](Selectable& s) { s.OnPointerExit(e); });
}
void SelectableLinker::OnSelect(BaseEventData& e) {
  ForEach([&](Selectable& s) { s.OnSelect(e); });
}
void SelectableLinker::OnDeselect(BaseEventData& e) {
  ForEach([&](Selectable& s) { s.OnDeselect(e); });
}

}  // namespace Game::Scripts::Runtime::UI
