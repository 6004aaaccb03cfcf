#pragma once
// The dealer of damage that has no attacker: a damagable that takes nothing.

#include "gameplay/characters/damage.hpp"

namespace Game::Scripts::Runtime::Characters {

class NullDamagable final : public IDamagable, public IDamagableProvider {
 public:
  // The one shared instance.
  static NullDamagable& Instance();

  bool Dead() const override { return false; }
  // The default team.
  Team* GetTeam() const override;
  Engine::Vector3 GetDamagablePosition() const override { return Engine::Vector3(0.f); }
  DamageResult TakeDamage(const Damage& damage) override { return DamageResult::Fail(damage); }
  IDamagable* GetDamagable() override { return this; }

 private:
  NullDamagable() = default;
};

}  // namespace Game::Scripts::Runtime::Characters
