#pragma once
// The fail menu shown when the hero dies: it opens either the revive offer,
// while the hero may still be revived, or the plain fail screen.

#include <functional>

#include "binding/components/menu_group.hpp"
#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Hero {
class Player;
}

namespace Game::Scripts::Runtime::UI {

class FailMenuPanel : public Engine::Component {
  ENGINE_OBJECT(FailMenuPanel, Engine::Component)
 public:
  FailMenuPanel() = default;

  void Awake() override;
  // Closes every menu of its own group, then opens the revive group when the
  // hero is dead and may be revived, else the fail group.
  void OnEnable() override;

  // Authored.
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _reviveGroup;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _failGroup;

 private:
  Engine::Ref<Tarnwick::Components::Runtime::MenuGroup> menuGroup_;
};

// What a revive does to the level around the hero: the level run installs
// the killing of every enemy of the active section. The handler answers
// false when no section is active.
struct ReviveLevelRun {
  ReviveLevelRun() = delete;
  using KillSectionEnemies = std::function<bool(Hero::Player& hero)>;
  static KillSectionEnemies& KillAllOnPlayerRevive();
};

}  // namespace Game::Scripts::Runtime::UI
