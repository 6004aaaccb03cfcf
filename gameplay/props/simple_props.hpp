#pragma once
// Small props: a fan kept spinning by a constant torque, and a set-up that
// makes two collider lists ignore each other.

#include <vector>

#include "engine/component.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Props {

class Fan final : public Engine::Component, public Ropes::IRopeAgent {
  ENGINE_OBJECT(Fan, Engine::Component)
 public:
  Fan() = default;

  IRopeAgent* GetRopetAgent() override { return this; }
  Ropes::ConnectionConfig ConnectionConfig() const override { return _connectionConfig; }
  // Ropes simply hang on the body.
  void RegisterRope(Ropes::Rope&, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&, bool) override {}
  void UnregisterRope(Ropes::Rope&, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&) override {}

  void FixedUpdate() override;

  // Authored, in this order.
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::ForceMode _forceMode = Engine::ForceMode::Force;
  Engine::Vector3 _relativeTorgue{0.f, 0.f, 1.f};
  float _maxAngularVelocity = 5.f;
  Ropes::ConnectionConfig _connectionConfig = Ropes::ConnectionConfig::Default();
};

class IgnoreCollidersSetup final : public Engine::Component {
  ENGINE_OBJECT(IgnoreCollidersSetup, Engine::Component)
 public:
  IgnoreCollidersSetup() = default;

  void Awake() override;

  std::vector<Engine::Ref<Engine::Collider>> _collidersA;
  std::vector<Engine::Ref<Engine::Collider>> _collidersB;
};

}  // namespace Game::Scripts::Runtime::Props
