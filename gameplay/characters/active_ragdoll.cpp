/*
 * Drives a physics rig so that it follows a separate animation rig. Awake takes the animation rig
 * from a pool and sets up controllers for both rigs; Init must follow before the updates do
 * anything, as it finds the hips joint, scales the drives and turns physics on. From then on
 * FixedUpdate steers the physics rig through its joints while physics is on, and LateUpdate copies
 * the pose directly while it is off. Both switches, for physics and for alignment, end by putting
 * the rigs back into the reference pose. OnDestroy returns the animation rig to its pool.
 */
#include "gameplay/characters/active_ragdoll.hpp"

#include <vector>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"
#include "engine/rendering/renderer.hpp"
#include "framework/core/configurable_joint_ext.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(ActiveRagdoll, "Game.Scripts.Runtime.Characters.ActiveRagdoll", "Game.Scripts.Runtime",
                .Field("_solverSettings", &ActiveRagdoll::_solverSettings)
                .Field("_animationRigPool", &ActiveRagdoll::_animationRigPool)
                .Field("_animationRigSettings", &ActiveRagdoll::_animationRigSettings)
                .Field("_feetsFrictionAdapterSettings", &ActiveRagdoll::_feetsFrictionAdapterSettings)
                .Field("_physicsRigRoot", &ActiveRagdoll::_physicsRigRoot)
                .Field("_physicsRigSettings", &ActiveRagdoll::_physicsRigSettings)
                .Field("_rigDriveSettings", &ActiveRagdoll::_rigDriveSettings)
                .Field("_referencePose", &ActiveRagdoll::_referencePose)
                .Field("_referencePoseTime", &ActiveRagdoll::_referencePoseTime)
                .Field("_groundedBalanceDrive", &ActiveRagdoll::_groundedBalanceDrive))

namespace {

using Tarnwick::Core::Runtime::ConfigurableJointExt;

// Sets the same drive on the X, YZ and slerp axes, so the result does not depend on which rotation
// drive mode the joint uses.
void SetRootDrive(Engine::ConfigurableJoint* joint, const JointDriveConfig& config) {
  const Engine::JointDrive drive = config.ToJointDrive();
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
  joint->SetSlerpDrive(drive);
}

// Scratch for the hierarchy walks at creation, shared by every ragdoll.
std::vector<Engine::Transform*>& Nodes() {
  static std::vector<Engine::Transform*> nodes;
  return nodes;
}
// Handed out by reference and shared, so a user clears it before filling it and again afterwards,
// which leaves no pointers to destroyed objects behind. Two walks must not use it at the same
// time.
std::vector<Engine::Collider*>& Colliders() {
  static std::vector<Engine::Collider*> colliders;
  return colliders;
}

}  // namespace

ENGINE_STATIC_RESET([] {
  Nodes().clear();
  Colliders().clear();
})

