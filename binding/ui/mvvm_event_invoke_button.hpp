#pragma once
// Raises data-model events when the button on the same object is clicked.

#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"

namespace Tarnwick::MVVM::Runtime {

class MVVMEventInvokeButton : public Engine::Component {
  ENGINE_OBJECT(MVVMEventInvokeButton, Engine::Component)
 public:
  MVVMEventInvokeButton() = default;

  // Listens to the button on its object from waking until destroyed; without
  // a button the component stays inert.
  void Awake() override;
  void OnDestroy() override;

  // Raises each event in array order, without a value; a reference that
  // points at no event is logged and skipped.
  void OnClick();

  // Authored.
  std::vector<Event<>> _events;

 private:
  Engine::Ref<Engine::UI::Button> button_;
};

}  // namespace Tarnwick::MVVM::Runtime
