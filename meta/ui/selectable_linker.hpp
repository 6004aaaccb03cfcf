#pragma once
// Passes the pointer and selection events its object receives on to other
// controls, so that one press shows on all of them.

#include <vector>

#include "engine/component.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/selectable.hpp"

namespace Game::Scripts::Runtime::UI {

class SelectableLinker : public Engine::Component,
                         public Engine::UI::IPointerDownHandler,
                         public Engine::UI::IPointerUpHandler,
                         public Engine::UI::IPointerEnterHandler,
                         public Engine::UI::IPointerExitHandler,
                         public Engine::UI::ISelectHandler,
                         public Engine::UI::IDeselectHandler {
  ENGINE_OBJECT(SelectableLinker, Engine::Component)
 public:
  SelectableLinker() = default;

  // Each forwards the same event data to every linked control in order.
  void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
  void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
  void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
  void OnPointerExit(Engine::UI::PointerEventData& eventData) override;
  void OnSelect(Engine::UI::BaseEventData& eventData) override;
  void OnDeselect(Engine::UI::BaseEventData& eventData) override;

  // Authored.
  std::vector<Engine::Ref<Engine::UI::Selectable>> _selectables;

 private:
  template <typename F>
  void ForEach(F call) {
    for (const auto& link : _selectables)
      if (Engine::UI::Selectable* selectable = link.Get()) call(*selectable);
  }
};

}  // namespace Game::Scripts::Runtime::UI
