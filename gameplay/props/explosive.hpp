#pragma once
// What a prop asks of the explosion it spawns (the grenade prefab's root
// carries a component implementing this): the damage it deals, colliders it
// must not hit, and going off at once.

#include <vector>

#include "engine/physics/collider.hpp"
#include "gameplay/characters/damage.hpp"

namespace Game::Scripts::Runtime::Props {

class IExplosive {
  ENGINE_TYPE(IExplosive)
 public:
  virtual ~IExplosive() = default;
  virtual void SetDamage(const Characters::Damage& damage) = 0;
  virtual void SetCollidersIgnoreMatrix(const std::vector<Engine::Collider*>& colliders) = 0;
  virtual void Explode() = 0;
};

}  // namespace Game::Scripts::Runtime::Props

namespace Game::Scripts::Runtime::Props {

// What a rider asks of the grenade thrower on its weapon (a component on the
// weapon's object implements this).
class IGrenadeThrower {
  ENGINE_TYPE(IGrenadeThrower)
 public:
  virtual ~IGrenadeThrower() = default;
  virtual void SetTarget(Engine::Transform* target) = 0;
  // Throws one grenade at the target, not hitting `ignore`.
  virtual void OnAttack(const std::vector<Engine::Collider*>& ignore) = 0;
};

}  // namespace Game::Scripts::Runtime::Props
