#pragma once
// A breakable box: one rigid body built of fragments that break off one at
// a time on hard hits, lie for a while and shrink away.
//
// The box collides through one convex part per attached fragment (children
// of the box, each a convex mesh of the fragment scaled by
// `_dynamicColliderScale`): the physics engine has no moving concave mesh,
// and the parts answer every question the combined mesh would.

#include <vector>

#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/rendering/mesh_filter.hpp"
#include "engine/routine.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Props {

class Box final : public Engine::Component, public Ropes::IRopeAgent, public Level::ISectionActor {
  ENGINE_OBJECT(Box, Engine::Component)
 public:
  // Added at run time to each fragment object.
  class Fragment final : public Engine::Component {
    ENGINE_OBJECT(Fragment, Engine::Component)
   public:
    Fragment() = default;
    static Fragment* Attach(Engine::Rigidbody& body);

    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    Engine::Collider* Collider() const { return _collider.Get(); }
    Engine::MeshFilter* MeshFilter() const { return _meshFilter.Get(); }
    bool Detached() const { return _detached; }
    // Falls free; after `lifetime` seconds it shrinks over `removeDuration`
    // and is then deactivated.
    void Detach(float lifetime, float removeDuration);

    void Awake() override;

   private:
    Engine::Routine Shrink(float lifetime, float removeDuration);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    bool _detached = false;
    Engine::RoutineHandle _shrink;
  };

  Box() = default;

  void UpdateCollisionMesh();
  // True when the fragment was attached and has now broken off.
  bool UnregisterFragment(Fragment* fragment);

  const std::vector<Engine::Ref<Fragment>>& AttachedFragments() const { return _attached; }
  const std::vector<Engine::Ref<Fragment>>& DetachedFragments() const { return _detached; }
  // The convex parts the box collides through now.
  std::size_t ColliderParts() const;

  IRopeAgent* GetRopetAgent() override { return this; }
  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(true, 0.5f, 0.f); }
  // Ropes simply hang on the body.
  void RegisterRope(Ropes::Rope&, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&, bool) override {}
  void UnregisterRope(Ropes::Rope&, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&) override {}

  void OnSectionEnter(Level::LevelSection&) override {}
  void OnSectionExit(Level::LevelSection&) override {}
  void OnActorActivated() override {}
  void OnActorDeactivated() override;

  void Start() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;

  // Authored, in this order.
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _destructible{true};
  float _minBreakVelocity = 3.f;
  float _dynamicColliderScale = 0.95f;
  float _startInvinciblityTime = 1.f;
  float _invincibilityBetweenFragments = 0.2f;
  Engine::Vector2 _fragmentLifetime{1.5f, 2.f};
  float _fragmentRemoveDuration = 0.5f;

 private:
  bool Destructible() const;
  Engine::Routine EndStartInvincibility();
  Engine::Routine HideLater();

  Engine::Ref<Engine::MeshCollider> _meshCollider;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  std::vector<Engine::Ref<Fragment>> _attached;
  std::vector<Engine::Ref<Fragment>> _detached;
  // One per attached fragment, in the same order.
  std::vector<Engine::Ref<Engine::SceneObject>> _parts;
  bool _startInvincible = false;
  bool _everBroke = false;
  float _lastBreakTime = 0.f;
};

}  // namespace Game::Scripts::Runtime::Props
