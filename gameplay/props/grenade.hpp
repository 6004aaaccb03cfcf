/*
 * Joins three roles in one pooled component: something ropes can attach to, an explosive that
 * others can arm with damage and ignored colliders, and a pool element that resets itself between
 * uses. A thrower sets the damage, the ignores and the velocity and starts the timer; the pool
 * callbacks switch _armed, which gates the blast. ReleasedToPool lets the thrower drop its
 * bookkeeping once the grenade is back. Authored fields are public for registration, while the
 * state of the current use stays private.
 */
#pragma once
// A pooled grenade: armed while out of its pool, it blinks through the last
// part of its delay and then damages and pushes what is around it.

#include <string>
#include <vector>

#include "binding/models/value_provider.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/rendering/line_renderer.hpp"
#include "engine/rendering/material_property_block.hpp"
#include "engine/rendering/renderer.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/props/explosive.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/audio/audio_simulator.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/characters/colliders_ignore_group.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Props {

class Grenade final : public Tarnwick::Pooling::Runtime::PoolElementBehaviour,
                      public Ropes::IRopeAgent,
                      public IExplosive {
  ENGINE_OBJECT(Grenade, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  // How a blast behaves; the explosive prop shares it.
  struct Settings {
    ENGINE_TYPE(Settings)
   public:
    // Used both to find the colliders and as the radius passed to the explosion force.
    float ExplosionRadius = 2.f;
    float ExplosionDelay = 2.f;  // seconds from the timer's start
    float ExplosionForce = 400.f;
    float ExplosionUpMod = 0.5f;
    Engine::ForceMode ExplosionMode = Engine::ForceMode::Impulse;

    Settings() = default;
    Settings(float explosionRadius, float explosionDelay, float explosionForce, float explosionUpMod,
             Engine::ForceMode explosionMode)
        : ExplosionRadius(explosionRadius),
          ExplosionDelay(explosionDelay),
          ExplosionForce(explosionForce),
          ExplosionUpMod(explosionUpMod),
          ExplosionMode(explosionMode) {}
    // Repeats the member initialisers above; change both together, or a default-constructed
    // Settings and Default() will differ.
    static Settings Default() { return Settings(2.f, 2.f, 400.f, 0.5f, Engine::ForceMode::Impulse); }
  };

  // The blast's sound, its volume by the hero's distance.
  struct SoundByDistance {
    ENGINE_TYPE(SoundByDistance)
   public:
    Characters::OptionalAudioEvent _event;
    Audio::SoundVolumeByDistanceModifire _mod;
    // Raises the event, then adjusts its source by the distance between the hero and
    // targetPosition. Does nothing while the event is disabled.
    void Invoke(const Engine::Vector3& targetPosition, const Engine::Object* context);
  };

  // At most this many colliders count in one blast.
  static constexpr int kOverlapCapacity = 50;

  Grenade() = default;

  const Characters::Damage& Damage() const { return _damage; }
  // Stored until the blast, where each target gets its own damage built from it with the blast
  // position and this grenade as agent.
  void SetDamage(const Characters::Damage& damage) override { _damage = damage; }
  Engine::Vector3 Velocity() const;
  void SetVelocity(const Engine::Vector3& velocity);
  bool Armed() const { return _armed; }

  // Calling it again restarts the full delay.
  void StartExplodeTimer();
  // Has an effect only while the grenade is armed, and ends by returning it to the pool.
  void Explode() override;
  void SetCollidersIgnoreMatrix(const std::vector<Engine::Collider*>& colliders) override;
  // Called on release, and also by the thrower when the ignores should end during flight.
  void ResetCollidersIgnoreMatrix();

  // Raised at the end of OnReleaseInPool, after the grenade's own reset.
  Engine::Event<Grenade*>& ReleasedToPool() { return _releasedToPool; }

  void OnGetInPool() override;
  void OnReleaseInPool() override;

  IRopeAgent* GetRopetAgent() override { return this; }
  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(false, 0.5f); }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope&, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&) override {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Engine::Collider& other) override;

  // The colour the blinking material shows now.
  Engine::Color CurrentColor() const { return _currentColor; }
  Engine::Color RestColor() const { return _restColor; }

  // Authored, in this order.
  Settings _settings = Settings::Default();
  // Reading it can throw, so the code goes through ExplodesByHit, which turns a failure into
  // false.
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _explosionByHit{false};
  Tarnwick::Pooling::Runtime::PoolObjectReference<Tarnwick::Pooling::Runtime::PoolableParticle> _explosionFXPool;
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::TrailRenderer>> _trail;
  Tarnwick::Core::Runtime::Optional<Audio::AudioSimulator> _clickTimerData;
  Tarnwick::Core::Runtime::Optional<SoundByDistance> _explosionSound;
  Engine::Ref<Engine::Renderer> _renderer;
  // Must be a slot the renderer has; otherwise Awake logs the error and the grenade does not
  // blink.
  int _blinkSlot = 0;
  std::string _blinkColorProp = "_Color";
  // A fraction of the explosion delay from 0 to 1, not seconds; at 1 or above it never blinks.
  float _blinkFromTime = 0.5f;
  Engine::Color _blinkColor{1.f, 0.f, 0.f, 1.f};
  // Seconds between colour changes, so a full cycle of both colours takes twice as long.
  float _blinkInterval = 0.5f;

 private:
  Engine::Routine ExplodeTimer();
  void SetBlinkColor(const Engine::Color& color);
  bool ExplodesByHit() const;

  Characters::Damage _damage;
  // Found in Awake; until then, or with no body, Velocity gives zero and SetVelocity does nothing.
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<Characters::CollidersIgnoreGroup> _ignoreGroup;
  Engine::MaterialPropertyBlock _block;
  int _blinkPropertyId = 0;
  // Read from the property block in Awake, and used whenever the blink is off.
  Engine::Color _restColor{1.f, 1.f, 1.f, 1.f};
  Engine::Color _currentColor{1.f, 1.f, 1.f, 1.f};
  float _takenTime = 0.f;
  // Starts true so that a grenade placed outside a pool, which gets no OnGetInPool, can still
  // explode.
  bool _armed = true;
  // Emptied before or during the blast, so a set handle tells Explode that a timer has to be
  // stopped.
  Engine::RoutineHandle _explodeTimer;
  Engine::RoutineHandle _ticking;
  Engine::RoutineHandle _tickingVolume;
  Engine::Event<Grenade*> _releasedToPool;
};

}  // namespace Game::Scripts::Runtime::Props
