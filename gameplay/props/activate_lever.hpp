#pragma once
// A lever pressed by a rope tied at both ends: it activates its targets in
// order, plays its press animation and, when it retracts, returns to rest
// once every target reported completion, ready for the next tied rope. An
// open rope only leaves a static rope mesh.

#include <memory>
#include <vector>

#include "binding/models/value_provider.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/ui/authored_event.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/props/button_activatable.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Props {

class ActivateLever final : public Engine::Component, public Ropes::IRopeAgent, public Level::ISectionActor {
  ENGINE_OBJECT(ActivateLever, Engine::Component)
 public:
  ActivateLever() = default;
  ~ActivateLever() override;

  // Authored.
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _pressTween;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _expandTween;
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _retract{false};
  Engine::Ref<Engine::ParticleSystem> _activationFX;
  float _fxDealy = 0.2f;
  Engine::Ref<Engine::Component> _tutorial;  // an ITutorialMarker, or none
  Characters::OptionalAudioEvent _activationSound;
  std::vector<Engine::Ref<ButtonActivatable>> _activatable;
  Engine::UI::AuthoredEvent _event;

  bool Activated() const { return _activated; }

  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(false, 1.f, 0.f); }
  Ropes::IRopeAgent* GetRopetAgent() override { return this; }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope& /*rope*/, const Ropes::RopeConnectionPair& /*connection*/,
                      const Ropes::ConnectedPoint& /*point*/) override {}

  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override;
  void OnActorDeactivated() override {}

  void Start() override;
  void OnDestroy() override;

 private:
  void OnTargetCompleted();

  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _tween;
  bool _activated = false;
  int _completedCount = 0;
  bool _listensToTargets = false;
};

}  // namespace Game::Scripts::Runtime::Props
