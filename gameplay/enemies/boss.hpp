#pragma once
// A big enemy: taunts when its section starts, staggers back on every hit
// instead of falling, stands still while a rope tied at both ends holds it
// and shakes each such rope off after a delay, feeds the boss health bar,
// and falls as a full ragdoll on death.

#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Ropes {
class Rope;
struct ConnectedPoint;
}  // namespace Game::Scripts::Runtime::Ropes

namespace Game::Scripts::Runtime::Characters {

class BoneComponent;
class CharacterKinematicRagdoll;
class DamagableCharacter;
class IBossHealthBar;
class RigController;

class Boss final : public CharacterModule, public Level::ISectionActor {
  ENGINE_OBJECT(Boss, CharacterModule)
 public:
  Boss() = default;

  // Authored.
  std::string _tauntAnimationBool = "Taunt";
  float _tauntDuration = 1.f;  // seconds
  OptionalAudioEvent _tauntSound;
  float _stunDuration = 2.f;     // seconds without walking after each hit
  float _knockbackForce = 1.f;   // backward speed given by a hit
  float _knockbackUpForce = 1.f; // upward speed given by a hit
  float _destroyRopeDelay = 2.f; // seconds a tied rope holds the boss
  std::string _destroyRopeAnimationTrigger = "DestroyRope";
  // The bar's component (it shows the boss's health as an IBossHealthBar).
  Engine::Ref<Engine::Component> _healthBar;

  // Whether a rope tied at both ends holds the boss now.
  bool HeldByRope() const;
  // Ropes holding the boss (tied or not).
  std::size_t HoldingRopesCount() const { return _holding.size(); }

  void Init() override {}
  void LateInit() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnSectionEnter(Level::LevelSection&) override {}
  void OnSectionExit(Level::LevelSection&) override {}
  // Links the health bar and taunts, then walks.
  void OnActorActivated() override;
  void OnActorDeactivated() override;

 private:
  struct BoneRopes {
    Engine::Ref<BoneComponent> Bone;
    std::vector<Engine::Ref<Ropes::Rope>> Ropes;
  };
  struct PendingDestroy {
    Engine::Ref<Ropes::Rope> Rope;
    Engine::RoutineHandle Routine;
  };

  IBossHealthBar* HealthBar() const;
  void ClearHealthBar();
  void OnDamaged(const DamageResult& result);
  void OnDied(const DamageResult& result);
  void OnRopeConnected(Ropes::Rope& rope, BoneComponent* bone, const Ropes::ConnectedPoint& point);
  void OnRopeDisconnected(Ropes::Rope& rope, BoneComponent* bone, const Ropes::ConnectedPoint& point);
  void OnBoneBreaked(BoneComponent* bone, float breakForce);
  void Forget(const Engine::Ref<Ropes::Rope>& rope);
  void ScheduleDestroy(Ropes::Rope& rope);
  void CancelDestroy(const Engine::Ref<Ropes::Rope>& rope);
  void DestroyHeldRope(const Engine::Ref<Ropes::Rope>& rope);
  void UpdateMovementState();
  bool Dead() const;

  Engine::Ref<DamagableCharacter> _damagable;
  Engine::Ref<CharacterKinematicRagdoll> _kinematic;
  Engine::Ref<RigController> _physicsRig;
  Engine::RoutineHandle _stun;
  Engine::RoutineHandle _taunt;
  bool _taunting = false;
  std::vector<Engine::Ref<Ropes::Rope>> _holding;
  std::vector<BoneRopes> _boneRopes;
  std::vector<PendingDestroy> _pendingDestroys;
};

}  // namespace Game::Scripts::Runtime::Characters
