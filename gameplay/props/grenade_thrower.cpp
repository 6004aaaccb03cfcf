/*
 * Turns an attack request into one thrown grenade on the next Update and follows that grenade
 * until its pool takes it back. Attack works out the launch velocity, prepares a pooled grenade
 * and records it in _inFlight. The grenade's release event leads to OnGrenadeReleased, which
 * removes the record and any pending collider reset. Destroying the thrower returns the grenades
 * still out.
 */
#include "gameplay/props/grenade_thrower.hpp"

#include <algorithm>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "gameplay/hero/weapon_item_component.hpp"
#include "gameplay/props/projectile_math.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(GrenadeThrower, "Game.Scripts.Runtime.Props.GrenadeThrower", "Game.Scripts.Runtime",
                .Field("_damage", &GrenadeThrower::_damage)
                .Field("_grenadesPool", &GrenadeThrower::_grenadesPool)
                .Field("_angle", &GrenadeThrower::_angle)
                .Field("_disableIgnoreCollisionsAfter", &GrenadeThrower::_disableIgnoreCollisionsAfter)
                .Field("_gizmosSegments", &GrenadeThrower::_gizmosSegments)
                .Implements<IGrenadeThrower>())

void GrenadeThrower::Awake() { _weapon = GetComponent<Hero::WeaponItemComponent>(); }

// Several calls before the next Update give one throw, with the colliders of the last call. They
// are kept as Refs because one may be destroyed in the meantime.
void GrenadeThrower::OnAttack(const std::vector<Engine::Collider*>& colliders) {
  _ignoredColliders.clear();
  for (Engine::Collider* collider : colliders) _ignoredColliders.emplace_back(collider);
  _attackRequested = true;
}

void GrenadeThrower::Update() {
  if (!_attackRequested) return;
  // Cleared before Attack, which throws without a target; otherwise the same request would fail
  // again every frame.
  _attackRequested = false;
  Attack();
}

Characters::Damage GrenadeThrower::ConstructDamage() const {
  Hero::WeaponItemComponent* weapon = _weapon.Get();
  return Characters::Damage(_damage, true, Engine::Vector3(0.f), weapon ? weapon->Damagable() : nullptr, false);
}

void GrenadeThrower::Attack() {
  Engine::Transform* target = _target.Get();
  if (!target) throw Engine::InvalidOperationError("The grenade thrower has no target.");
  Engine::Vector3 plantar(0.f);
  float speed = 0.f;
  float yOffset = 0.f;
  const Engine::Vector3 from = transform()->position();
  // Computed before the pool is asked, so a missing target takes no grenade. If the angle cannot
  // reach the target, the velocity is zero and the grenade is still released.
  const Engine::Vector3 velocity = ProjectileMath::GetProjectileVelocity(
      from, target->position(), _angle * Engine::Math::Deg2Rad, plantar, speed, yOffset);
  Grenade* grenade = _grenadesPool.Get();
  if (!grenade) return;
  grenade->transform()->SetPositionAndRotation(from, Engine::Math::Identity());
  _ignoredScratch.clear();
  for (const auto& collider : _ignoredColliders) {
    if (Engine::Collider* live = collider.Get()) _ignoredScratch.push_back(live);
  }
  grenade->SetCollidersIgnoreMatrix(_ignoredScratch);
  grenade->SetDamage(ConstructDamage());
  grenade->StartExplodeTimer();
  grenade->SetVelocity(velocity);

  const Engine::Ref<Grenade> ref(grenade);
  // A grenade already tracked keeps its one subscription; adding a second would call the handler
  // twice per release.
  if (std::find(_inFlight.begin(), _inFlight.end(), ref) != _inFlight.end()) return;
  _inFlight.push_back(ref);
  grenade->ReleasedToPool().Add(this, &GrenadeThrower::OnGrenadeReleased);
  if (_disableIgnoreCollisionsAfter.Enabled) {
    _pendingResets.emplace_back(ref, StartCoroutine(ResetIgnoreLater(ref, _disableIgnoreCollisionsAfter.Value)));
  }
}

Engine::Routine GrenadeThrower::ResetIgnoreLater(Engine::Ref<Grenade> grenade, float seconds) {
  co_await Engine::Seconds(seconds);
  // The grenade may have been destroyed during the wait.
  if (Grenade* live = grenade.Get()) live->ResetCollidersIgnoreMatrix();
}

void GrenadeThrower::OnGrenadeReleased(Grenade* grenade) {
  const Engine::Ref<Grenade> ref(grenade);
  auto found = std::find(_inFlight.begin(), _inFlight.end(), ref);
  if (found == _inFlight.end()) return;
  _inFlight.erase(found);
  grenade->ReleasedToPool().Remove(this, &GrenadeThrower::OnGrenadeReleased);
  // A reset left running would strike the grenade after its reuse and end the collider ignores of
  // its next throw too early.
  auto pending = std::find_if(_pendingResets.begin(), _pendingResets.end(),
                              [&](const auto& entry) { return entry.first == ref; });
  if (pending != _pendingResets.end()) {
    StopCoroutine(pending->second);
    _pendingResets.erase(pending);
  }
}

void GrenadeThrower::OnDestroy() {
  // Each return removes its grenade from the set: walk a copy.
  const std::vector<Engine::Ref<Grenade>> inFlight = _inFlight;
  for (const auto& ref : inFlight) {
    if (Grenade* grenade = ref.Get()) grenade->ReturnToPool();
  }
}

}  // namespace Game::Scripts::Runtime::Props
