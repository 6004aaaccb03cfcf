/*
 * Counts the menu as showing only while its object is active in the hierarchy; without a menu,
 * nothing shows.
 */
#include "meta/submenus/lobby_point.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(LobbySequencePoint, "Game.Scripts.Runtime.UI.LobbySequencePoint", "Game.Scripts.Runtime", )

bool LobbySequencePoint::Showing() const {
  const Tarnwick::Components::Runtime::Menu* menu = Menu();
  return menu && menu->gameObject()->activeInHierarchy();
}

}  // namespace Game::Scripts::Runtime::UI
