/*
 * Delivers one event to the handlers on an object. Each public method picks a handler interface
 * and passes Execute a lambda that calls it with the caller's event data, so all handlers of one
 * event share and may change the same data.
 */
#include "engine/ui/event_system.hpp"

namespace Engine::UI {

namespace {
// By index: a handler may add or remove components of the object.
template <typename Handler, typename Call>
bool Execute(SceneObject& target, Call call) {
  // Means that a handler ran, whatever it did: the data's used flag is not read here and does not
  // stop later components.
  bool handled = false;
  const auto& components = target.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    // Checked just before each call, so a component disabled by an earlier handler gets nothing.
    if (!component || !component->isActiveAndEnabled()) continue;
    // Handler interfaces do not derive from Component, hence the dynamic cast across.
    if (auto* handler = dynamic_cast<Handler*>(component)) {
      call(*handler);
      handled = true;
    }
  }
  return handled;
}
}  // namespace

bool ExecuteEvents::PointerDown(SceneObject& target, PointerEventData& data) {
  return Execute<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}
bool ExecuteEvents::PointerUp(SceneObject& target, PointerEventData& data) {
  return Execute<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}
bool ExecuteEvents::PointerEnter(SceneObject& target, PointerEventData& data) {
  return Execute<IPointerEnterHandler>(target, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}
bool ExecuteEvents::PointerExit(SceneObject& target, PointerEventData& data) {
  return Execute<IPointerExitHandler>(target, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
}
bool ExecuteEvents::Select(SceneObject& target, BaseEventData& data) {
  return Execute<ISelectHandler>(target, [&](ISelectHandler& h) { h.OnSelect(data); });
}
bool ExecuteEvents::Deselect(SceneObject& target, BaseEventData& data) {
  return Execute<IDeselectHandler>(target, [&](IDeselectHandler& h) { h.OnDeselect(data); });
}

}  // namespace Engine::UI
