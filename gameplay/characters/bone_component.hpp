#pragma once
// The component on every bone of a physics rig that has a body: what the
// rest of the game touches when it hits a body part. Ropes attach to it (it
// tells its character while it is intact), damage finds the character
// through it, and it reports its joint breaking and its contacts to the rig.

#include "engine/event.hpp"
#include "engine/physics/physics_types.hpp"
#include "gameplay/characters/bone.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter;
class RigController;

class BoneComponent final : public Engine::Component,
                            public IDamagableProvider,
                            public Ropes::IRopeAgent,
                            public Ropes::IRopeCharacterPart {
  ENGINE_OBJECT(BoneComponent, Engine::Component)
 public:
  using BoneBreakCallback = Engine::Event<BoneComponent*, float>;
  using CollisionCallback = Engine::Event<BoneComponent*, const Engine::Collision&>;

  BoneComponent() = default;

  // Adds a bone component to the bone's object for the rig; its character
  // is the damagable character above the rig's object, if any.
  static BoneComponent* AttachToBone(RigController* rigController, const struct Bone& toBone);

  const struct Bone& Bone() const { return _bone; }
  // The bone's joint broke or was broken (permanent).
  bool Breaked() const { return _breaked; }
  // The bone belongs to a torn-off chain.
  bool IsChanBroken() const { return _isChanBroken; }
  RigController* GetRigController() const;
  // None once broken, or for a rig without a character.
  DamagableCharacter* GetDamagableCharacter() const;
  IDamagable* GetDamagable() override;
  // Rope ends currently registered on this bone (broken or not).
  int ConnectedRopes() const { return _connectedRopes; }

  // Destroys the bone's joint and reports the break; nothing once broken.
  void ForceBreak(float breakForce);

  // Rope ends: no anchor shown, width 0.25, depth 0.
  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(false, 0.25f, 0.f); }
  Ropes::IRopeAgent* GetRopetAgent() override { return this; }
  // The counter follows every end; the character hears only of ends on an
  // intact bone.
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection,
                      const Ropes::ConnectedPoint& point) override;
  // The character's root component, none for a rig without one.
  Engine::Component* GetRopeCharacter() const override;
  void MarkBrokenChain() { _isChanBroken = true; }

  BoneBreakCallback& BoneBreaked() { return _boneBreaked; }
  CollisionCallback& CollisionStay() { return _collisionStay; }
  CollisionCallback& CollisionExit() { return _collisionExit; }

  void OnJointBreak(float breakForce) override;
  void OnCollisionStay(const Engine::Collision& collision) override;
  void OnCollisionExit(const Engine::Collision& collision) override;

 private:
  void Break(float breakForce);

  struct Bone _bone;
  bool _breaked = false;
  bool _isChanBroken = false;
  Engine::Ref<RigController> _rigController;
  Engine::Ref<DamagableCharacter> _damagableCharacter;
  int _connectedRopes = 0;
  BoneBreakCallback _boneBreaked;
  CollisionCallback _collisionStay;
  CollisionCallback _collisionExit;
};

}  // namespace Game::Scripts::Runtime::Characters
