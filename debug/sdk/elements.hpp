#pragma once
// The elements of the SDK debug menu's sections. Elements that follow a
// state keep an activity function and, optionally, a function that says
// whether to apply it every frame.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace VelmoraSDK::Module::Debug::DebugElements::Base {

using Check = std::function<bool()>;

class DebugObjectWithStateUpdate : public Engine::Component {
  ENGINE_OBJECT(DebugObjectWithStateUpdate, Engine::Component)
 public:
  Check ActivityCheck;
  Check IsUpdateNeeded;

  // Keeps both functions and applies the activity function's result at once.
  void InitUpdate(Check isUpdateNeeded, Check activityCheck);
  // Applies the activity function's result, when there is one.
  void UpdateActivity();
  virtual void UpdateActivity(bool isActive) = 0;

  // While active: applies the activity function whenever the update-needed one says so.
  void Update() override;
};

// The value of a slider element's range and start.
struct SliderSetup {
  // Initial is kept inside [min, max]; a start that is no number starts at the minimum.
  SliderSetup(float min, float max, float initial, bool isApplyValueFromStart = false, bool isIntValue = false);

  float Min;
  float Max;
  float Initial;
  bool IsApplyValueFromStart;
  bool IsIntValue;
};

class SliderBasedObject : public DebugObjectWithStateUpdate {
  ENGINE_OBJECT(SliderBasedObject, DebugObjectWithStateUpdate)
 public:
  Engine::Ref<Engine::UI::Slider> _slider;
  Engine::Ref<Engine::UI::Text> _label;
  Engine::Ref<Engine::UI::Text> _valueTextField;

  using DebugObjectWithStateUpdate::UpdateActivity;
  // Whether the slider can be moved.
  void UpdateActivity(bool isActive) override;
  // Keeps the activity function, shows the label, then hears the slider:
  // first OnSliderUpdate, then `onValueChanged`; shows the current value.
  virtual void Init(std::string_view label, Check activityCheck, std::function<void(float)> onValueChanged);
  virtual void OnSliderUpdate(float value) = 0;
};

}  // namespace VelmoraSDK::Module::Debug::DebugElements::Base

namespace VelmoraSDK::Module::Debug::DebugElements {

using Base::Check;

class DebugButton final : public Base::DebugObjectWithStateUpdate {
  ENGINE_OBJECT(DebugButton, Base::DebugObjectWithStateUpdate)
 public:
  Engine::Ref<Engine::UI::Button> _button;
  Engine::Ref<Engine::UI::Text> _label;

  using DebugObjectWithStateUpdate::UpdateActivity;
  // Whether the button can be pressed.
  void UpdateActivity(bool isActive) override;
  void Init(std::string_view label, std::function<void()> onClick);
  // Every click listener of the button goes.
  void Remove();
};

class DebugInfo final : public Base::DebugObjectWithStateUpdate {
  ENGINE_OBJECT(DebugInfo, Base::DebugObjectWithStateUpdate)
 public:
  Engine::Ref<Engine::UI::Text> _labelField;
  Engine::Ref<Engine::UI::Text> _infoField;
  std::function<std::string()> _info;

  using DebugObjectWithStateUpdate::UpdateActivity;
  // Takes the text from the info function again; the value is ignored.
  void UpdateActivity(bool isActive) override;
  void DisplayInfo(std::string_view label, std::string_view info);
  void DisplayInfo(std::string_view label, std::function<std::string()> info);

  void OnEnable() override;
  // Also: one frame after a text was set, the info text sizes itself to fit
  // exactly when it takes more than one line.
  void Update() override;

 private:
  void SetInfoText(std::string_view text);
  void RequestAutoSize();
  bool _autoSizePending = false;
  std::uint64_t _autoSizeRequestFrame = 0;
};

class DebugStatus : public Base::DebugObjectWithStateUpdate {
  ENGINE_OBJECT(DebugStatus, Base::DebugObjectWithStateUpdate)
 public:
  static constexpr std::string_view ActiveText = "Active";
  static constexpr std::string_view InactiveText = "Inactive";

  Engine::Ref<Engine::UI::Text> _label;
  Engine::Ref<Engine::UI::Text> _value;  // optional
  Engine::Ref<Engine::UI::Image> _image;
  Engine::Color _onColor{0.f, 1.f, 0.f, 1.f};
  Engine::Color _offColor{1.f, 0.f, 0.f, 1.f};
  bool IsActive = false;

  using DebugObjectWithStateUpdate::UpdateActivity;
  void UpdateActivity(bool isActive) override;
  virtual void UpdateVisuals();
  void SetStatus(std::string_view label, bool state);
  void ToggleState();
};

class DebugToggle final : public DebugStatus {
  ENGINE_OBJECT(DebugToggle, DebugStatus)
 public:
  Engine::Ref<Engine::UI::Button> _button;

  // A click flips the state, then runs the action with the new state.
  void SetToggleAction(std::function<void(bool)> onToggle);

 private:
  std::function<void(bool)> _onToggle;
  Engine::EventToken _clickToken;
};

class DebugSlider final : public Base::SliderBasedObject {
  ENGINE_OBJECT(DebugSlider, Base::SliderBasedObject)
 public:
  using SliderBasedObject::UpdateActivity;
  // Also shown only while active.
  void UpdateActivity(bool isActive) override;
  // Range, whole numbers and start value; the start reaches the slider's
  // listeners only with IsApplyValueFromStart.
  void SetupSlider(const Base::SliderSetup& setup);
  // Shows the value with one decimal.
  void OnSliderUpdate(float value) override;
};

class DebugDropdown final : public Engine::Component {
  ENGINE_OBJECT(DebugDropdown, Engine::Component)
 public:
  Engine::Ref<Engine::UI::Text> _label;
  Engine::Ref<Engine::UI::Dropdown> _dropdown;

  // The options replace the dropdown's; the initial index is chosen without
  // running the action, which hears every later choice.
  void Init(std::string_view label, const std::vector<std::string>& options, int initialIndex,
            std::function<void(int)> onSelect);
};

class DebugInputField final : public Engine::Component {
  ENGINE_OBJECT(DebugInputField, Engine::Component)
 public:
  Engine::Ref<Engine::UI::Text> _label;
  Engine::Ref<Engine::UI::InputField> _inputField;

  // The initial text is set without running the action, which hears every later change.
  void Init(std::string_view label, std::string_view initialText, std::function<void(const std::string&)> onChanged);
};

}  // namespace VelmoraSDK::Module::Debug::DebugElements
