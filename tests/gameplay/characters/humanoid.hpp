#pragma once
// A standing humanoid for the character tests and the bench, built from one
// description: fifteen bones, each a body, a collider and a configurable
// joint to its parent bone (the hips to the world), nested as a skeleton,
// plus the invisible animation rig with the same node names, served from a
// pool, and the character around them.
//
//   Humanoid h = BuildHumanoid(HumanoidOptions::At({0, 0, 0}));
//   Steps(50);  // stands on the ground (Ground()) with its drives

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/character_dismembering.hpp"
#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {

using Engine::HumanBodyBones;
using Engine::Vector3;

inline constexpr int kCharacterLayer = 8;

enum class Shape { Box, Sphere, Capsule };

// One bone of the standing pose, in metres above the feet.
struct HumanoidBone {
  HumanBodyBones bone;
  const char* name;
  int parent;  // index into the table; -1: the hips, held to the world
  Shape shape;
  Vector3 size;  // box: full size; sphere: radius in x; capsule: radius, end-to-end height (along y)
  Vector3 center;
  Vector3 joint;  // where the bone hangs from its parent
  float mass;
  float swing;  // degrees each way about y and z, and of twist about x
};

inline const std::vector<HumanoidBone>& HumanoidBones() {
  using B = HumanBodyBones;
  static const std::vector<HumanoidBone> bones = {
      {B::Hips, "Hips", -1, Shape::Box, {0.32f, 0.2f, 0.2f}, {0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}, 3.f, 0.f},
      {B::Spine, "Spine", 0, Shape::Box, {0.34f, 0.38f, 0.2f}, {0.f, 1.3f, 0.f}, {0.f, 1.1f, 0.f}, 4.f, 30.f},
      {B::Head, "Head", 1, Shape::Sphere, {0.12f, 0.f, 0.f}, {0.f, 1.64f, 0.f}, {0.f, 1.5f, 0.f}, 1.5f, 30.f},
      {B::LeftUpperArm, "LeftUpperArm", 1, Shape::Capsule, {0.05f, 0.3f, 0.f}, {-0.23f, 1.33f, 0.f}, {-0.23f, 1.47f, 0.f}, 0.7f, 60.f},
      {B::LeftLowerArm, "LeftLowerArm", 3, Shape::Capsule, {0.045f, 0.26f, 0.f}, {-0.23f, 1.05f, 0.f}, {-0.23f, 1.18f, 0.f}, 0.5f, 60.f},
      {B::LeftHand, "LeftHand", 4, Shape::Sphere, {0.05f, 0.f, 0.f}, {-0.23f, 0.86f, 0.f}, {-0.23f, 0.91f, 0.f}, 0.2f, 40.f},
      {B::RightUpperArm, "RightUpperArm", 1, Shape::Capsule, {0.05f, 0.3f, 0.f}, {0.23f, 1.33f, 0.f}, {0.23f, 1.47f, 0.f}, 0.7f, 60.f},
      {B::RightLowerArm, "RightLowerArm", 6, Shape::Capsule, {0.045f, 0.26f, 0.f}, {0.23f, 1.05f, 0.f}, {0.23f, 1.18f, 0.f}, 0.5f, 60.f},
      {B::RightHand, "RightHand", 7, Shape::Sphere, {0.05f, 0.f, 0.f}, {0.23f, 0.86f, 0.f}, {0.23f, 0.91f, 0.f}, 0.2f, 40.f},
      {B::LeftUpperLeg, "LeftUpperLeg", 0, Shape::Capsule, {0.07f, 0.4f, 0.f}, {-0.1f, 0.7f, 0.f}, {-0.1f, 0.9f, 0.f}, 2.f, 45.f},
      {B::LeftLowerLeg, "LeftLowerLeg", 9, Shape::Capsule, {0.06f, 0.4f, 0.f}, {-0.1f, 0.3f, 0.f}, {-0.1f, 0.5f, 0.f}, 1.4f, 45.f},
      {B::LeftFoot, "LeftFoot", 10, Shape::Box, {0.1f, 0.08f, 0.24f}, {-0.1f, 0.04f, 0.05f}, {-0.1f, 0.1f, 0.f}, 0.5f, 30.f},
      {B::RightUpperLeg, "RightUpperLeg", 0, Shape::Capsule, {0.07f, 0.4f, 0.f}, {0.1f, 0.7f, 0.f}, {0.1f, 0.9f, 0.f}, 2.f, 45.f},
      {B::RightLowerLeg, "RightLowerLeg", 12, Shape::Capsule, {0.06f, 0.4f, 0.f}, {0.1f, 0.3f, 0.f}, {0.1f, 0.5f, 0.f}, 1.4f, 45.f},
      {B::RightFoot, "RightFoot", 13, Shape::Box, {0.1f, 0.08f, 0.24f}, {0.1f, 0.04f, 0.05f}, {0.1f, 0.1f, 0.f}, 0.5f, 30.f},
  };
  return bones;
}

