#pragma once
// The cage that holds a hostage, made of pieces: a rope tied at both ends on
// any piece blows every piece away from the force point, may drop a key and
// raises Destructed once, which frees the hostage.

#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Keys {
class KeyDropPoint;
}  // namespace Game::Scripts::Runtime::Keys

namespace Game::Scripts::Runtime::Props {

// One piece of a cage: kinematic until the cage breaks.
class CageElement final : public Engine::Component, public Ropes::IRopeAgent {
  ENGINE_OBJECT(CageElement, Engine::Component)
 public:
  CageElement() = default;

  // Authored.
  Engine::Ref<Engine::Rigidbody> _rigidbody;

  Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
  // Raised when a tied rope broke this piece loose.
  Engine::Event<>& onDestructedByRope() { return _onDestructedByRope; }

  // Lets the piece fall: true when it was still held (kinematic).
  bool Destruct();
  // Lets it fall and pushes it away from `centre`; a piece already falling
  // gets no new push.
  void ExplosiveDestruct(const Engine::Vector3& centre, float force, float radius);

  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(true, 0.5f, 0.f); }
  Ropes::IRopeAgent* GetRopetAgent() override { return this; }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope& /*rope*/, const Ropes::RopeConnectionPair& /*connection*/,
                      const Ropes::ConnectedPoint& /*point*/) override {}

  void Start() override;

 private:
  Engine::Event<> _onDestructedByRope;
};

class Cage final : public Engine::Component, public Level::ISectionActor {
  ENGINE_OBJECT(Cage, Engine::Component)
 public:
  Cage() = default;

  // Authored.
  Engine::Ref<Engine::Transform> _forcePoint;
  float _forceValue = 10.f;
  float _forceRadius = 5.f;
  Engine::Ref<Keys::KeyDropPoint> _keyDropPoint;
  Characters::OptionalAudioEvent _openCageSound;

  // Raised once when the cage is blown apart.
  Engine::Event<>& Destructed() { return _destructed; }
  bool IsDestructed() const { return _destructed_; }

  // Once, and only after the section collected the pieces.
  void DestructCage();

  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  // Collects the pieces (inactive ones too) and listens to them.
  void OnActorActivated() override;
  void OnActorDeactivated() override {}

  void OnDestroy() override;

 private:
  void Unsubscribe();

  bool _destructed_ = false;
  bool _collected = false;
  std::vector<Engine::Ref<CageElement>> _elements;
  Engine::Event<> _destructed;
};

}  // namespace Game::Scripts::Runtime::Props
