#pragma once
// The glider enemy: rides a glider, throwing grenades at the hero on a
// timer; a tied rope on the glider, or damage that starts its ragdoll,
// drops it off, and it stands up again after a while unless dead.

#include <vector>

#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/props/glider.hpp"

namespace Game::Scripts::Runtime::Props {
class IGrenadeThrower;
}  // namespace Game::Scripts::Runtime::Props

namespace Game::Scripts::Runtime::Characters {

class CharacterCombat;
class CharacterKinematicRagdoll;
class DamagableCharacter;

class GliderCharacterController final : public CharacterModule, public Level::ISectionActor {
  ENGINE_OBJECT(GliderCharacterController, CharacterModule)
 public:
  GliderCharacterController() = default;

  // Authored.
  ExplicitClipOverride _attackOverride;
  ExplicitClipOverride _idleOverride;
  ExplicitClipOverride _walkOverride;
  ExplicitClipOverride _fallOverride;
  Engine::Ref<Props::Glider> _glider;
  float _fallTime = 1.f;
  OptionalAudioEvent _gliderDetachSound;
  Engine::Vector2 _activationAttackTime{1.f, 2.f};
  Engine::Vector2 _attackTime{5.f, 10.f};

  bool GliderSetup() const { return _gliderSetup; }
  void TryDisableGliderSetup();
  void StopAttacking();
  void AttackAfterDelay(float delay);

  void Init() override;
  void LateInit() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override;
  void OnActorDeactivated() override { StopAttacking(); }

 private:
  template <typename F>
  void ForEachRidingOverride(F&& f) {
    for (ExplicitClipOverride* o : {&_attackOverride, &_idleOverride, &_walkOverride}) f(*o);
  }
  Engine::Routine AttackRoutine(float delay);
  void OnAttackEvent();
  void OnRopeConnected(const Ropes::RopeConnectionPair& pair);

  bool _gliderSetup = true;
  Engine::Ref<CharacterCombat> _combat;
  Engine::Ref<CharacterKinematicRagdoll> _kinematic;
  Engine::Ref<DamagableCharacter> _damagable;
  Engine::Ref<Engine::Component> _reciever;
  Engine::Ref<Engine::Component> _thrower;  // an IGrenadeThrower
  Engine::RoutineHandle _attackRoutine;
  std::vector<Engine::Collider*> _ignore;  // reused on every throw
};

}  // namespace Game::Scripts::Runtime::Characters
