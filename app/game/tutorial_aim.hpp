#pragma once
// The scripted finger's eye for the gameplay tutorials: while a tutorial's
// marker points at something, the finger taps there (as a player follows
// the hint) instead of picking an enemy itself.

#include "engine/math_types.hpp"

namespace Game::Headless {

class TutorialAim {
 public:
  TutorialAim() = delete;

  // The screen point (pixels) under the world point a tutorial marker
  // covered in the last frame; false when none points anywhere on screen.
  static bool TapPoint(Engine::Vector2& point);

  // After each frame, before the aimer's own turn: true when the tutorial
  // took the finger this frame (pressed or lifted it, or waits to press
  // again), false to leave the frame to the aimer. A finger the aimer still
  // holds is left for the aimer to lift, and a hint whose taps keep missing
  // (three in a row) is left to the aimer too.
  static bool Frame();
};

}  // namespace Game::Headless
