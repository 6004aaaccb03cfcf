#pragma once
// A slider control: a value between a minimum and a maximum. SetValue stands
// for the user dragging the handle as well as for code moving it.

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Engine::UI {

class Slider final : public Component {
  ENGINE_OBJECT(Slider, Component)
 public:
  Slider() = default;

  // Whether the user can move it; code still can.
  bool interactable = true;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Both keep the value inside the range (notifying when it moves).
  void SetMinValue(float min);
  void SetMaxValue(float max);
  // Whole numbers only: values round to the nearest integer (halves to even).
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  // Clamped to the range; raises onValueChanged with the new value when it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // Where the value lies in the range, 0 to 1; 0 when the range is empty.
  float normalizedValue() const;

  Event<float> onValueChanged;

 private:
  friend struct SliderFields;
  float Clamped(float value) const;

  float minValue_ = 0.f;
  float maxValue_ = 1.f;
  float value_ = 0.f;
  bool wholeNumbers_ = false;
};

}  // namespace Engine::UI
