#pragma once
// A one-line text input. SetText stands for the user typing as well as for
// code setting the text.

#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Engine::UI {

class InputField final : public Component {
  ENGINE_OBJECT(InputField, Component)
 public:
  InputField() = default;

  bool interactable = true;

  const std::string& text() const { return text_; }
  // Raises onValueChanged with the new text when it changed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text) { text_.assign(text.data(), text.size()); }

  Event<const std::string&> onValueChanged;

 private:
  std::string text_;
};

}  // namespace Engine::UI
