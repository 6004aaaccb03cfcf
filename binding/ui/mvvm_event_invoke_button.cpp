/*
 * Waking hooks OnClick to the button's click event and destruction unhooks it; a click then walks
 * the authored events in order.
 */
#include "binding/ui/mvvm_event_invoke_button.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(MVVMEventInvokeButton, "Tarnwick.MVVM.Runtime.MVVMEventInvokeButton", kLibrary,
                .Field("_events", &MVVMEventInvokeButton::_events))

void MVVMEventInvokeButton::Awake() {
  Engine::UI::Button* button = GetComponent<Engine::UI::Button>();
  if (!button) return;
  button->onClick.Add(this, &MVVMEventInvokeButton::OnClick);
  // Stored only once the listener is added, so a set button_ means there is a listener to remove.
  button_ = button;
}

void MVVMEventInvokeButton::OnDestroy() {
  // Get() gives null when waking found no button.
  if (Engine::UI::Button* button = button_.Get()) button->onClick.Remove(this, &MVVMEventInvokeButton::OnClick);
  button_.Reset();
}

void MVVMEventInvokeButton::OnClick() {
  for (std::size_t i = 0; i < _events.size(); ++i) {
    if (!_events[i].HasReference()) {
      Engine::Debug::LogError(fmt::format("MVVMEventInvokeButton: event {0} points at no event; it is skipped", i), this);
      // One unset entry does not stop the events after it.
      continue;
    }
    _events[i].Invoke();
  }
}

}  // namespace Tarnwick::MVVM::Runtime