inline Engine::Avatar* HumanoidAvatar() {
  auto* avatar = Engine::Asset::CreateInstance<Engine::Avatar>();
  for (const HumanoidBone& b : HumanoidBones()) {
    Engine::HumanBone hb;
    hb.humanBone = b.bone;
    hb.boneName = b.name;
    avatar->human.push_back(hb);
  }
  return avatar;
}

// The physics rig's bones as body, collider and joint descriptions.
inline std::vector<Engine::BoneSettings> PhysicsBoneSettings(const Vector3& feet, float breakForce) {
  std::vector<Engine::BoneSettings> out;
  for (const HumanoidBone& b : HumanoidBones()) {
    Engine::BoneSettings s;
    s.name = b.name;
    s.parent = b.parent;
    s.position = feet + b.center;
    s.layer = kCharacterLayer;
    s.body.mass = b.mass;
    s.body.angularDrag = 0.05f;
    switch (b.shape) {
      case Shape::Box: s.shape = Engine::BoxColliderSettings{Vector3(0.f), b.size}; break;
      case Shape::Sphere: s.shape = Engine::SphereColliderSettings{Vector3(0.f), b.size.x}; break;
      case Shape::Capsule: s.shape = Engine::CapsuleColliderSettings{Vector3(0.f), b.size.x, b.size.y, 1}; break;
    }
    s.joint.anchor = b.joint - b.center;
    s.joint.breakForce = breakForce;
    s.joint.breakTorque = breakForce;
    Engine::ConfigurableJointSettings j;
    if (b.parent < 0) {
      // The hips hang from the world only by the balance drive.
      j.configuredInWorldSpace = true;
    } else {
      using M = Engine::ConfigurableJointMotion;
      j.xMotion = j.yMotion = j.zMotion = M::Locked;
      j.angularXMotion = j.angularYMotion = j.angularZMotion = M::Limited;
      j.lowAngularXLimit.limit = -b.swing;
      j.highAngularXLimit.limit = b.swing;
      j.angularYLimit.limit = b.swing;
      j.angularZLimit.limit = b.swing;
      j.rotationDriveMode = Engine::RotationDriveMode::Slerp;
    }
    s.jointKind = j;
    out.push_back(s);
  }
  return out;
}

// The bones nested as a skeleton under `root`.
inline void NestBones(const std::vector<Engine::SceneObject*>& bones, Engine::Transform* root) {
  const auto& table = HumanoidBones();
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const int p = table[i].parent;
    bones[i]->transform()->SetParent(p < 0 ? root : bones[static_cast<std::size_t>(p)]->transform(), true);
  }
}

struct HumanoidOptions {
  Vector3 position{0.f};
  Vector3 scale{1.f};
  float breakForce = Engine::Physics::kInfinity;
  bool kinematicModule = false;  // a walking root body and the kinematic ragdoll
  bool dismembering = false;
  float maxHealth = 100.f;
  int killHits = 0;
  Team* team = nullptr;
  // Called with the root and its rigs before the character wakes.
  std::function<void(Engine::SceneObject* root, ActiveRagdoll* ragdoll)> configure;

  static HumanoidOptions At(const Vector3& feet) {
    HumanoidOptions o;
    o.position = feet;
    return o;
  }
};

struct Humanoid {
  Engine::SceneObject* root = nullptr;
  Character* character = nullptr;
  ActiveRagdoll* ragdoll = nullptr;
  DamagableCharacter* damagable = nullptr;
  AnimationsController* animations = nullptr;
  CharacterKinematicRagdoll* kinematic = nullptr;
  CharacterDismembering* dismembering = nullptr;
  Engine::SceneObject* physicsRoot = nullptr;

  Engine::Rigidbody* Body(HumanBodyBones bone) const {
    const RigController* rig = ragdoll->PhysicsRig();
    const struct Bone* b = rig ? rig->FindBone(static_cast<std::int32_t>(bone)) : nullptr;
    return b ? b->Rigidbody.Get() : nullptr;
  }
  BoneComponent* Component(HumanBodyBones bone) const {
    BoneComponent* c = nullptr;
    ragdoll->PhysicsRig()->TryGetBoneComponent(static_cast<std::int32_t>(bone), c);
    return c;
  }
  Engine::Transform* Node(HumanBodyBones bone) const {
    BoneComponent* c = Component(bone);
    return c ? c->Bone().Transform.Get() : nullptr;
  }
};

