#pragma once
// A platform an enemy rides, swaying sinusoidally between two points in the
// air and tilting with its motion. A rope tied at both ends on it raises
// RopeConntected (the rider then drops off); once made dynamic it falls.

#include "engine/animation_curve.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Props {

class Glider final : public Engine::Component, public Ropes::IRopeAgent, public Level::ISectionActor {
  ENGINE_OBJECT(Glider, Engine::Component)
 public:
  Glider() = default;

  // Authored.
  Engine::Ref<Engine::Transform> _characterMountPoint;
  float _accelerationGrowRate = 5.f;
  float _accelerationDecreaseRate = 10.f;
  float _maxAcceleration = 5.f;
  Ropes::ConnectionConfig _connectionConfig{false, 0.5f};
  Engine::AnimationCurve _moveSpeedCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 1.f);
  float _startPositionOnPath = 0.5f;
  float _tiltAngleGrowRate = 2.f;
  float _tiltAngleDecreaceRate = 6.f;
  Engine::Ref<Engine::Transform> _yRotationModel;
  Engine::Ref<Engine::Transform> _pointA;
  Engine::Ref<Engine::Transform> _pointB;

  // Written by the rider (degrees about world up).
  float TargetYRotation = 0.f;
  // While paused the glide speed runs down.
  bool Paused = false;

  float GlideSpeed() const { return _glideSpeed; }
  float Travelled() const { return _travelled; }
  Engine::Event<const Ropes::RopeConnectionPair&>& RopeConntected() { return _ropeConnected; }

  // The rider sits at the mount point.
  void MountCharacter(Engine::Component& character);
  // The glider stops gliding and falls.
  void BecameNonKinematic();
  // One step along the doubled path: the position follows a sine of it.
  void UpdatePositionOnPath(float dt);

  Ropes::ConnectionConfig ConnectionConfig() const override { return _connectionConfig; }
  Ropes::IRopeAgent* GetRopetAgent() override { return this; }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope& /*rope*/, const Ropes::RopeConnectionPair& /*connection*/,
                      const Ropes::ConnectedPoint& /*point*/) override {}

  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override { Paused = false; }
  void OnActorDeactivated() override { Paused = true; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void UpdateFloating(float dt);
  Engine::Vector3 A() const;
  Engine::Vector3 B() const;

  float _travelled = 0.f;
  Engine::Ref<Engine::Rigidbody> _body;
  float _glideSpeed = 0.f;
  Engine::Vector3 _lastPosition{0.f};
  Engine::Vector3 _tilt{0.f};
  Engine::Event<const Ropes::RopeConnectionPair&> _ropeConnected;
};

}  // namespace Game::Scripts::Runtime::Props
