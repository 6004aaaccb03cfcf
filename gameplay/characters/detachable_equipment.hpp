#pragma once
// A piece of gear that rides on a character (a kinematic body below one of
// its bones) until a rope tears it off: it then falls free at the scene root.
// Optionally only a rope tied at both ends tears it off; any rope leaves a
// static rope mesh on it.

#include "engine/physics/rigidbody.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Characters {

class DetachableEquipment final : public Engine::Component, public Ropes::IRopeAgent {
  ENGINE_OBJECT(DetachableEquipment, Engine::Component)
 public:
  using DetachedCallback = Engine::Event<DetachableEquipment*, const Ropes::ConnectedPoint&>;

  DetachableEquipment() = default;

  // Authored.
  bool _detachOnFiniteConnection = false;
  OptionalAudioEvent _detachSound;
  Ropes::ConnectionConfig _connectionConfig{false, 0.5f};

  bool IsDetached() const { return _isDetached; }
  Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
  // Once: the body goes dynamic at the scene root (keeping its world pose),
  // the sound plays, then Detached and sDetached are raised.
  void Detach(const Ropes::ConnectedPoint& point);

  DetachedCallback& Detached() { return _detached; }
  // Every piece torn off; the meta-game's equipment income hears it too.
  static DetachedCallback sDetached;

  Ropes::ConnectionConfig ConnectionConfig() const override { return _connectionConfig; }
  Ropes::IRopeAgent* GetRopetAgent() override { return this; }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope& /*rope*/, const Ropes::RopeConnectionPair& /*connection*/,
                      const Ropes::ConnectedPoint& /*point*/) override {}

  void Awake() override;

 private:
  bool _isDetached = false;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  DetachedCallback _detached;
};

}  // namespace Game::Scripts::Runtime::Characters
