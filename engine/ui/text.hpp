#pragma once
// A text label. The headless player draws nothing; the label keeps the text
// it was given, which is what game code and tests read, and counts its lines
// with the document UI's deterministic text measure.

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
  int fontSize = 14;  // pixels
  // Shrinks the font to fit the rectangle when drawn (nothing is drawn headless).
  bool resizeTextForBestFit = false;

  const std::string& text() const { return text_; }
  // Reuses the label's storage.
  void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

  // Lines the text takes at its font size: each written line wraps at the
  // width of the RectTransform on its object (no wrapping without one).
  int lineCount() const;

 private:
  std::string text_;
};

// Sets the text of a label that may be missing or gone.
inline void SetText(const Ref<Text>& label, std::string_view text) {
  if (Text* t = label.Get()) t->SetText(text);
}

}  // namespace Engine::UI
