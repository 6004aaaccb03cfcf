#pragma once
// Plays levels through headless: each level runs until the level manager
// completes it or the level run fails it, then the next one loads (a failed
// one again) behind the transition screen: from the screens between levels
// when the content has them, else from the driver. One line
// per level tells its outcome, kills, shots, ropes, sections and simulated
// seconds, and a second one the economy once the screens after it are done
// (when the next level loads, or at the end of the run); a level that does not end within the time-out is told and ends
// the run. The level manager's events are logged as they come.

#include <string>

namespace Game::Headless {

class LevelDriver {
 public:
  // No levels: the driver does nothing.
  LevelDriver(int levels, float timeoutSeconds) : levels_(levels), timeoutSeconds_(timeoutSeconds) {}
  LevelDriver(const LevelDriver&) = delete;
  LevelDriver& operator=(const LevelDriver&) = delete;

  // Before start-up: hears the level manager and the level run from the
  // first load on. The driver must outlive the run.
  void Attach();
  // After each frame.
  void Frame();

  bool playing() const { return levels_ > 0; }
  // Every level asked for has ended, or one timed out.
  bool finished() const { return playing() && (played_ >= levels_ || timedOut_); }
  bool timedOut() const { return timedOut_; }
  int levels() const { return levels_; }
  int completed() const { return completed_; }
  // The economy line of the last level ended, unless it was printed.
  void PrintEconomy();

 private:
  struct Run {
    std::string level;
    std::string outcome;  // empty while it runs
    int kills = 0, shots = 0, ropes = 0, sections = 0;
    double startedAt = 0.0;
    bool running = false;
  };
  void End(const char* outcome);

  int levels_;
  float timeoutSeconds_;
  Run run_;
  // When the driver began to wait for the current level (its load counts
  // toward the time-out too: a level that never loads ends the run).
  double waitingSince_ = 0.0;
  int played_ = 0;
  int completed_ = 0;
  bool timedOut_ = false;
  bool economyPending_ = false;
};

}  // namespace Game::Headless
