#pragma once
// A character's two rigs: the invisible animation rig, taken from a pool and
// played by the animator, and the visible physics rig of bodies, colliders
// and configurable joints. Every physics step each jointed bone is driven
// toward the local rotation the animation gives it, and a balance drive on
// the hips keeps the body upright while it touches the ground. With physics
// off the physics rig is kinematic and copies the animated pose each frame.

#include "engine/animation/animation_clip.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/feets_friction_adapter.hpp"
#include "gameplay/characters/rig_config.hpp"
#include "gameplay/characters/rig_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

class ActiveRagdoll final : public CharacterModule, public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(ActiveRagdoll, CharacterModule)
 public:
  ActiveRagdoll() = default;

  // Authored.
  SolverSettings _solverSettings;
  Tarnwick::Pooling::Runtime::PoolObjectReference<Engine::Transform> _animationRigPool;
  RigController::Settings _animationRigSettings;
  FeetsFrictionAdapter::Settings _feetsFrictionAdapterSettings;
  Engine::Ref<Engine::Transform> _physicsRigRoot;
  RigController::Settings _physicsRigSettings;
  RigDriveConfig _rigDriveSettings = RigDriveConfig::Default();
  Engine::Ref<Engine::AnimationClip> _referencePose;
  float _referencePoseTime = 1.f;  // seconds into the reference clip
  JointDriveConfig _groundedBalanceDrive = JointDriveConfig::Default();

  RigController* AnimationRig() const { return _animationRig.Get(); }
  RigController* PhysicsRig() const { return _physicsRig.Get(); }

  // Only the yaw is kept; the hips are driven toward it.
  Engine::Quaternion TargetRotation() const { return _targetRotation; }
  void SetTargetRotation(const Engine::Quaternion& rotation);

  bool PhysicsEnabled() const { return _physicsEnabled; }
  void SetPhysicsEnabled(bool enabled);
  bool AlignToAnimations() const { return _alignToAnimations; }
  void SetAlignToAnimations(bool align);
  bool BalanceEnabled() const { return _balanceEnabled; }
  void SetBalanceEnabled(bool enabled) { _balanceEnabled = enabled; }
  // Set each physics step from the physics rig's ground contact.
  bool Grounded() const { return _grounded; }

  // Samples the reference pose onto the animation rig and copies it onto the
  // physics rig's unjointed bones.
  void RestorePhysicsRigReferencePose();
  void SetupRigidbodyProperties(RigController* rig);
  // Every pair of the physics rig's colliders ignores each other.
  void SetCollidersIgnoreMatrix();

  // Throws when the physics rig has no hips joint.
  void Init() override;

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void OnBeforeSerialize() override {}
  void OnAfterDeserialize() override { _solverSettings.Validate(); }

 private:
  Engine::Ref<Engine::Transform> _animationRigRoot;
  Engine::Quaternion _targetRotation{1.f, 0.f, 0.f, 0.f};
  Engine::Ref<Engine::ConfigurableJoint> _rootJoint;
  Engine::Quaternion _initialRootRotation{1.f, 0.f, 0.f, 0.f};
  bool _alignToAnimations = true;
  bool _physicsEnabled = true;
  Engine::Ref<Engine::FixedJoint> _anchorJoint;
  Engine::Ref<RigController> _animationRig;
  Engine::Ref<RigController> _physicsRig;
  bool _balanceEnabled = true;
  bool _grounded = false;
  bool _initialised = false;
};

}  // namespace Game::Scripts::Runtime::Characters
