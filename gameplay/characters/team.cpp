/*
 * Decides for a pair of teams whether a hit is friendly and how its damage is scaled, and hands
 * out a shared fallback team. The look-ups read tables keyed by instance id, which
 * OnAfterDeserialize fills from the authored lists, so a change to `_allies` or `_multipliers` has
 * no effect until that runs again.
 */
#include "gameplay/characters/team.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(DamageMultiplier, "Game.Scripts.Runtime.Characters.DamageMultiplier", "Game.Scripts.Runtime",
                .Field("TargetTeam", &DamageMultiplier::TargetTeam)
                .Field("Mutliplier", &DamageMultiplier::Mutliplier))
ENGINE_REGISTER(Team, "Game.Scripts.Runtime.Characters.Team", "Game.Scripts.Runtime",
                .Field("_allies", &Team::_allies)
                .Field("_multipliers", &Team::_multipliers))

namespace {
Engine::Ref<Team>& DefaultTeam() {
  static Engine::Ref<Team> team;
  return team;
}
}  // namespace

// Drops the shared handle, so the next call to Team::Default makes a new team.
ENGINE_STATIC_RESET([] { DefaultTeam().Reset(); })

bool Team::IsAlly(const Team* other) const { return other && _teamsSet.contains(other->GetInstanceID()); }

// `multiplier` is written only when the result is true; otherwise the caller's value stays as it
// was.
bool Team::TryGetMultiplier(const Team* target, DamageMultiplier& multiplier) const {
  if (!target) return false;
  auto it = _multipliersDict.find(target->GetInstanceID());
  if (it == _multipliersDict.end()) return false;
  multiplier = it->second;
  return true;
}

bool Team::IsNullOrAlly(const Team* attackingTeam, const Team* victimTeam) {
  if (!attackingTeam || !victimTeam) return true;
  // The victim's list decides, so an alliance can be one-sided: if A lists B but B does not list
  // A, B's hits on A are friendly while A's hits on B are not.
  return victimTeam->IsAlly(attackingTeam);
}

float Team::ApplyMultipliers(const Team* attackingTeam, const Team* victimTeam, float amount) {
  if (!attackingTeam || !victimTeam) return amount;
  DamageMultiplier m;
  if (!attackingTeam->TryGetMultiplier(victimTeam, m)) return amount;
  if (m.Mutliplier == 0.f) return 0.f;
  return amount * m.Mutliplier;
}

Team* Team::Default() {
  Engine::Ref<Team>& team = DefaultTeam();
  if (!team) {
    Team* made = Engine::Asset::CreateInstance<Team>();
    made->SetName("Default Team");
    team = made;
  }
  return team.Get();
}

// Both tables are emptied first, so a repeated run also forgets entries that have left the lists.
void Team::OnAfterDeserialize() {
  _teamsSet.clear();
  for (const Engine::Ref<Team>& ally : _allies)
    if (const Team* t = ally.Get()) _teamsSet.insert(t->GetInstanceID());
  _multipliersDict.clear();
  for (std::size_t i = 0; i < _multipliers.size(); ++i) {
    const DamageMultiplier& m = _multipliers[i];
    const Team* target = m.TargetTeam.Get();
    if (!target) {
      Engine::Debug::LogError(fmt::format("Team {0}: damage multiplier {1} has no target team; it is skipped.",
                                          name(), i),
                              this);
      continue;
    }
    if (!_multipliersDict.emplace(target->GetInstanceID(), m).second)
      Engine::Debug::LogError(
          fmt::format("Team {0}: a second damage multiplier for the team {1}; the first one is used.", name(),
                      target->name()),
          this);
  }
}

}  // namespace Game::Scripts::Runtime::Characters
