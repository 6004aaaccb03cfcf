/*
 * Counts a label's lines by splitting its text at newlines and dividing each piece's measured
 * width by the rectangle's width, rounded up, without looking for word breaks.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/document/visual_element.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Engine::UI {

ENGINE_REGISTER(Text, "Engine.UI.Text", "Engine",
                .Property<std::string>("text", [](const Text& t) { return t.text(); },
                                       [](Text& t, std::string v) { t.SetText(v); })
                .Field("font", &Text::font)
                .Field("fontSize", &Text::fontSize)
                .Field("resizeTextForBestFit", &Text::resizeTextForBestFit))

int Text::lineCount() const {
  const RectTransform* rect = GetComponent<RectTransform>();
  const float width = rect ? rect->rect().width : 0.f;
  const float size = static_cast<float>(fontSize > 0 ? fontSize : 0);
  int lines = 0;
  std::string_view rest = text_;
  // Runs at least once, so empty text counts as one line, and a text ending in a newline counts
  // one more after it.
  for (;;) {
    const std::size_t end = rest.find('\n');
    const float lineWidth = UIElements::MeasureText(rest.substr(0, end), size).x;
    // Capped, so a degenerate rectangle cannot overflow the count.
    lines += width > 0.f && lineWidth > width ? static_cast<int>(std::min(std::ceil(lineWidth / width), 1e6f)) : 1;
    // The total is at most a million before each addition, and one piece adds at most a million,
    // so the int cannot overflow.
    if (lines > 1000000) return 1000000;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace Engine::UI
