// The character's registry of the ropes on its bones: new connections count
// as hits, and enough hits kill.
#include "gameplay/characters/damagable_character.hpp"

#include "engine/errors.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Characters {

Ropes::Rope* DamagableCharacter::RopeKey::Get() const {
  // The cast is unchecked and bones use the same key type, so this may be called only on keys made
  // from a rope.
  return static_cast<Ropes::Rope*>(Engine::detail::ResolveSlot(index, generation));
}

DamagableCharacter::RopeKey DamagableCharacter::KeyOf(const Ropes::Rope& rope) {
  return {rope.slotIndex(), rope.slotGeneration()};
}

// A rope already held by this bone returns before anything is counted or raised. With a limit of
// 3, the third new connection deals the infinite damage; ropes registered with isNewConnection
// false raise the event but add no hit.
void DamagableCharacter::RegisterRope(Ropes::Rope& rope, BoneComponent* boneComponent,
                                      const Ropes::ConnectedPoint& point, bool isNewConnection) {
  if (!boneComponent) throw Engine::ArgumentNullError("A rope was registered on a character without its bone.");
  RopeSet& set = _ropes[KeyOf(*boneComponent)];
  if (!set.insert(KeyOf(rope)).second) return;
  ++_connectedRopesCount;
  _ropeConnected.Raise(rope, boneComponent, point);
  if (!isNewConnection || _dead) return;
  ++_hits;
  const int killHits = KillHitsCount();
  // The character is its own dealer here, and the hit bypasses the delay, so a recent hit cannot
  // block it.
  if (killHits > 0 && _hits >= killHits) TakeDamage(Damage::Infinity(this));
}

void DamagableCharacter::UnregisterRope(Ropes::Rope& rope, BoneComponent* boneComponent,
                                        const Ropes::ConnectedPoint& point) {
  if (!boneComponent) throw Engine::ArgumentNullError("A rope was unregistered from a character without its bone.");
  auto entry = _ropes.find(KeyOf(*boneComponent));
  if (entry == _ropes.end()) return;
  // An unknown pair leaves both count and listeners alone, so a repeated call cannot lower the
  // count twice.
  if (entry->second.erase(KeyOf(rope)) == 0) return;
  --_connectedRopesCount;
  _ropeDisconnected.Raise(rope, boneComponent, point);
  // The listener may have changed the registry: look the bone up again.
  entry = _ropes.find(KeyOf(*boneComponent));
  if (entry != _ropes.end() && entry->second.empty()) _ropes.erase(entry);
}

// Appends to the caller's list without clearing it, skipping ropes that no longer exist.
void DamagableCharacter::EnumerateConnectedRopes(std::vector<Ropes::Rope*>& out) const {
  ForEachConnectedRope([&out](Ropes::Rope& rope) { out.push_back(&rope); });
}

}  // namespace Game::Scripts::Runtime::Characters
