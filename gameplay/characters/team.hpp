#pragma once
// Teams: allies and the damage factors a team applies to the teams it hits.

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/asset.hpp"

namespace Game::Scripts::Runtime::Characters {

class Team;

// One damage factor of a team: hits on TargetTeam are multiplied by Mutliplier.
struct DamageMultiplier {
  ENGINE_TYPE(DamageMultiplier)
 public:
  Engine::Ref<Team> TargetTeam;
  float Mutliplier = 1.f;

  // No target team, factor 2.
  static DamageMultiplier Default() { return DamageMultiplier{nullptr, 2.f}; }
};

class Team final : public Engine::Asset, public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(Team, Engine::Asset)
 public:
  Team() = default;

  // Authored.
  std::vector<Engine::Ref<Team>> _allies;
  std::vector<DamageMultiplier> _multipliers;

  // Whether this team lists `other` among its allies.
  bool IsAlly(const Team* other) const;
  bool TryGetMultiplier(const Team* target, DamageMultiplier& multiplier) const;

  // True when either team is none, else whether the victim's team lists the
  // attacker's team among its allies.
  static bool IsNullOrAlly(const Team* attackingTeam, const Team* victimTeam);
  // amount x the attacking team's factor for the victim's team, when both
  // teams are given and there is one; otherwise amount. A factor of 0 gives 0
  // (also for an infinite amount, which would otherwise be NaN).
  static float ApplyMultipliers(const Team* attackingTeam, const Team* victimTeam, float amount);

  // The shared empty team, made anew once the stored one is destroyed.
  static Team* Default();

  // Rebuilds the look-up tables from the authored lists. A second entry for
  // one target team logs an error and the first stays; entries without a
  // team are skipped.
  void OnBeforeSerialize() override {}
  void OnAfterDeserialize() override;

 private:
  // Keyed by instance id, which is never reused.
  std::unordered_set<int> _teamsSet;
  std::unordered_map<int, DamageMultiplier> _multipliersDict;
};

}  // namespace Game::Scripts::Runtime::Characters
