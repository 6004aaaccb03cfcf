#pragma once
// The phone's screen: its size and density (the player's settings) and its
// safe area, the part not covered by notches and rounded corners.

#include "engine/math_types.hpp"

namespace Engine {

class Screen {
 public:
  Screen() = delete;

  // Pixels (PlayerSettings::screenWidth and screenHeight).
  static int width();
  static int height();
  // Dots per inch (PlayerSettings::dpi).
  static float dpi();

  // Pixels from the bottom-left corner. The whole screen unless a safe area
  // was set: a platform without notches has no insets.
  static Rect safeArea();
  // What the platform reports; tests and tools set it.
  static void SetSafeArea(const Rect& area);
  // Back to the whole screen.
  static void ResetSafeArea();
};

}  // namespace Engine
