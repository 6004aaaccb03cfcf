/*
 * Turns collisions off and on between the colliders gathered from a group's own hierarchy and a
 * set given by callers. Awake must run first, since it fills the own set that each later call
 * pairs with the ignored one. Both sets hold handles, so colliders destroyed in the meantime drop
 * out when a pair is applied.
 */
#include "gameplay/characters/colliders_ignore_group.hpp"

#include <algorithm>

#include "engine/physics/physics.hpp"
#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CollidersIgnoreGroup, "Game.Scripts.Runtime.Characters.CollidersIgnoreGroup", "Game.Scripts.Runtime")

namespace {

// Shared by every group while it collects.
std::vector<Engine::Collider*>& CollectBuffer() {
  static std::vector<Engine::Collider*> buffer;
  return buffer;
}

void AddOnce(std::vector<Engine::Ref<Engine::Collider>>& set, Engine::Collider* c) {
  if (!c) return;
  if (std::none_of(set.begin(), set.end(), [c](const Engine::Ref<Engine::Collider>& r) { return r.Get() == c; }))
    set.emplace_back(c);
}

}  // namespace

ENGINE_STATIC_RESET([] { CollectBuffer().clear(); })

void CollidersIgnoreGroup::Awake() {
  _ignoredColliders.clear();
  _ownColliders.clear();
  std::vector<Engine::Collider*>& buffer = CollectBuffer();
  buffer.clear();
  gameObject()->GetComponentsInChildren(buffer, false);
  for (Engine::Collider* c : buffer) AddOnce(_ownColliders, c);
  buffer.clear();
}

void CollidersIgnoreGroup::SetCollidersIgnoreMatrix(const std::vector<Engine::Collider*>& colliders,
                                                    bool resetPrevious) {
  if (resetPrevious) ResetIgnoreMatrixAndClearColliders();
  for (Engine::Collider* c : colliders) AddOnce(_ignoredColliders, c);
  SetCollidersIgnoreMatrix(true);
}

void CollidersIgnoreGroup::SetCollidersIgnoreMatrix(bool ignore) {
  for (const Engine::Ref<Engine::Collider>& ignored : _ignoredColliders)
    if (Engine::Collider* other = ignored.Get()) SetColliderIgnore(other, ignore);
}

void CollidersIgnoreGroup::ResetIgnoreMatrixAndClearColliders() {
  // Collisions must be restored while the set still lists them; clearing first would leave those
  // pairs ignored with no record to undo them.
  SetCollidersIgnoreMatrix(false);
  _ignoredColliders.clear();
}

// Acts on the pairs directly without recording the collider, so a later reset does not undo it
// unless the collider is also in the ignored set.
void CollidersIgnoreGroup::SetColliderIgnore(Engine::Collider* collider, bool ignore) {
  if (!collider) return;
  for (const Engine::Ref<Engine::Collider>& own : _ownColliders)
    if (Engine::Collider* c = own.Get(); c && c != collider) Engine::Physics::IgnoreCollision(c, collider, ignore);
}

}  // namespace Game::Scripts::Runtime::Characters
