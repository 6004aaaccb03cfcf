#pragma once
// A dropdown: a list of option texts and the index of the chosen one.
// SetValue stands for the user picking an option as well as for code.

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Engine::UI {

class Dropdown final : public Component {
  ENGINE_OBJECT(Dropdown, Component)
 public:
  struct OptionData {
    ENGINE_TYPE(OptionData)
   public:
    std::string text;
  };

  Dropdown() = default;

  bool interactable = true;

  const std::vector<OptionData>& options() const { return options_; }
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);

  // The chosen index; 0 while there are no options.
  int value() const { return value_; }
  // Kept inside the options; raises onValueChanged when the index changed.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // The text of the chosen option, empty without options.
  const std::string& captionText() const;

  Event<int> onValueChanged;

 private:
  friend struct DropdownFields;
  int Clamped(int index) const;

  std::vector<OptionData> options_;
  int value_ = 0;
};

}  // namespace Engine::UI
