/*
 * Keeps a slider's value inside its range and reports changes. The setters for the range and the
 * whole-number mode store their field, then pass the current value back through SetValue, so
 * clamping and notifying happen in one place. The registered properties go through SliderFields
 * instead, which writes the private fields directly.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

// Raw writes let the fields arrive in any order: a value of 50 written before a maxValue of 100 is
// not cut to the default maximum of 1.
struct SliderFields {
  static float Min(const Slider& s) { return s.minValue_; }
  static void SetMin(Slider& s, float v) { s.minValue_ = v; }
  static float Max(const Slider& s) { return s.maxValue_; }
  static void SetMax(Slider& s, float v) { s.maxValue_ = v; }
  static float Value(const Slider& s) { return s.value_; }
  static void SetValue(Slider& s, float v) { s.value_ = v; }
  static bool Whole(const Slider& s) { return s.wholeNumbers_; }
  static void SetWhole(Slider& s, bool v) { s.wholeNumbers_ = v; }
};

// Authored fields are stored as written, without notifying.
ENGINE_REGISTER(Slider, "Engine.UI.Slider", "Engine",
                .Property<float>("minValue", &SliderFields::Min, &SliderFields::SetMin)
                .Property<float>("maxValue", &SliderFields::Max, &SliderFields::SetMax)
                .Property<float>("value", &SliderFields::Value, &SliderFields::SetValue)
                .Property<bool>("wholeNumbers", &SliderFields::Whole, &SliderFields::SetWhole)
                .Field("interactable", &Slider::interactable))

float Slider::Clamped(float value) const {
  // std::clamp needs its low bound not above its high one, so a reversed range is put in order
  // first.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  const float clamped = std::clamp(value, lo, hi);
  return wholeNumbers_ ? std::nearbyint(clamped) : clamped;
}

void Slider::SetMinValue(float min) {
  minValue_ = min;
  SetValue(value_);
}

void Slider::SetMaxValue(float max) {
  maxValue_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

void Slider::SetValue(float value) {
  const float next = Clamped(value);
  if (next == value_) return;
  // Stored before raising, so a handler that reads the value sees the new one.
  value_ = next;
  onValueChanged.Raise(next);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamped(value); }

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A reversed range still works below: from 10 to 0, a value of 4 gives
  // -6 / -10 = 0.6.
  if (minValue_ == maxValue_) return 0.f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

}  // namespace Engine::UI
