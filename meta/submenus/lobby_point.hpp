#pragma once
// The main menu between two won levels: the queue waits there while the
// player visits the shop and the buildings, and goes on to the next level
// when the menu closes (its play button).

#include "meta/submenus/sub_menu_sequence.hpp"

namespace Game::Scripts::Runtime::UI {

class LobbySequencePoint final : public MenuSequencePoint {
  ENGINE_OBJECT(LobbySequencePoint, MenuSequencePoint)
 public:
  LobbySequencePoint() = default;

  // Whenever it has a menu to show.
  bool ValidAutoOpenSubMenu() override { return Menu() != nullptr; }
  // Whether the menu is open now.
  bool Showing() const;
};

}  // namespace Game::Scripts::Runtime::UI
