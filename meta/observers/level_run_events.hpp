#pragma once
// Notifications of the level run that the meta-game hears, each named as its
// source names it. Hits on characters come from DamagableCharacter::sDamaged
// (converted by ToDamageHit) and torn-off equipment from DetachableEquipment;
// the sources of the others are not part of this build yet and raise them
// here once they exist. Tests raise them directly.

#include "engine/event.hpp"
#include "engine/object.hpp"

namespace Game::Scripts::Runtime::Characters {
struct DamageResult;
}

namespace Game::Scripts::Runtime::GameObservers {

// What the kill income reads of one successful hit on a character: the
// character's damage result as its damage event delivers it, with the
// damage's agent and dealer already looked at.
struct DamageHit {
  // The damage result's Successful and CauseOfDeath.
  bool Successful = false;
  bool CauseOfDeath = false;
  // The damage's IsCritical (a head bone broke).
  bool IsCritical = false;
  // The damage's agent is a grenade; and that grenade's own explosion damage
  // has a drone as its dealer.
  bool AgentIsGrenade = false;
  bool GrenadeDealtByDrone = false;
  // The team of the damage's dealer; none without a dealer or a team.
  const Engine::Object* DealerTeam = nullptr;
};

struct LevelRunEvents {
  // SectionsManager.LevelFailed: the hero's revive was refused, just before
  // the game events' level failure.
  static Engine::Event<>& SectionsManagerLevelFailed();
  // DamagableCharacter.sDamaged: every successful hit on any character, the
  // killing one included, before the character's death events.
  static Engine::Event<const DamageHit&>& DamagableCharacterDamaged();
  // DetachableEquipment.sDetached: a rope tore a piece of equipment off a character.
  static Engine::Event<>& DetachableEquipmentDetached();
  // Hostage.sSaved: a freed hostage starts running to the hero.
  static Engine::Event<>& HostageSaved();

  // What the kill income reads of a character's damage result. The grenade
  // fields stay false until grenades exist.
  static DamageHit ToDamageHit(const Characters::DamageResult& result);
};

}  // namespace Game::Scripts::Runtime::GameObservers
