/*
 * Keeps the chosen index valid as options and value change: each write to value_ goes through
 * Clamped or resets it to 0. SetValue is the one path that raises onValueChanged; the registered
 * properties, ClearOptions and SetValueWithoutNotify change state silently.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

namespace Engine::UI {

struct DropdownFields {
  static std::vector<Dropdown::OptionData> Options(const Dropdown& d) { return d.options_; }
  // The new list may be shorter, so the index is clamped again: index 4 with two new options
  // becomes 1.
  static void SetOptions(Dropdown& d, std::vector<Dropdown::OptionData> v) {
    d.options_ = std::move(v);
    d.value_ = d.Clamped(d.value_);
  }
  static int Value(const Dropdown& d) { return d.value_; }
  static void SetValue(Dropdown& d, int v) { d.value_ = d.Clamped(v); }
};

ENGINE_REGISTER(Dropdown::OptionData, "Engine.UI.Dropdown+OptionData", "Engine", .Field("text", &Dropdown::OptionData::text))
// Authored fields are stored as written, without notifying.
ENGINE_REGISTER(Dropdown, "Engine.UI.Dropdown", "Engine",
                .Field("interactable", &Dropdown::interactable)
                .Property<std::vector<Dropdown::OptionData>>("options", &DropdownFields::Options,
                                                             &DropdownFields::SetOptions)
                .Property<int>("value", &DropdownFields::Value, &DropdownFields::SetValue))

int Dropdown::Clamped(int index) const {
  if (options_.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options_.reserve(options_.size() + texts.size());
  for (const std::string& text : texts) options_.push_back(OptionData{text});
}

// With three options, SetValue(7) stores 2 and raises 2; a following SetValue(9) raises nothing.
// The index is stored first, so handlers already read the new value().
void Dropdown::SetValue(int index) {
  const int next = Clamped(index);
  if (next == value_) return;
  value_ = next;
  onValueChanged.Raise(next);
}

void Dropdown::SetValueWithoutNotify(int index) { value_ = Clamped(index); }

const std::string& Dropdown::captionText() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return options_.empty() ? none : options_[static_cast<std::size_t>(value_)].text;
}

}  // namespace Engine::UI
