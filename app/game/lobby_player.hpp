#pragma once
// The scripted player in the main menu between two won levels. It looks in
// the shop (opens an item on each page it can afford, then the stat levels
// it can afford), then on the buildings screen (claims a full piggy bank,
// holds the build button while it has building currency), then taps play.
// Every tap is a finger of the engine's pointer input where the button
// shows; what lies on top there takes it, as for a person. It acts only
// while the main menu is open, so never during a level or another screen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace Tarnwick::Components::Runtime {
class Menu;
}
namespace Game::Scripts::Runtime::UI {
class LobbySequencePoint;
}

namespace Game::Headless {

class LobbyPlayer {
 public:
  LobbyPlayer() = default;
  LobbyPlayer(const LobbyPlayer&) = delete;
  LobbyPlayer& operator=(const LobbyPlayer&) = delete;

  // After each frame: a finger down is held or lifted; otherwise the open
  // screen of the lobby, if any, gets its tap.
  void Frame();
  // Lifts a finger still down (before quitting).
  void Release();

  // The main menu is open, or the finger is still down.
  bool busy() const { return pressed_ || open_; }
  bool fingerDown() const { return pressed_; }
  int itemsOpened() const { return itemsOpened_; }
  int statsUpgraded() const { return statsUpgraded_; }
  int buildSteps() const { return buildSteps_; }
  int piggyBankClaims() const { return piggyBankClaims_; }

 private:
  enum class Check { None, Item, Stat, Build, Claim };
  Tarnwick::Components::Runtime::Menu* LobbyMenu();
  // The button for the next tap on the open screen, and how long to hold it
  // (frames; 0 is a tap). None: nothing to tap now.
  Engine::Component* Choose(std::string& screen, std::string& why, int& hold);
  void Press(Engine::Component& button, int holdFrames);
  // What the last tap was for, seen at the next look.
  void Verify();
  void Note(const std::string& screen);

  std::vector<Game::Scripts::Runtime::UI::LobbySequencePoint*> points_;  // reused by each look
  bool open_ = false;
  std::string screen_;
  bool pressed_ = false;
  int holdLeft_ = 0;
  int wait_ = 0;
  // This visit of the main menu.
  bool shopSeen_ = false, buildingsSeen_ = false, built_ = false;
  int tabsSeen_ = 0;
  int tapsThisVisit_ = 0;
  // What a tap chosen would mark and check; kept once the tap is made.
  struct Plan {
    bool shopSeen = false, buildingsSeen = false, built = false;
    int tabsSeen = 0;
    Check check = Check::None;
    Engine::Ref<Engine::Component> checked;
    std::int64_t before = 0;
    std::string label;
  };
  Plan plan_;
  // The last tap's purpose and what it should have changed.
  Check check_ = Check::None;
  Engine::Ref<Engine::Component> checked_;
  std::int64_t before_ = 0;
  std::string label_;
  int itemsOpened_ = 0, statsUpgraded_ = 0, buildSteps_ = 0, piggyBankClaims_ = 0;
};

}  // namespace Game::Headless