// The pool every humanoid takes its animation rig from (one per test).
inline Tarnwick::Pooling::Runtime::UniversalPoolObject* AnimationRigPool(Engine::Avatar* avatar) {
  static Engine::Ref<Tarnwick::Pooling::Runtime::UniversalPoolObject> pool;
  if (pool) return pool.Get();
  Engine::SceneObject* rig = Engine::SceneObject::Create("AnimationRig");
  rig->SetActive(false);
  auto* animator = rig->AddComponent<Engine::Animator>();
  animator->SetAvatar(avatar);
  animator->AddParameter("IsMoving", Engine::AnimatorControllerParameterType::Bool);
  animator->AddParameter("IsDead", Engine::AnimatorControllerParameterType::Bool);
  animator->AddParameter("Speed", Engine::AnimatorControllerParameterType::Float);
  std::vector<Engine::SceneObject*> nodes;
  for (const HumanoidBone& b : HumanoidBones()) {
    Engine::SceneObject* node = Engine::SceneObject::Create(b.name);
    node->transform()->SetPosition(b.center);
    nodes.push_back(node);
  }
  NestBones(nodes, rig->transform());
  auto* made = Engine::Asset::CreateInstance<Tarnwick::Pooling::Runtime::UniversalPoolObject>();
  made->_serializedTargetType = Tarnwick::Core::Runtime::SerializableType(Engine::TypeOf<Engine::Transform>());
  made->_elementTemplate = rig->transform();
  made->OnAfterDeserialize();
  made->Init();
  pool = made;
  return made;
}

inline Humanoid BuildHumanoid(const HumanoidOptions& options = {}) {
  static Engine::Ref<Engine::Avatar> avatarRef;
  if (!avatarRef) avatarRef = HumanoidAvatar();
  Engine::Avatar* avatar = avatarRef.Get();
  Humanoid h;
  h.root = Engine::SceneObject::Create("Enemy");
  h.root->SetActive(false);
  h.root->SetLayer(kCharacterLayer);
  h.root->transform()->SetPosition(options.position);
  h.root->transform()->SetLocalScale(options.scale);
  h.physicsRoot = Engine::SceneObject::Create("PhysicsRig");
  h.physicsRoot->transform()->SetParent(h.root->transform(), false);
  auto* physicsAnimator = h.physicsRoot->AddComponent<Engine::Animator>();
  physicsAnimator->SetAvatar(avatar);

  const Vector3 feet = options.position;
  std::vector<Engine::SceneObject*> bones;
  for (const Engine::Ref<Engine::Rigidbody>& rb : Engine::BuildBones(PhysicsBoneSettings(feet, options.breakForce)))
    bones.push_back(rb->gameObject());
  NestBones(bones, h.physicsRoot->transform());

  if (options.kinematicModule) {
    auto* body = h.root->AddComponent<Engine::Rigidbody>();
    body->SetMass(1.f);
    auto* capsule = h.root->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(Vector3(0.f, 0.9f, 0.f));
  }
  h.ragdoll = h.root->AddComponent<ActiveRagdoll>();
  h.ragdoll->_animationRigPool._pool = AnimationRigPool(avatar);
  h.ragdoll->_physicsRigRoot = h.physicsRoot->transform();
  h.ragdoll->_physicsRigSettings.AttachBoneComponents = true;
  h.ragdoll->_physicsRigSettings.AnimatorSettings.Enabled = false;
  // The hips follow the balance drive, not the animation.
  h.ragdoll->_physicsRigSettings.PhysicsMimicingIgnoreList = {HumanBodyBones::Hips};
  h.animations = h.root->AddComponent<AnimationsController>();
  h.damagable = h.root->AddComponent<DamagableCharacter>();
  h.damagable->_maxHealth = options.maxHealth;
  h.damagable->_killHitsCount = Tarnwick::MVVM::Runtime::ValueProvider<int>(options.killHits);
  h.damagable->_team = options.team;
  if (options.kinematicModule) {
    h.kinematic = h.root->AddComponent<CharacterKinematicRagdoll>();
    h.kinematic->_kinematicCollider = h.root->GetComponent<Engine::CapsuleCollider>();
  }
  if (options.dismembering) {
    h.dismembering = h.root->AddComponent<CharacterDismembering>();
    // As the enemy is authored: the hips hold to the world by the balance
    // drive and never break off.
    const float unbreakable = std::numeric_limits<float>::max();
    for (RigDismemberingConfig& config : h.dismembering->_ropesCountToConfig)
      config._overrides.push_back({{HumanBodyBones::Hips}, BoneBreakConfig{unbreakable, unbreakable}});
  }
  h.character = h.root->AddComponent<Character>();
  if (options.configure) options.configure(h.root, h.ragdoll);
  h.root->SetActive(true);
  return h;
}

// A rope with no segments: enough to be registered on a bone.
inline Ropes::Rope* BareRope() {
  Engine::SceneObject* o = Engine::SceneObject::Create("Rope");
  o->SetActive(false);
  auto* rope = o->AddComponent<Ropes::Rope>();
  rope->_startLength = 0;
  o->SetActive(true);
  return rope;
}

// Tells the bone a rope end attached, as the rope does.
inline void Attach(BoneComponent* bone, Ropes::Rope* rope, bool isNew = true) {
  bone->RegisterRope(*rope, Ropes::RopeConnectionPair{}, Ropes::ConnectedPoint{}, isNew);
}
inline void Detach(BoneComponent* bone, Ropes::Rope* rope) {
  bone->UnregisterRope(*rope, Ropes::RopeConnectionPair{}, Ropes::ConnectedPoint{});
}

}  // namespace Game::Scripts::Runtime::Characters::Testing
