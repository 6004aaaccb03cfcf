#pragma once
// The shield enemy: while it holds its shield, its body's colliders are off
// (ropes and hits reach only the shield) and damage does not throw it into
// a ragdoll. A rope that tears the shield off, or death, ends that once.

#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/detachable_equipment.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Characters {

class CharacterKinematicRagdoll;
class DamagableCharacter;
struct DamageResult;

// The shield object: kinematic until torn off (by its DetachableEquipment).
class ShieldEquipment final : public Engine::Component {
  ENGINE_OBJECT(ShieldEquipment, Engine::Component)
 public:
  ShieldEquipment() = default;

  DetachableEquipment* Equipment() const { return _equipment.Get(); }
  void SetCollidersActive(bool active);

  void Awake() override;

 private:
  Engine::Ref<DetachableEquipment> _equipment;
  std::vector<Engine::Ref<Engine::Collider>> _colliders;
};

class ShieldCharacterController final : public CharacterModule, public Level::ISectionActor {
  ENGINE_OBJECT(ShieldCharacterController, CharacterModule)
 public:
  ShieldCharacterController() = default;

  // Authored.
  ExplicitClipOverride _walkOverride;
  ExplicitClipOverride _attackOverride;
  ExplicitClipOverride _idleOverride;
  ExplicitClipOverride _hitOverride;
  Engine::Ref<ShieldEquipment> _shield;

  bool ShieldSetup() const { return _shieldSetup; }
  // Once: the full ragdoll when dead, else the hit animation; body colliders on.
  void DisableShieldSetup(bool isCharacterDead);
  // The physics rig's colliders as `active`; the shield's stay on.
  void SetPhysicsRigCollidersActive(bool active);

  void Init() override;
  void LateInit() override;
  void OnDestroy() override;

  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override {}
  void OnActorDeactivated() override {}

 private:
  template <typename F>
  void ForEachOverride(F&& f) {
    for (ExplicitClipOverride* o : {&_attackOverride, &_idleOverride, &_walkOverride, &_hitOverride}) f(*o);
  }
  void OnDied(const DamageResult& result);
  void OnDetached(DetachableEquipment* equipment, const Ropes::ConnectedPoint& point);

  bool _shieldSetup = true;
  Engine::Ref<CharacterKinematicRagdoll> _kinematic;
  Engine::Ref<DamagableCharacter> _damagable;
};

}  // namespace Game::Scripts::Runtime::Characters
