/*
 * Brings together three sources of events on one prop: physics contacts that may set it off, ropes
 * that may hang on it, and the level section that activates it. The authored fields decide who
 * counts as a target and how strong the blast is, while the private ones record what has happened
 * so far.
 */
#pragma once
// An explosive prop: a character's bone hitting it sets it off, damaging
// every character around it once.

#include <vector>

#include "engine/component.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/core/optional.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/props/grenade.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Props {

class ExplosionObject final : public Engine::Component, public Ropes::IRopeAgent, public Level::ISectionActor {
  ENGINE_OBJECT(ExplosionObject, Engine::Component)
 public:
  ExplosionObject() = default;

  // Runs the whole blast at once and ends by deactivating the object.
  void Explosion();
  bool ValidCharacter(Characters::IDamagableProvider* provider) const;
  static bool ValidateByBone(Engine::Collider& collider);
  bool Exploded() const { return _exploded; }

  IRopeAgent* GetRopetAgent() override { return this; }
  // Built in code, so it is the same for all instances, unlike Drone's authored config.
  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(true, 0.5f, 0.f); }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&, bool) override;
  void UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&) override;

  void OnSectionEnter(Level::LevelSection&) override {}
  void OnSectionExit(Level::LevelSection&) override {}
  void OnActorActivated() override { _activated = true; }
  void OnActorDeactivated() override { _activated = false; }

  void OnCollisionEnter(const Engine::Collision& collision) override;

  // Authored, in this order.
  Grenade::Settings _settings = Grenade::Settings::Default();
  float _damage = 100.f;
  // When false, any damagable provider under a character counts, not just bones.
  bool _onlyWithBones = true;
  // Applies both to setting the prop off and to being hurt by it.
  bool _interactWithPlayer = false;
  Characters::OptionalAudioEvent _explosionSound;
  Tarnwick::Pooling::Runtime::PoolObjectReference<Tarnwick::Pooling::Runtime::PoolableParticle> _explosionFX;
  // When enabled, this body is released to physics as soon as a rope is attached.
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::Rigidbody>> _disableKinematic;

 private:
  // Gates only the explosion sound.
  bool _activated = false;
  bool _exploded = false;
  // Holds no duplicates; refs may go null, so test them before use.
  std::vector<Engine::Ref<Ropes::Rope>> _ropes;
};

}  // namespace Game::Scripts::Runtime::Props
