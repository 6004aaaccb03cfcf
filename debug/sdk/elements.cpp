/*
 * Sets up the debug menu's controls and keeps them in step with the state they show. A caller
 * gives an element its label and, where it applies, a start value and a callback. The shared base
 * then polls two checks in Update and passes the result to UpdateActivity(bool), whose meaning
 * differs by element: a button becomes clickable, a status changes its text and colour, an info
 * line reads its text again. Widget pointers from Get() are tested before use, so an unset one is
 * skipped.
 */
#include "debug/sdk/elements.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time.hpp"
#include "framework/core/number_text.hpp"

namespace VelmoraSDK::Module::Debug::DebugElements {

using Engine::UI::SetText;

#define LIB "VelmoraSDK.Module.Debug"
namespace Base {
ENGINE_REGISTER(DebugObjectWithStateUpdate, "VelmoraSDK.Module.Debug.DebugElements.Base.DebugObjectWithStateUpdate", LIB)
ENGINE_REGISTER(SliderBasedObject, "VelmoraSDK.Module.Debug.DebugElements.Base.SliderBasedObject", LIB,
                .Field("_slider", &SliderBasedObject::_slider)
                .Field("_label", &SliderBasedObject::_label)
                .Field("_valueTextField", &SliderBasedObject::_valueTextField))
}  // namespace Base
ENGINE_REGISTER(DebugButton, "VelmoraSDK.Module.Debug.DebugElements.DebugButton", LIB,
                .Field("_button", &DebugButton::_button)
                .Field("_label", &DebugButton::_label))
ENGINE_REGISTER(DebugInfo, "VelmoraSDK.Module.Debug.DebugElements.DebugInfo", LIB,
                .Field("_labelField", &DebugInfo::_labelField)
                .Field("_infoField", &DebugInfo::_infoField))
ENGINE_REGISTER(DebugStatus, "VelmoraSDK.Module.Debug.DebugElements.DebugStatus", LIB,
                .Field("_label", &DebugStatus::_label)
                .Field("_value", &DebugStatus::_value)
                .Field("_image", &DebugStatus::_image)
                .Field("_onColor", &DebugStatus::_onColor)
                .Field("_offColor", &DebugStatus::_offColor))
ENGINE_REGISTER(DebugToggle, "VelmoraSDK.Module.Debug.DebugElements.DebugToggle", LIB,
                .Field("_button", &DebugToggle::_button))
ENGINE_REGISTER(DebugSlider, "VelmoraSDK.Module.Debug.DebugElements.DebugSlider", LIB)
ENGINE_REGISTER(DebugDropdown, "VelmoraSDK.Module.Debug.DebugElements.DebugDropdown", LIB,
                .Field("_label", &DebugDropdown::_label)
                .Field("_dropdown", &DebugDropdown::_dropdown))
ENGINE_REGISTER(DebugInputField, "VelmoraSDK.Module.Debug.DebugElements.DebugInputField", LIB,
                .Field("_label", &DebugInputField::_label)
                .Field("_inputField", &DebugInputField::_inputField))
#undef LIB

// --- state update -----------------------------------------------------------------------

namespace Base {

// Applies the activity check at once, so the element starts in the right state without waiting for
// the first needed update.
void DebugObjectWithStateUpdate::InitUpdate(Check isUpdateNeeded, Check activityCheck) {
  IsUpdateNeeded = std::move(isUpdateNeeded);
  ActivityCheck = std::move(activityCheck);
  UpdateActivity();
}

void DebugObjectWithStateUpdate::UpdateActivity() {
  if (ActivityCheck) UpdateActivity(ActivityCheck());
}

// Both checks must be set for polling to do anything. ActivityCheck runs only in frames where
// IsUpdateNeeded returns true, so a costly check can sit behind a cheap one.
void DebugObjectWithStateUpdate::Update() {
  if (IsUpdateNeeded && IsUpdateNeeded() && ActivityCheck) UpdateActivity(ActivityCheck());
}

// Initial is forced into the range. NaN becomes min, because std::clamp would let it through, and
// the bounds are sorted because std::clamp is undefined when the low one exceeds the high one: min
// 10, max 0, initial 15 gives 10.
SliderSetup::SliderSetup(float min, float max, float initial, bool isApplyValueFromStart, bool isIntValue)
    : Min(min),
      Max(max),
      Initial(std::isnan(initial) ? min : std::clamp(initial, std::min(min, max), std::max(min, max))),
      IsApplyValueFromStart(isApplyValueFromStart),
      IsIntValue(isIntValue) {}

void SliderBasedObject::UpdateActivity(bool isActive) {
  if (Engine::UI::Slider* slider = _slider.Get()) slider->interactable = isActive;
}

// Stores the activity check without running it; it takes effect at the next UpdateActivity().
void SliderBasedObject::Init(std::string_view label, Check activityCheck, std::function<void(float)> onValueChanged) {
  ActivityCheck = std::move(activityCheck);
  SetText(_label, label);
  Engine::UI::Slider* slider = _slider.Get();
  if (!slider) return;
  slider->onValueChanged.Add(this, [this](float value) { OnSliderUpdate(value); });
  if (onValueChanged) slider->onValueChanged.Add(this, std::move(onValueChanged));
  // Shows the slider's present value right away, without calling the caller's callback.
  OnSliderUpdate(slider->value());
}

}  // namespace Base

// --- elements ---------------------------------------------------------------------------

void DebugButton::UpdateActivity(bool isActive) {
  if (Engine::UI::Button* button = _button.Get()) button->interactable = isActive;
}

void DebugButton::Init(std::string_view label, std::function<void()> onClick) {
  SetText(_label, label);
  if (Engine::UI::Button* button = _button.Get(); button && onClick) button->onClick.Add(this, std::move(onClick));
}

// Clears the whole click event, not just the handler added by Init.
void DebugButton::Remove() {
  if (Engine::UI::Button* button = _button.Get()) button->onClick.Clear();
}

// The flag is ignored and the call serves as a refresh. Polling still needs an ActivityCheck,
// since the base Update does not get here without one.
void DebugInfo::UpdateActivity(bool /*isActive*/) {
  if (_info) SetInfoText(_info());
  RequestAutoSize();
}

void DebugInfo::DisplayInfo(std::string_view label, std::string_view info) {
  // Drops any earlier text source, or the next refresh would overwrite this fixed text.
  _info = nullptr;
  SetText(_labelField, label);
  SetInfoText(info);
}

void DebugInfo::DisplayInfo(std::string_view label, std::function<std::string()> info) {
  _info = std::move(info);
  SetText(_labelField, label);
  // An empty function shows an empty text.
  SetInfoText(_info ? _info() : std::string());
}

void DebugInfo::SetInfoText(std::string_view text) {
  SetText(_infoField, text);
  RequestAutoSize();
}

void DebugInfo::RequestAutoSize() {
  // Only while active, as the frame after is counted by this element's own Update.
  if (!isActiveAndEnabled()) return;
  _autoSizePending = true;
  _autoSizeRequestFrame = Engine::Time::frameCount();
}

// Covers text that was set while the element was inactive, when RequestAutoSize returns early.
void DebugInfo::OnEnable() { RequestAutoSize(); }

void DebugInfo::Update() {
  // Waits for a later frame than the request, so the line count is read after the new text has had
  // a frame to be laid out. A request in frame 100 is served in frame 101 at the earliest.
  if (_autoSizePending && Engine::Time::frameCount() > _autoSizeRequestFrame) {
    _autoSizePending = false;
    if (Engine::UI::Text* text = _infoField.Get()) text->resizeTextForBestFit = text->lineCount() > 1;
  }
  // Runs after the sizing step because a refresh can make a new request stamped with the current
  // frame. With the order reversed, an element refreshed every frame would keep moving the stamp
  // forward and never be sized.
  DebugObjectWithStateUpdate::Update();
}

// Here the activity result is the displayed status itself, so it replaces a state set by SetStatus
// or ToggleState.
void DebugStatus::UpdateActivity(bool isActive) {
  IsActive = isActive;
  UpdateVisuals();
}

void DebugStatus::UpdateVisuals() {
  SetText(_value, IsActive ? ActiveText : InactiveText);
  if (Engine::UI::Image* image = _image.Get()) image->SetColor(IsActive ? _onColor : _offColor);
}

void DebugStatus::SetStatus(std::string_view label, bool state) {
  SetText(_label, label);
  IsActive = state;
  UpdateVisuals();
}

void DebugStatus::ToggleState() {
  IsActive = !IsActive;
  UpdateVisuals();
}

void DebugToggle::SetToggleAction(std::function<void(bool)> onToggle) {
  _onToggle = std::move(onToggle);
  Engine::UI::Button* button = _button.Get();
  // A held token means the click handler is already in place. Only the callback is swapped then,
  // so a second call does not make one click toggle twice.
  if (!button || _clickToken) return;
  _clickToken = button->onClick.Add(this, [this] {
    // Flips first, so the callback receives the new state: a click on an inactive toggle passes
    // true.
    ToggleState();
    if (_onToggle) _onToggle(IsActive);
  });
}

void DebugSlider::UpdateActivity(bool isActive) {
  SliderBasedObject::UpdateActivity(isActive);
  gameObject()->SetActive(isActive);
}

void DebugSlider::SetupSlider(const Base::SliderSetup& setup) {
  Engine::UI::Slider* slider = _slider.Get();
  if (!slider) return;
  // The limits and the whole-number mode are set before the value, so the value is applied under
  // the new settings.
  slider->SetMinValue(setup.Min);
  slider->SetMaxValue(setup.Max);
  slider->SetWholeNumbers(setup.IsIntValue);
  if (setup.IsApplyValueFromStart) slider->SetValue(setup.Initial);
  else slider->SetValueWithoutNotify(setup.Initial);
}

void DebugSlider::OnSliderUpdate(float value) {
  SetText(_valueTextField, Tarnwick::Core::Runtime::FormatFixedPoint(value, 1, false));
}

void DebugDropdown::Init(std::string_view label, const std::vector<std::string>& options, int initialIndex,
                         std::function<void(int)> onSelect) {
  SetText(_label, label);
  Engine::UI::Dropdown* dropdown = _dropdown.Get();
  if (!dropdown) return;
  dropdown->ClearOptions();
  dropdown->AddOptions(options);
  // The options must be in place before an index can select one of them. The silent setter and the
  // late subscription keep the initial choice from reaching onSelect.
  dropdown->SetValueWithoutNotify(initialIndex);
  if (onSelect) dropdown->onValueChanged.Add(this, std::move(onSelect));
}

void DebugInputField::Init(std::string_view label, std::string_view initialText,
                           std::function<void(const std::string&)> onChanged) {
  SetText(_label, label);
  Engine::UI::InputField* field = _inputField.Get();
  if (!field) return;
  // Set silently and before subscribing, so onChanged does not hear of the initial text.
  field->SetTextWithoutNotify(initialText);
  if (onChanged) field->onValueChanged.Add(this, std::move(onChanged));
}

}  // namespace VelmoraSDK::Module::Debug::DebugElements
