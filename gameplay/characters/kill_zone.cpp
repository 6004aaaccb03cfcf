/*
 * Makes its own body kinematic and its collider a trigger on Awake, then deals infinite damage to
 * the damagable found from each collider that enters.
 */
#include "gameplay/characters/kill_zone.hpp"

#include <limits>

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(KillZone, "Game.Scripts.Runtime.Characters.KillZone", "Game.Scripts.Runtime",
                .Implements<IDamagable>()
                .Implements<IDamagableProvider>())

Engine::Vector3 KillZone::GetDamagablePosition() const { return transform()->position(); }

void KillZone::Awake() {
  _rigidbody = GetComponent<Engine::Rigidbody>();
  _collider = GetComponent<Engine::Collider>();
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
  if (Engine::Collider* collider = _collider.Get()) collider->SetIsTrigger(true);
}

void KillZone::OnTriggerEnter(Engine::Collider& other) {
  IDamagable* victim = other.GetComponentInParent<IDamagable>();
  if (!victim) return;
  // No victim is remembered: one with several colliders is hit once for each that enters. The zone
  // passes itself as the dealer.
  victim->TakeDamage(Damage(std::numeric_limits<float>::infinity(), true, victim->GetDamagablePosition(), this, false));
}

}  // namespace Game::Scripts::Runtime::Characters
