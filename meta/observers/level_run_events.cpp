/*
 * Owns the level run's events in one shared static object and hands out references to them, so
 * sources and listeners need not know each other. ToDamageHit flattens a damage result into the
 * plain values that listeners read.
 */
#include "meta/observers/level_run_events.hpp"

#include "engine/player.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/team.hpp"

namespace Game::Scripts::Runtime::GameObservers {

namespace {
struct Events {
  Engine::Event<> levelFailed;
  Engine::Event<const DamageHit&> damaged;
  Engine::Event<> detached;
  Engine::Event<> hostageSaved;
};
// Built on first use, so static initialisers elsewhere may ask for an event in any order.
Events& E() {
  static Events events;
  return events;
}
// Clears the listeners but keeps the event objects, so references already handed out stay valid.
ENGINE_STATIC_RESET([] {
  E().levelFailed.Clear();
  E().damaged.Clear();
  E().detached.Clear();
  E().hostageSaved.Clear();
})
}  // namespace

Engine::Event<>& LevelRunEvents::SectionsManagerLevelFailed() { return E().levelFailed; }
Engine::Event<const DamageHit&>& LevelRunEvents::DamagableCharacterDamaged() { return E().damaged; }
Engine::Event<>& LevelRunEvents::DetachableEquipmentDetached() { return E().detached; }
Engine::Event<>& LevelRunEvents::HostageSaved() { return E().hostageSaved; }

DamageHit LevelRunEvents::ToDamageHit(const Characters::DamageResult& result) {
  DamageHit hit;
  hit.Successful = result.Successful;
  hit.CauseOfDeath = result.CauseOfDeath;
  hit.IsCritical = result.Damage.IsCritical;
  // Without a dealer the team stays null, so listeners must allow for that.
  if (Characters::IDamagable* dealer = result.Damage.Dealer.Get()) hit.DealerTeam = dealer->GetTeam();
  return hit;
}

}  // namespace Game::Scripts::Runtime::GameObservers
