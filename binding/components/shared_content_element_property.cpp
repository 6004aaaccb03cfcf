/*
 * Derives one visibility state from two sets of request keys. Every request or clear method edits
 * the sets and then calls UpdateState, which passes the result to SetCurrentState. Listeners are
 * called only when that result differs from the stored state.
 */
#include "binding/components/shared_content_element_property.hpp"

#include <algorithm>

#include "engine/log.hpp"

namespace Tarnwick::SharedContents::Runtime {

ENGINE_REGISTER(SharedContentElementProperty, "Tarnwick.SharedContents.Runtime.SharedContentElementProperty",
                "Tarnwick.SharedContents.Runtime",
                .Base<MVVM::Runtime::DataModelProperty<Engine::Ref<SharedContentElement>>>())

namespace {

// Sets of keys that keep their insertion order, as the log dump shows them.
void SetKey(std::vector<std::string>& keys, std::string_view key, bool active) {
  auto it = std::find(keys.begin(), keys.end(), key);
  if (active) {
    // Adding "a", "b" and "a" again leaves "a", "b"; one removal of "a" then leaves "b".
    if (it == keys.end()) keys.emplace_back(key);
  } else if (it != keys.end()) {
    keys.erase(it);
  }
}

}  // namespace

void SharedContentElementProperty::SetCurrentState(bool state) {
  if (state == _currentState) return;
  // Stored before raising, so a listener that reads CurrentState sees the new value.
  _currentState = state;
  onStateChanged.Raise(state);
}

// A hide key outranks any number of show keys but does not remove them. With "menu" shown, hiding
// under "popup" gives false, and withdrawing "popup" gives true again without a new show request.
void SharedContentElementProperty::UpdateState() { SetCurrentState(!_showRequests.empty() && _hideRequests.empty()); }

void SharedContentElementProperty::ShowRequest(std::string_view key, bool active) {
  SetKey(_showRequests, key, active);
  UpdateState();
}

void SharedContentElementProperty::HideRequest(std::string_view key, bool active) {
  SetKey(_hideRequests, key, active);
  UpdateState();
}

void SharedContentElementProperty::ClearShowRequests() {
  _showRequests.clear();
  UpdateState();
}

void SharedContentElementProperty::ClearHideRequests() {
  _hideRequests.clear();
  UpdateState();
}

void SharedContentElementProperty::ClearAllRequests() {
  _showRequests.clear();
  _hideRequests.clear();
  // Updating once, after both sets are empty, avoids a false flash: with a key in each set,
  // clearing and updating the hide set first would raise true and then false.
  UpdateState();
}

void SharedContentElementProperty::KeysDebug() const {
  std::string text = "Share Content debug for \"" + name() + "\".";
  if (_showRequests.empty() && _hideRequests.empty()) {
    text += "\nAll empty!";
  } else {
    if (!_showRequests.empty()) {
      text += "\nShow Requests: ";
      for (const std::string& key : _showRequests) text += key + "; ";
    }
    if (!_hideRequests.empty()) {
      if (!_showRequests.empty()) text += "| ";
      text += "Hide Requests: ";
      for (const std::string& key : _hideRequests) text += key + "; ";
    }
  }
  Engine::Debug::Log(std::move(text));
}

}  // namespace Tarnwick::SharedContents::Runtime
