#pragma once
// A scripted finger for the headless game: each time the hero can shoot it
// picks a live enemy of the active section and taps it through the main
// camera, as a player would (two taps make a rope). It only injects pointer
// events; everything else is the game's own.

namespace Game::Headless {

class Aimer {
 public:
  Aimer() = default;
  Aimer(const Aimer&) = delete;
  Aimer& operator=(const Aimer&) = delete;

  // After each frame: a held finger lifts; otherwise, when the hero can
  // shoot, a finger presses on the target.
  void Frame();
  bool fingerDown() const { return pressed_; }

 private:
  bool pressed_ = false;
  int wait_ = 0;  // frames before the next press
};

}  // namespace Game::Headless
