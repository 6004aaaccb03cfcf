#pragma once
// A trigger volume that kills whatever damagable enters it.

#include "engine/component.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/characters/damage.hpp"

namespace Game::Scripts::Runtime::Characters {

// Its own body is made kinematic and its collider a trigger when it is
// created. A collider entering it whose object or parents hold a damagable
// takes a certain kill with the zone as dealer. The zone has no team: a
// character applies no multiplier, and the hero refuses the hit.
class KillZone final : public Engine::Component, public IDamagable, public IDamagableProvider {
  ENGINE_OBJECT(KillZone, Engine::Component)
 public:
  KillZone() = default;

  bool Dead() const override { return false; }
  Team* GetTeam() const override { return nullptr; }
  Engine::Vector3 GetDamagablePosition() const override;
  DamageResult TakeDamage(const Damage& damage) override { return DamageResult::Fail(damage); }
  IDamagable* GetDamagable() override { return this; }

  void Awake() override;
  void OnTriggerEnter(Engine::Collider& other) override;

 private:
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<Engine::Collider> _collider;
};

}  // namespace Game::Scripts::Runtime::Characters