void ActiveRagdoll::Awake() {
  if (_animationRigPool.IsValid()) {
    try {
      if (Engine::Transform* rig = _animationRigPool.Get()) _animationRigRoot = rig;
    } catch (const std::exception& e) {
      // A pool that was never set up: the physics rig is still made.
      Engine::Debug::LogException(e, this);
    }
  } else {
    Engine::Debug::LogError(gameObject()->name() + ": the ragdoll has no animation rig pool.", this);
  }
  // Without an animation rig this is skipped and the controller stays unset; the later methods
  // test for that and work with the physics rig alone.
  if (Engine::Transform* root = _animationRigRoot.Get())
    _animationRig = RigController::CreateOrGet(root->gameObject(), _animationRigSettings);
  if (Engine::Transform* root = _physicsRigRoot.Get())
    _physicsRig = RigController::CreateOrGet(root->gameObject(), _physicsRigSettings);
  else
    Engine::Debug::LogError(gameObject()->name() + ": the ragdoll has no physics rig root.", this);

  // Comes after both controllers are set up, because the adapter sits on the animation rig but is
  // given the physics rig.
  if (Engine::Transform* root = _animationRigRoot.Get())
    FeetsFrictionAdapter::CreateOrGet(root->gameObject(), _physicsRig.Get(),
                                      _feetsFrictionAdapterSettings.ActiveFeetMaterial.Get(),
                                      _feetsFrictionAdapterSettings.InactiveFeetMaterial.Get());

  std::vector<Engine::Transform*>& nodes = Nodes();
  nodes.clear();
  if (Engine::Transform* root = _animationRigRoot.Get()) root->gameObject()->GetComponentsInChildren(nodes, false);
  if (Engine::Transform* root = _physicsRigRoot.Get()) root->gameObject()->GetComponentsInChildren(nodes, false);
  // Both rigs take the layer of this object, so the pooled rig does not keep the layer of an
  // earlier user.
  const int layer = gameObject()->layer();
  for (Engine::Transform* node : nodes) node->gameObject()->SetLayer(layer);
  nodes.clear();

  // The animation rig only supplies poses, so the objects that draw it are switched off. Passing
  // true also finds those that are already inactive.
  if (Engine::Transform* root = _animationRigRoot.Get())
    for (Engine::Renderer* r : root->gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
      r->gameObject()->SetActive(false);
}

// Meant to run once for each ragdoll: masses and the balance drive are scaled in place, so with a
// scale of 2 a second call would leave them at 4 times the authored values. The missing joint is
// reported before any state changes.
void ActiveRagdoll::Init() {
  RigController* physics = _physicsRig.Get();
  // Checked before the hips are read: a rig without them has nothing to hold.
  Engine::ConfigurableJoint* rootJoint = physics ? physics->Hips().Joint.Get() : nullptr;
  if (!rootJoint)
    throw Engine::InvalidOperationError(gameObject()->name() + ": the physics rig has no hips joint.");
  _rootJoint = rootJoint;
  // Kept from before physics starts, because SetTargetRotation expresses its targets relative to
  // this rotation.
  _initialRootRotation = physics->Hips().Transform->rotation();

  SetupRigidbodyProperties(_animationRig.Get());
  SetupRigidbodyProperties(physics);
  SetCollidersIgnoreMatrix();

  // Masses and drive strengths grow by the same factor, which keeps the drives in proportion to
  // the weight they move.
  const float s = CharacterScale(*this);
  physics->ForEachRigidbody([s](Engine::Rigidbody* rb) { rb->SetMass(rb->mass() * s); });
  _rigDriveSettings.multiplier = s;
  _groundedBalanceDrive = _groundedBalanceDrive * s;
  _initialised = true;
  SetPhysicsEnabled(true);
}

void ActiveRagdoll::SetupRigidbodyProperties(RigController* rig) {
  if (!rig) return;
  rig->ForEachRigidbody([this](Engine::Rigidbody* rb) { _solverSettings.Apply(rb); });
}

// Stops the parts of the physics rig from colliding with each other; contacts with other objects
// are unaffected. Each pair is visited in both orders, so 3 colliders make 6 calls for 3 pairs,
// and the second call of a pair changes nothing.
void ActiveRagdoll::SetCollidersIgnoreMatrix() {
  const RigController* physics = _physicsRig.Get();
  if (!physics) return;
  std::vector<Engine::Collider*>& colliders = Colliders();
  colliders.clear();
  physics->ForEachCollider([&colliders](Engine::Collider* c) { colliders.push_back(c); });
  for (Engine::Collider* a : colliders)
    for (Engine::Collider* b : colliders)
      if (a != b) Engine::Physics::IgnoreCollision(a, b, true);
  colliders.clear();
}

void ActiveRagdoll::SetTargetRotation(const Engine::Quaternion& rotation) {
  // Only the turn about the vertical axis is kept, so the body stays upright: a rotation with a
  // yaw of 90 and some pitch becomes a plain turn of 90 degrees.
  const float yaw = Engine::Math::EulerAngles(rotation).y;
  _targetRotation = Engine::Math::AngleAxis(yaw, Engine::Vector3(0.f, 1.f, 0.f));
  if (Engine::ConfigurableJoint* joint = _rootJoint.Get())
    ConfigurableJointExt::SetTargetRotation(joint, _targetRotation, _initialRootRotation);
}

void ActiveRagdoll::SetPhysicsEnabled(bool enabled) {
  // Leaving early when nothing changes also prevents a second anchor joint from being added.
  if (enabled == _physicsEnabled) return;
  _physicsEnabled = enabled;
  RigController* physics = _physicsRig.Get();
  if (physics) physics->ForEachRigidbody([enabled](Engine::Rigidbody* rb) { rb->SetIsKinematic(!enabled); });
  if (enabled) {
    // Speeds are cleared only after the bodies stop being kinematic, so the rig starts from rest
    // rather than with motion left from before.
    if (physics)
      physics->ForEachRigidbody([](Engine::Rigidbody* rb) {
        rb->SetVelocity(Engine::Vector3(0.f));
        rb->SetAngularVelocity(Engine::Vector3(0.f));
      });
    if (Engine::Rigidbody* hips = physics ? physics->Hips().Rigidbody.Get() : nullptr) {
      auto* anchor = gameObject()->AddComponent<Engine::FixedJoint>();
      anchor->SetConnectedBody(hips);
      _anchorJoint = anchor;
    }
  } else if (Engine::FixedJoint* anchor = _anchorJoint.Get()) {
    Engine::Destroy(anchor);
    // Destruction may take effect only later, so the reference is dropped at once and a new enable
    // sets its own anchor.
    _anchorJoint.Reset();
  }
  RestorePhysicsRigReferencePose();
}

void ActiveRagdoll::SetAlignToAnimations(bool align) {
  if (align == _alignToAnimations) return;
  _alignToAnimations = align;
  // Zero drives let the joints go limp. Nothing is restored here when alignment returns, since
  // FixedUpdate passes the drive settings on every step.
  if (!align)
    if (RigController* physics = _physicsRig.Get()) physics->SetJointDrives(RigDriveConfig::Zero());
  RestorePhysicsRigReferencePose();
}

// The clip is sampled onto the animation rig first, because the physics rig then copies its pose
// from there. Without a clip it copies whatever pose the animation rig has.
void ActiveRagdoll::RestorePhysicsRigReferencePose() {
  const Engine::AnimationClip* pose = _referencePose.Get();
  Engine::Transform* root = _animationRigRoot.Get();
  if (pose && root) pose->SampleAnimation(root->gameObject(), _referencePoseTime);
  RigController* physics = _physicsRig.Get();
  const RigController* animation = _animationRig.Get();
  if (physics && animation) physics->Mimic(*animation, true);
}

void ActiveRagdoll::FixedUpdate() {
  if (!_initialised) return;
  RigController* physics = _physicsRig.Get();
  Engine::ConfigurableJoint* root = _rootJoint.Get();
  if (!physics) return;
  _grounded = physics->HasCollision();
  // The root is held upright only while the rig touches something and balance is enabled; in the
  // air its drive is zero and it can tumble.
  if (root) SetRootDrive(root, _grounded && _balanceEnabled ? _groundedBalanceDrive : JointDriveConfig::Zero());
  const RigController* animation = _animationRig.Get();
  if (!animation) return;
  if (_alignToAnimations && _physicsEnabled) physics->PhysicsMimic(*animation, _rigDriveSettings);
  _animationRig->SyncToPhysics(*physics);
}

void ActiveRagdoll::LateUpdate() {
  // The counterpart of the physics path in FixedUpdate: the two conditions on physics exclude each
  // other, so the pose is not driven both ways.
  if (!_initialised || !_alignToAnimations || _physicsEnabled) return;
  RigController* physics = _physicsRig.Get();
  const RigController* animation = _animationRig.Get();
  if (physics && animation) physics->Mimic(*animation, false);
}

// The reference is cleared before the release, so this ragdoll no longer holds a rig that the pool
// may hand to another user. A rig that was never obtained is not released.
void ActiveRagdoll::OnDestroy() {
  Engine::Transform* rig = _animationRigRoot.Get();
  _animationRigRoot.Reset();
  if (rig && _animationRigPool.IsValid()) _animationRigPool.Release(rig);
}

}  // namespace Game::Scripts::Runtime::Characters
