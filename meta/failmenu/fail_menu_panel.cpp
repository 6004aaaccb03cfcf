/*
 * Picks which of two menus opens each time the panel is enabled, and holds the one shared slot for
 * the revive handler.
 */
#include "meta/failmenu/fail_menu_panel.hpp"

#include "engine/player.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(FailMenuPanel, "Game.Scripts.Runtime.UI.FailMenuPanel", "Game.Scripts.Runtime",
                .Field("_reviveGroup", &FailMenuPanel::_reviveGroup)
                .Field("_failGroup", &FailMenuPanel::_failGroup))

ReviveLevelRun::KillSectionEnemies& ReviveLevelRun::KillAllOnPlayerRevive() {
  // Empty until a handler is installed; calling an empty std::function throws, so test it before a
  // call.
  static KillSectionEnemies handler;
  return handler;
}

ENGINE_STATIC_RESET([] { ReviveLevelRun::KillAllOnPlayerRevive() = nullptr; })

void FailMenuPanel::Awake() { menuGroup_ = GetComponent<Tarnwick::Components::Runtime::MenuGroup>(); }

void FailMenuPanel::OnEnable() {
  if (Tarnwick::Components::Runtime::MenuGroup* group = menuGroup_.Get()) group->CloseAllItems();
  const Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  // A missing hero counts as not revivable and leads to the fail group.
  const bool revivable = hero && hero->Dead() && hero->CanBeRevived();
  Tarnwick::Components::Runtime::Menu* next = revivable ? _reviveGroup.Get() : _failGroup.Get();
  if (next) next->Open();
}

}  // namespace Game::Scripts::Runtime::UI
