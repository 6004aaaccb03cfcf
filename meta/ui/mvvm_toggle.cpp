/*
 * Binds a button to a bool property and plays a tween for its state, and separately drives a group
 * of properties from a held state. A click writes the property and plays a sound; the visuals
 * follow from the property's subscription, so changes made elsewhere are displayed too, without
 * the click sound.
 */
#include "meta/ui/mvvm_toggle.hpp"

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(MVVMToggle, "Game.Scripts.Runtime.UI.MVVMToggle", "Game.Scripts.Runtime",
                .Field("_state", &MVVMToggle::_state)
                .Field("_activeTween", &MVVMToggle::_activeTween)
                .Field("_inactiveTween", &MVVMToggle::_inactiveTween)
                .Field("_enableSound", &MVVMToggle::_enableSound)
                .Field("_disableSound", &MVVMToggle::_disableSound))
ENGINE_REGISTER(MVVMHoldToggle::Entry, "Game.Scripts.Runtime.UI.MVVMHoldToggle+Entry", "Game.Scripts.Runtime",
                .Field("_property", &MVVMHoldToggle::Entry::_property)
                .Field("_target", &MVVMHoldToggle::Entry::_target))
ENGINE_REGISTER(MVVMHoldToggle, "Game.Scripts.Runtime.UI.MVVMHoldToggle", "Game.Scripts.Runtime",
                .Field("_properties", &MVVMHoldToggle::_properties))

namespace Tweening = Tarnwick::Tweening::Runtime;

void MVVMToggle::Awake() {
  Engine::UI::Button* button = GetComponent<Engine::UI::Button>();
  // Without a button the component still displays the state but takes no clicks.
  if (!button) return;
  button->onClick.Add(this, &MVVMToggle::OnClick);
  button_ = button;
}

void MVVMToggle::OnEnable() {
  if (!subscription_.Subscribe(_state, this, [this] { Display(); })) {
    Engine::Debug::LogError("MVVMToggle: the state points at no property", this);
    return;
  }
  Display();
}

void MVVMToggle::OnDestroy() {
  if (Engine::UI::Button* button = button_.Get()) button->onClick.Remove(this, &MVVMToggle::OnClick);
  if (tween_) tween_->StopIfAlive();
}

void MVVMToggle::OnClick() {
  const bool state = !_state.Value();
  _state.SetValue(state);
  // The sound follows the value just written: going from false to true picks _enableSound.
  auto& sound = state ? _enableSound : _disableSound;
  if (sound.Enabled && sound.Value.HasReference()) sound.Value.Invoke();
}

void MVVMToggle::Display() {
  // The previous tween is stopped before the next begins, even when the new state has no runner.
  if (tween_) tween_->StopIfAlive();
  Tweening::TweenRunnerBase* runner = (_state.Value() ? _activeTween : _inactiveTween).Get();
  if (runner) Tweening::TweeningExtentions::ConstructTweenAndPush(*runner, tween_, false);
}

void MVVMHoldToggle::SetHold(bool held) {
  _holdState = held;
  // An entry gets its _target while held and the opposite on release: with _target false, holding
  // writes false and releasing writes true.
  for (Entry& entry : _properties)
    if (entry._property.HasReference()) entry._property.SetValue(entry._target ? held : !held);
}

}  // namespace Game::Scripts::Runtime::UI
