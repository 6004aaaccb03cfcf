#include "engine/ui/input_field.hpp"

namespace Engine::UI {

ENGINE_REGISTER(InputField, "Engine.UI.InputField", "Engine",
                .Field("interactable", &InputField::interactable)
                .Property<std::string>("text", [](const InputField& f) { return f.text(); },
                                       [](InputField& f, std::string v) { f.SetTextWithoutNotify(v); }))

void InputField::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text.data(), text.size());
  onValueChanged.Raise(text_);
}

}  // namespace Engine::UI
