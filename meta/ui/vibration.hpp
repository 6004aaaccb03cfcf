#pragma once
// The player's vibration setting and button vibrations, through the
// haptics package.

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "meta/common/member_subscription.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::UI {

// While enabled, the haptics package's global switch follows the setting
// (set at once on enabling).
class VibrationSettingsUpdater : public Engine::Component {
  ENGINE_OBJECT(VibrationSettingsUpdater, Engine::Component)
 public:
  VibrationSettingsUpdater() = default;
  // An unbound setting is logged and the switch left alone.
  void OnEnable() override;
  void OnDisable() override { subscription_.Unsubscribe(); }

  void OnValueChanged(bool oldValue, bool newValue);

  // Authored.
  Tarnwick::MVVM::Runtime::Property<bool> _isVibroEnabled;

 private:
  MemberSubscription subscription_;
};

// Plays a haptic preset on every click of the button on its object.
class ButtonVibration : public Engine::Component {
  ENGINE_OBJECT(ButtonVibration, Engine::Component)
 public:
  ButtonVibration() = default;
  void Awake() override;
  void OnDestroy() override;

  void Vibrate();

  // Authored.
  Platform::Haptics::HapticPreset _presetType = Platform::Haptics::HapticPreset::LightImpact;

 private:
  Engine::Ref<Engine::UI::Button> button_;
};

}  // namespace Game::Scripts::Runtime::UI
