#pragma once
// Player settings that game code changes at run time. The headless player
// records them; its simulated frames do not depend on them.

namespace Engine {

class Settings {
 public:
  Settings() = delete;

  // Frames per second the player aims for; -1 (the default) leaves it to the
  // platform.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Whether touch input reports more than one finger; on by default.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static void Reset();
};

}  // namespace Engine
