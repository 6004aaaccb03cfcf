#pragma once
// Plays levels through headless: a level counts as completed a set time
// after it loaded, when the driver completes it through the level manager and
// loads the next one. The level manager's events are logged as they come, so
// a run shows the walk.

namespace Game::Headless {

class LevelDriver {
 public:
  // No levels: the driver does nothing.
  LevelDriver(int levels, float levelSeconds) : levels_(levels), levelSeconds_(levelSeconds) {}
  LevelDriver(const LevelDriver&) = delete;
  LevelDriver& operator=(const LevelDriver&) = delete;

  // Before start-up: hears the level manager from the first load on. The
  // driver must outlive the run.
  void Attach();
  // After each frame.
  void Frame();

  bool playing() const { return levels_ > 0; }
  // Every level asked for is completed.
  bool finished() const { return playing() && completed_ >= levels_; }
  int levels() const { return levels_; }
  int completed() const { return completed_; }

 private:
  int levels_;
  float levelSeconds_;
  double completeAt_ = -1.0;  // game time; negative while no level waits
  int completed_ = 0;
};

}  // namespace Game::Headless
