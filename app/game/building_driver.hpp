#pragma once
// The headless player on the building screen: after each completed level it
// holds the build button for a while, as a player spends the banked
// currency on the house being built, and claims the piggy bank when it is
// full. What it spent is logged.

namespace Game::Headless {

class BuildingDriver {
 public:
  explicit BuildingDriver(bool enabled, float holdSeconds = 1.5f) : enabled_(enabled), holdSeconds_(holdSeconds) {}
  BuildingDriver(const BuildingDriver&) = delete;
  BuildingDriver& operator=(const BuildingDriver&) = delete;

  // Before start-up. The driver must outlive the run.
  void Attach();
  // After each frame.
  void Frame();
  // Lets go of the button (before quitting).
  void Release();

  int spent() const { return spent_; }

 private:
  bool enabled_;
  float holdSeconds_;
  double releaseAt_ = -1.0;  // game time; negative while not holding
  int balanceAtPress_ = 0;
  int spent_ = 0;
};

}  // namespace Game::Headless
