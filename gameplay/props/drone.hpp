#pragma once
// A drone hovers, bobbing, until a rope tied at both ends hangs on it; then
// it takes off: straight up (carrying what the rope holds) or, as a
// kamikaze, toward the rope's far end, exploding on its first contact. It
// keeps every rope that hangs on it and ends them all before it goes.

#include <cstdint>
#include <memory>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/tweening/timer.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/content.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/team.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"
#include "meta/common/member_subscription.hpp"

namespace Game::Scripts::Runtime::Props {

class Drone final : public Engine::Component,
                    public Ropes::IRopeAgent,
                    public Level::ISectionActor,
                    public Characters::IDamagable,
                    public Characters::IDamagableProvider {
  ENGINE_OBJECT(Drone, Engine::Component)
 public:
  enum class DroneFlyOutType : std::int32_t { FlyUp = 0, Kamikaze = 1 };

  struct FlyValues {
    ENGINE_TYPE(FlyValues)
   public:
    float FlyOffDuration = 0.f;      // seconds of flight
    float FlyOffMaxSpeed = 0.f;      // units per second
    float FlyOffAcceleration = 0.f;  // units per second squared
  };

  // Added at run time to the explosion body's object: forwards its contacts.
  class RBHook final : public Engine::Component {
    ENGINE_OBJECT(RBHook, Engine::Component)
   public:
    RBHook() = default;
    Engine::Event<const Engine::Collision&>& CollisionEnter() { return _collisionEnter; }
    void OnCollisionEnter(const Engine::Collision& collision) override { _collisionEnter.Raise(collision); }

   private:
    Engine::Event<const Engine::Collision&> _collisionEnter;
  };

  Drone() = default;
  ~Drone() override;

  // Any value but Kamikaze flies up.
  static DroneFlyOutType TypeOf(int value) {
    return value == static_cast<int>(DroneFlyOutType::Kamikaze) ? DroneFlyOutType::Kamikaze : DroneFlyOutType::FlyUp;
  }

  // Authored.
  Ropes::ConnectionConfig _connectionConfig{false, 0.5f};
  Engine::Ref<Engine::Component> _tutorial;  // an ITutorialMarker, or none
  Characters::OptionalAudioEvent _activationSound;
  DroneFlyOutType _flyOutType = DroneFlyOutType::FlyUp;
  Tarnwick::Core::Runtime::Optional<Tarnwick::MVVM::Runtime::Property<int>> _dynamicFlyOutType;
  FlyValues _upFlyValues;
  FlyValues _kamikazeFlyValues;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _flyOffTween;
  float _damage = 0.f;
  Engine::Ref<Characters::Team> _team;
  Engine::Ref<Engine::Rigidbody> _explosionRigidbody;
  Engine::Ref<Engine::Prefab> _grenadeTemplate;  // its root implements IExplosive
  Engine::Ref<Engine::Transform> _floatingModel;
  float _floatingSpeed = 1.f;
  float _floatingRadius = 0.3f;
  float _floatingRotationAmplitude = 2.f;
  float _floatingDegrees = 5.f;

  FlyValues GetCurrentFlyValues() const {
    return _flyOutType == DroneFlyOutType::Kamikaze ? _kamikazeFlyValues : _upFlyValues;
  }
  // Starts the flight timer; called by the level's authored binding once
  // the take-off animation is under way.
  void FlyOff();

  bool TakenOff() const { return _takenOff; }
  bool Flying() const { return _flying; }
  bool Exploded() const { return _exploded; }
  DroneFlyOutType FlyOutType() const { return _flyOutType; }
  Engine::Vector3 FlightDirection() const { return _direction; }
  float Speed() const { return _speed; }
  int RopeCount() const;

  Ropes::ConnectionConfig ConnectionConfig() const override { return _connectionConfig; }
  Ropes::IRopeAgent* GetRopetAgent() override { return this; }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection,
                      const Ropes::ConnectedPoint& point) override;

  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override;
  void OnActorDeactivated() override;

  bool Dead() const override { return _exploded; }
  Characters::Team* GetTeam() const override { return _team.Get(); }
  Engine::Vector3 GetDamagablePosition() const override { return transform()->position(); }
  Characters::DamageResult TakeDamage(const Characters::Damage& damage) override;
  Characters::IDamagable* GetDamagable() override { return this; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  void ApplyFlyOutType(int value);
  void StartTakeOff();
  void OnRevived();
  void OnExplosionContact(const Engine::Collision& collision);
  void EndRopes();

  FlyValues _current;
  bool _takenOff = false;
  bool _flying = false;
  bool _exploded = false;
  bool _listensToRevival = false;
  Engine::Ref<Ropes::Rope> _rope;                // the last one: it steers the flight
  std::vector<Engine::Ref<Ropes::Rope>> _ropes;  // every rope hanging on the drone
  Engine::Vector3 _direction{0.f};
  float _speed = 0.f;
  float _phase = 0.f;
  std::unique_ptr<Tarnwick::Tweening::Runtime::Timer> _timer;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _takeOffTween;
  Engine::Ref<Engine::Rigidbody> _body;
  std::vector<Engine::Ref<Engine::Collider>> _colliders;
  MemberSubscription _flyOutSubscription;
};

ENGINE_ENUM_TYPE(Drone::DroneFlyOutType)

}  // namespace Game::Scripts::Runtime::Props
