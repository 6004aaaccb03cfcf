#pragma once
// Immediate-mode drawing from OnGUI: buttons and labels placed by screen
// rectangles. The headless player draws nothing; it records what each frame
// drew, and tests read the record and click buttons by their text.
//
//   void OnGUI() override {
//     if (Engine::GUI::Button({50, 160, 800, 100}, "Reload", style)) Reload();
//   }

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_types.hpp"

namespace Engine {

struct GUIStyle {
  std::string name;
  int fontSize = 0;  // 0: the font's own size
};

struct GUISkin {
  GUIStyle label{"label", 0};
  GUIStyle button{"button", 0};
};

class GUI {
 public:
  // The default skin; copy its styles to change them.
  static GUISkin& skin();

  // True in the pass where the button was clicked.
  static bool Button(const Rect& position, std::string_view text);
  static bool Button(const Rect& position, std::string_view text, const GUIStyle& style);
  static void Label(const Rect& position, std::string_view text);
  static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
};

// What the headless player keeps of the immediate-mode passes.
class GUIRecord {
 public:
  struct Control {
    enum class Kind { Label, Button };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    int fontSize = 0;
  };

  // The controls drawn in the current frame, in drawing order; after a frame
  // has run, those of that frame. Valid until the next control is drawn.
  static std::span<const Control> LastFrame();
  // The first control of LastFrame() with exactly this text; none when absent.
  static const Control* Find(std::string_view text);
  // A click on the first button with this text that the next frame draws.
  // A click that no button of that frame takes is dropped.
  static void QueueClick(std::string text);

  static void Reset();
};

}  // namespace Engine
