// What a revive does to the level: every enemy of the section the hero
// stands in dies, so he comes back to a cleared section.

#include <vector>

#include "engine/player.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"
#include "meta/failmenu/fail_menu_panel.hpp"

namespace Game::Scripts::Runtime::Level {

namespace {

bool KillActiveSectionEnemies(Hero::Player& hero) {
  LevelSection* section = LevelSection::ActiveSection();
  if (!section) return false;
  std::vector<Characters::Enemy*> enemies;
  for (const Engine::Ref<Characters::Enemy>& enemy : section->Enemies())
    if (Characters::Enemy* live = enemy.Get()) enemies.push_back(live);
  Characters::Enemy::KillAllOnPlayerRevive(enemies, &hero);
  return true;
}

// Installed at every start-up: the handler is cleared with the other static state.
void Install() { UI::ReviveLevelRun::KillAllOnPlayerRevive() = &KillActiveSectionEnemies; }

}  // namespace

ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterCodeLoad, &Install)

}  // namespace Game::Scripts::Runtime::Level
