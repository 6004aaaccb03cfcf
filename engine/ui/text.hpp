#pragma once
// A text label. The headless player lays out and draws nothing; the label
// keeps the text it was given, which is what game code and tests read.

#include <string>
#include <string_view>

#include "engine/ui/font.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine::UI {

class Text final : public Graphic {
  ENGINE_OBJECT(Text, Graphic)
 public:
  Text() = default;

  Ref<Font> font;

  const std::string& text() const { return text_; }
  // Reuses the label's storage.
  void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

 private:
  std::string text_;
};

}  // namespace Engine::UI
