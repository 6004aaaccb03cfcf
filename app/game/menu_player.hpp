#pragma once
// A scripted player for the screens between levels. Each frame it looks for
// the screen that is open, picks a button by simple rules (claim what is
// free, open chests while it holds keys, take the multiplier only when it
// is free, revive once per level, decline offers and the rating) and taps
// it with one finger through the engine's pointer input, as a person would.
// One log line tells each screen reached and each tap.

#include <string>
#include <vector>

#include "app/game/aimer.hpp"
#include "app/game/lobby_player.hpp"
#include "engine/component.hpp"

namespace Tarnwick::Core::Runtime::Debugging {
class DebugPanel;
}  // namespace Tarnwick::Core::Runtime::Debugging

namespace Game::Headless {

class MenuPlayer {
 public:
  MenuPlayer() = default;
  MenuPlayer(const MenuPlayer&) = delete;
  MenuPlayer& operator=(const MenuPlayer&) = delete;

  // Before start-up: a new level gives a new revive.
  void Attach();
  // After each frame: a held finger lifts; otherwise the open screen, if
  // any, gets its tap.
  void Frame();

  // Taps made so far, and whether a screen is open now.
  int taps() const { return taps_; }
  bool onScreen() const { return !screen_.empty(); }

 private:
  // The screen that is open and the button to tap on it; none when no
  // screen is open or it wants no tap now. `back`: leave it with the back key.
  Engine::Component* Choose(std::string& screen, std::string& why, bool& back);
  void Tap(Engine::Component& button, const std::string& why);
  void CloseDebugPanelsOpenedByBack();

  std::string screen_;
  bool pressed_ = false;
  bool backHeld_ = false;
  // The debug panels shown when the back key went down.
  std::vector<Engine::Ref<Tarnwick::Core::Runtime::Debugging::DebugPanel>> shownBeforeBack_;
  int wait_ = 0;  // frames before the next look
  bool revived_ = false;
  double reviveTappedAt_ = -1.0;
  int taps_ = 0;
  Engine::Ref<Engine::Component> lastTapped_;
  double lastTapAt_ = 0.0;
};

// One finger for a frame of play: the screens between levels (and the
// revive offer) take it from the aimer, then the main menu between levels;
// a press one of them holds lifts before another presses.
inline void PlayWithOneFinger(MenuPlayer& menus, LobbyPlayer& lobby, Aimer& aimer) {
  menus.Frame();
  if (menus.onScreen()) {
    if (aimer.fingerDown()) aimer.Frame();
    if (lobby.fingerDown()) lobby.Frame();
    return;
  }
  if (!aimer.fingerDown()) lobby.Frame();
  if (!lobby.busy() || aimer.fingerDown()) aimer.Frame();
}

}  // namespace Game::Headless
