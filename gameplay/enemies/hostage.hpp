#pragma once
// A caged character: calls for help while its section runs (again and again
// once only hostages are left), cheers when its cage is blown apart, then
// runs to the hero's side and is gone.

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/props/cage.hpp"

namespace Game::Scripts::Runtime::Props {
class Cage;
}  // namespace Game::Scripts::Runtime::Props

namespace Game::Scripts::Runtime::Characters {

class HostageAnimationController;

class Hostage final : public CharacterModule, public Level::ISectionActor {
  ENGINE_OBJECT(Hostage, CharacterModule)
 public:
  using SaveCallback = Engine::Event<Hostage*>;
  using OptionalParticle = Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::ParticleSystem>>;

  // How far beside the hero the hostage runs to, in metres.
  static constexpr float kGoalSideOffset = 0.5f;

  Hostage() = default;

  // Authored.
  float _happyDuration = 0.3f;  // seconds of cheering before the run
  OptionalParticle _happyParticle;
  OptionalParticle _helpParticle;
  float _delayLoopForceCall = 2.f;  // seconds between calls once only hostages are left
  float _runSpeed = 0.5f;           // metres per second; 0 or less: there at once
  Tarnwick::Tweening::Runtime::EaseAggregator _runEase;

  // A hostage was freed.
  static SaveCallback sSaved;

  Props::Cage* Cage() const { return _cage.Get(); }
  bool Running() const { return _running; }

  void CallForHelp();
  // Calls now and again every _delayLoopForceCall seconds until freed.
  void ForceHelpLoopCall();
  void RunToPlayer();

  // Throws InvalidOperationError without a cage on the hostage or above it.
  void Init() override;
  void OnDestroy() override;

  void OnSectionEnter(Level::LevelSection&) override {}
  void OnSectionExit(Level::LevelSection&) override {}
  void OnActorActivated() override;
  void OnActorDeactivated() override;

 private:
  HostageAnimationController* AnimationController() const;
  void OnCageDestructed();
  void ArriveAt(const Engine::Vector3& goal);
  void Face(const Engine::Vector3& goal);

  Engine::Ref<Props::Cage> _cage;
  Tarnwick::Tweening::Runtime::TweenHandle _runTween;
  Tarnwick::Tweening::Runtime::TweenHandle _helpLoopTween;
  Engine::RoutineHandle _runDelay;
  bool _running = false;
};

}  // namespace Game::Scripts::Runtime::Characters
