/*
 * Shows or hides canvas groups or scene objects from one bound value. Both components subscribe to
 * the value when enabled and then call Apply, which the subscription also calls on later changes;
 * Apply asks Visible and hands the answer to the two null-tolerant helpers below.
 */
#include "meta/ui/hide_if_value.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER_ENUM(HideMode, "Game.Scripts.Runtime.UI.HideMode", "Game.Scripts.Runtime", {"CanvasGroup", 0},
                     {"SetActive", 1})
ENGINE_REGISTER(HideIfValue, "Game.Scripts.Runtime.UI.HideIfValue", "Game.Scripts.Runtime",
                .Field("_ignoreInEditor", &HideIfValue::_ignoreInEditor)
                .Field("_operation", &HideIfValue::_operation)
                .Field("_mode", &HideIfValue::_mode)
                .Field("_targetValue", &HideIfValue::_targetValue)
                .Field("_value", &HideIfValue::_value)
                .Field("_invert", &HideIfValue::_invert)
                .Field("_canvasGroup", &HideIfValue::_canvasGroup)
                .Field("_targetObject", &HideIfValue::_targetObject))
ENGINE_REGISTER(HideIfBoolValue, "Game.Scripts.Runtime.UI.HideIfBoolValue", "Game.Scripts.Runtime",
                .Field("_mode", &HideIfBoolValue::_mode)
                .Field("_value", &HideIfBoolValue::_value)
                .Field("_invert", &HideIfBoolValue::_invert)
                .Field("_canvasGroups", &HideIfBoolValue::_canvasGroups)
                .Field("_targetObjects", &HideIfBoolValue::_targetObjects))

namespace {
void ShowGroup(Engine::UI::CanvasGroup* group, bool visible) {
  // Empty references are passed over here, so callers hand on whatever their reference holds.
  if (!group) return;
  group->alpha = visible ? 1.f : 0.f;
  group->interactable = visible;
}
void ShowObject(Engine::SceneObject* object, bool visible) {
  if (object) object->SetActive(visible);
}
}  // namespace

void HideIfValue::Awake() {
  // An authored group wins over the one on this object. If neither exists, CanvasGroup mode
  // changes nothing.
  if (!_canvasGroup.Get()) _canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
}

void HideIfValue::OnEnable() {
  // On failure the target keeps the look it already had, since Apply is not reached.
  if (!subscription_.Subscribe(_value, this, [this] { Apply(); })) {
    Engine::Debug::LogError("HideIfValue: the value points at no property; nothing is shown or hidden", this);
    return;
  }
  Apply();
}

// With LowerEquals, target 3 and no inversion, value 3 satisfies the comparison and hides, while
// value 4 shows. A mode outside the enumeration changes nothing.
void HideIfValue::Apply() {
  const bool visible = Visible();
  if (_mode == HideMode::CanvasGroup) ShowGroup(_canvasGroup.Get(), visible);
  else if (_mode == HideMode::SetActive) ShowObject(_targetObject.Get(), visible);
}

void HideIfBoolValue::OnEnable() {
  if (!subscription_.Subscribe(_value, this, [this] { Apply(); })) {
    Engine::Debug::LogError("HideIfBoolValue: the value points at no property; nothing is shown or hidden", this);
    return;
  }
  Apply();
}

// Visible is read once, so each entry in the list gets the same answer. There is no fallback to a
// group on this object: empty lists leave nothing to change.
void HideIfBoolValue::Apply() {
  const bool visible = Visible();
  if (_mode == HideMode::CanvasGroup) {
    for (const auto& group : _canvasGroups) ShowGroup(group.Get(), visible);
  } else if (_mode == HideMode::SetActive) {
    for (const auto& object : _targetObjects) ShowObject(object.Get(), visible);
  }
}

}  // namespace Game::Scripts::Runtime::UI
