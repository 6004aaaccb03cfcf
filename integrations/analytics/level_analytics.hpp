#pragma once
// Feeds the level manager's events to the SDK's common game events: a level
// that finished loading starts, a completed level is won, a reloaded level
// is lost. The level number is the count of completed levels plus one; the
// level id is the level scene's name.

namespace VelmoraSDK::Module::Analytics {

class LevelAnalytics {
 public:
  // Once; a second call does nothing.
  static void Attach();
  static void Reset();
};

}  // namespace VelmoraSDK::Module::Analytics
