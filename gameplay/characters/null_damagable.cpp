/*
 * Builds the one shared instance on first use and answers with the default team, not null.
 */
#include "gameplay/characters/null_damagable.hpp"

#include "gameplay/characters/team.hpp"

namespace Game::Scripts::Runtime::Characters {

NullDamagable& NullDamagable::Instance() {
  static NullDamagable instance;
  return instance;
}

Team* NullDamagable::GetTeam() const { return Team::Default(); }

}  // namespace Game::Scripts::Runtime::Characters
