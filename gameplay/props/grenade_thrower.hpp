#pragma once
// An enemy weapon that lobs pooled grenades on a ballistic arc at its target.

#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/props/grenade.hpp"

namespace Game::Scripts::Runtime::Hero {
class WeaponItemComponent;
}

namespace Game::Scripts::Runtime::Props {

class GrenadeThrower final : public Engine::Component, public IGrenadeThrower {
  ENGINE_OBJECT(GrenadeThrower, Engine::Component)
 public:
  GrenadeThrower() = default;

  void SetTarget(Engine::Transform* target) override { _target = target; }
  // The next frame throws one grenade that ignores these colliders.
  void OnAttack(const std::vector<Engine::Collider*>& colliders) override;
  // Throws InvalidOperationError without a target.
  void Attack();
  Characters::Damage ConstructDamage() const;

  // The grenades thrown and not yet back in their pool.
  std::size_t GrenadesInFlight() const { return _inFlight.size(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Authored, in this order.
  float _damage = 35.f;
  Tarnwick::Pooling::Runtime::PoolObjectReference<Grenade> _grenadesPool;
  float _angle = 45.f;  // degrees
  Tarnwick::Core::Runtime::Optional<float> _disableIgnoreCollisionsAfter;
  int _gizmosSegments = 12;

 private:
  void OnGrenadeReleased(Grenade* grenade);
  Engine::Routine ResetIgnoreLater(Engine::Ref<Grenade> grenade, float seconds);

  Engine::Ref<Engine::Transform> _target;
  std::vector<Engine::Ref<Grenade>> _inFlight;
  std::vector<std::pair<Engine::Ref<Grenade>, Engine::RoutineHandle>> _pendingResets;
  Engine::Ref<Hero::WeaponItemComponent> _weapon;
  bool _attackRequested = false;
  std::vector<Engine::Ref<Engine::Collider>> _ignoredColliders;
  std::vector<Engine::Collider*> _ignoredScratch;
};

}  // namespace Game::Scripts::Runtime::Props
