#pragma once
// Contact damage: what touches the dealer takes damage at a fixed interval.
// The spike wall built on it also pulls its victims' bodies onto its plane.

#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/physics/physics_types.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/team.hpp"

namespace Game::Scripts::Runtime::Props {

class DamageDealer final : public Engine::Component,
                           public Characters::IDamagable,
                           public Characters::IDamagableProvider {
  ENGINE_OBJECT(DamageDealer, Engine::Component)
 public:
  DamageDealer() = default;

  Characters::DamageResult::Event& DamagedDealt() { return _damagedDealt; }
  // The damagables in contact, in the order they came (gone ones skipped).
  std::vector<Characters::IDamagable*> CurrentDamagables() const;
  const std::vector<Characters::DamageResult>& GetLastDamageResults() const { return _lastResults; }

  bool Dead() const override { return false; }
  Characters::Team* GetTeam() const override { return _team.Get(); }
  Engine::Vector3 GetDamagablePosition() const override;
  Characters::DamageResult TakeDamage(const Characters::Damage& damage) override {
    return Characters::DamageResult::Fail(damage);
  }
  IDamagable* GetDamagable() override { return this; }

  void Update() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnCollisionExit(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnTriggerExit(Engine::Collider& other) override;

  // Authored, in this order.
  Engine::Ref<Characters::Team> _team;
  float _damageInterval = 0.2f;
  float _damage = 100.f;
  bool _useTrigger = false;

 private:
  struct Contact {
    Characters::DamagableRef damagable;
    Engine::Vector3 point{0.f};
  };
  void Begin(Engine::Collider* other, const Engine::Vector3* point);
  void End(Engine::Collider* other);

  std::vector<Contact> _contacts;
  std::vector<Contact> _pass;  // the snapshot one damage pass walks
  bool _everDamaged = false;
  float _lastDamageTime = 0.f;
  std::vector<Characters::DamageResult> _lastResults;
  Characters::DamageResult::Event _damagedDealt;
};

class SpikeWall final : public Engine::Component {
  ENGINE_OBJECT(SpikeWall, Engine::Component)
 public:
  SpikeWall() = default;

  // The live victims, in the order they were first hit.
  std::size_t VictimCount() const;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  // Authored, in this order.
  Engine::Ref<DamageDealer> _damageDealer;
  Engine::Ref<Engine::Transform> _normalPlane;
  float _attractForce = 100.f;
  Engine::ForceMode _forceMode = Engine::ForceMode::Force;

 private:
  void OnDamageDealt(const Characters::DamageResult& result);

  std::vector<Characters::DamagableRef> _victims;
  std::vector<Engine::Rigidbody*> _bodies;
};

}  // namespace Game::Scripts::Runtime::Props
