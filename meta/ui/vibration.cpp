/*
 * Carries a vibration setting to the global haptics switch and plays a preset on button clicks;
 * the two components share no state, and each undoes its own subscription.
 */
#include "meta/ui/vibration.hpp"

#include "engine/log.hpp"
#include "gameplay/ropes/feedback_utility.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(VibrationSettingsUpdater, "Game.Scripts.Runtime.UI.VibrationSettingsUpdater", "Game.Scripts.Runtime",
                .Field("_isVibroEnabled", &VibrationSettingsUpdater::_isVibroEnabled))
ENGINE_REGISTER(ButtonVibration, "Game.Scripts.Runtime.UI.ButtonVibration", "Game.Scripts.Runtime",
                .Method("Vibrate", &ButtonVibration::Vibrate)
                .Field("_presetType", &ButtonVibration::_presetType))

void VibrationSettingsUpdater::OnEnable() {
  // The callback reads the property again at each change, so it needs no arguments; a false return
  // means nothing was subscribed.
  const bool subscribed = subscription_.Subscribe(
      _isVibroEnabled, this, [this] { Platform::Haptics::SetHapticsEnabled(_isVibroEnabled.Value()); });
  if (!subscribed) {
    Engine::Debug::LogError("VibrationSettingsUpdater: the setting points at no property", this);
    return;
  }
  // Applied here too, so the switch is right before the first change arrives.
  Platform::Haptics::SetHapticsEnabled(_isVibroEnabled.Value());
}

void VibrationSettingsUpdater::OnValueChanged(bool /*oldValue*/, bool newValue) {
  Platform::Haptics::SetHapticsEnabled(newValue);
}

void ButtonVibration::Awake() {
  Engine::UI::Button* button = GetComponent<Engine::UI::Button>();
  // Without a button, button_ stays empty and OnDestroy has nothing to remove.
  if (!button) return;
  button->onClick.Add(this, &ButtonVibration::Vibrate);
  button_ = button;
}

void ButtonVibration::OnDestroy() {
  if (Engine::UI::Button* button = button_.Get()) button->onClick.Remove(this, &ButtonVibration::Vibrate);
}

void ButtonVibration::Vibrate() { Ropes::FeedbackUtility::Play(_presetType); }

}  // namespace Game::Scripts::Runtime::UI
