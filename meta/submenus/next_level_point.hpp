#pragma once
// The last stop of the queue after a won level: the next level loads behind
// the transition screen, as the level buttons load it.

#include "meta/submenus/sub_menu_sequence.hpp"

namespace Game::Scripts::Runtime::UI {

class NextLevelSequencePoint final : public SubMenuSequencePoint {
  ENGINE_OBJECT(NextLevelSequencePoint, SubMenuSequencePoint)
 public:
  NextLevelSequencePoint() = default;

  void Init() override {}
  void ForceCloseSubMenu() override {}
  void CompletedCloseSubMenu() override {}
  // A level manager is there and no load runs.
  bool ValidAutoOpenSubMenu() override;
  // Starts the load, then lets the queue go on.
  void ShowSubMenu(Continuation onComplete) override;

  // Loads the next level behind the transition screen when a level manager
  // is there and no load runs; false (logged) otherwise.
  static bool LoadNextLevel(const Engine::Object* context = nullptr);
};

}  // namespace Game::Scripts::Runtime::UI
