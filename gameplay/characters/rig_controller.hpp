#pragma once
// One rig of a character (the invisible animation rig or the visible physics
// rig): its humanoid bones, the bone components of the physics rig, whether
// it touches the ground, its bounds, and the operations that make one rig
// follow the other.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/animation/animator.hpp"
#include "gameplay/characters/bone.hpp"
#include "gameplay/characters/bone_component.hpp"
#include "gameplay/characters/rig_config.hpp"

namespace Game::Scripts::Runtime::Characters {

class RigController final : public Engine::Component {
  ENGINE_OBJECT(RigController, Engine::Component)
 public:
  struct AnimatorSettings {
    ENGINE_TYPE(AnimatorSettings)
   public:
    bool Enabled = true;
    bool ApplyRootMotion = false;
    Engine::AnimatorCullingMode CullingMode = Engine::AnimatorCullingMode::AlwaysAnimate;
    void Apply(Engine::Animator* animator) const;
  };
  struct Settings {
    ENGINE_TYPE(Settings)
   public:
    bool AttachBoneComponents = false;
    // Bones the physics rig does not drive toward the animation.
    std::vector<Engine::HumanBodyBones> PhysicsMimicingIgnoreList;
    struct AnimatorSettings AnimatorSettings;
  };

  RigController() = default;
  ~RigController() override;

  // The root's rig controller, added when there is none, set up with `settings`.
  static RigController* CreateOrGet(Engine::SceneObject* root, const Settings& settings);

  // Records the bones from the animator's humanoid map (ids 0 to 54; ids
  // without a node are skipped) and, when AttachBoneComponents is on, gives
  // every bone with a body a bone component.
  void Init();

  Engine::Animator* Animator() const { return _animator.Get(); }
  // The intact bones in id order.
  const std::vector<struct Bone>& Bones() const { return _bones; }
  // An empty record when the avatar has no hips.
  const struct Bone& Hips() const { return _hips; }
  bool HasCollision() const { return _hasCollision; }
  // While a RigBoundsReader lives, a rig with bone components (the physics
  // rig) keeps its bounds as of the last fixed step. Otherwise (and for the
  // animation rig, which nothing measures) they are worked out when asked.
  Engine::Bounds Bounds() const;
  const std::vector<Engine::Ref<BoneComponent>>& ActiveBoneComponents() const { return _activeBoneComponents; }
  int ActiveBonesCount() const { return _activeBonesCount; }
  const Settings& GetSettings() const { return _settings; }

  bool TryGetBone(std::int32_t boneId, struct Bone& bone) const;
  // The intact bone's record, or none.
  const struct Bone* FindBone(std::int32_t boneId) const;
  // Bone components stay listed once broken.
  bool TryGetBoneComponent(std::int32_t boneId, BoneComponent*& component) const;

  // The bodies of the recorded bones that have one, in id order.
  template <typename F>
  void ForEachRigidbody(F&& f) const {
    for (const struct Bone& b : _bones)
      if (Engine::Rigidbody* rb = b.Rigidbody.Get()) f(rb);
  }
  // Every collider of every recorded bone.
  template <typename F>
  void ForEachCollider(F&& f) const {
    for (const struct Bone& b : _bones)
      for (const Engine::Ref<Engine::Collider>& c : b.Colliders)
        if (Engine::Collider* collider = c.Get()) f(collider);
  }

  // Every recorded bone with a joint gets the config's drive for it (slerp,
  // angular YZ and angular X).
  void SetJointDrives(const RigDriveConfig& config);
  // Every recorded bone with a joint gets the config's break limits for it.
  void SetDismemberingConfig(const RigDismemberingConfig& config);
  // Drives every jointed bone of this rig toward the local rotation of the
  // same bone in the animation rig.
  void PhysicsMimic(const RigController& animationRig, const RigDriveConfig& config);
  // Copies the animation rig's local rotations and positions onto this rig's
  // bones (with skipPhysicsBones, onto the unjointed ones only).
  void Mimic(const RigController& animationRig, bool skipPhysicsBones);
  // This rig's root takes the physics rig root's world position and rotation.
  void SyncToPhysics(const RigController& physicsRig);

  BoneComponent::BoneBreakCallback& BoneBreaked() { return _boneBreaked; }

  // Destroys the joint of a random intact bone other than the hips and the
  // head (no break is reported): a debug action.
  void DetachRandomBone_Button();

  // The bounds of a rig with bone components, every physics step while read.
  void FixedUpdate() override;
  void Awake() override;

 private:
  void InitBones();
  void OnBoneBreaked(BoneComponent* component, float breakForce);
  void BoneComponentOnCollisionStay(BoneComponent* component, const Engine::Collision& collision);
  void BoneComponentOnCollisionExit(BoneComponent* component, const Engine::Collision& collision);
  void Unsubscribe(BoneComponent* component);
  bool Ignored(std::int32_t boneId) const;
  void IndexBones();
  // The hips' box grown around every active bone component's box.
  Engine::Bounds ComputeBounds() const;

  Settings _settings;
  int _activeBonesCount = 0;
  std::uint64_t _mimicIgnoredBones = 0;  // one bit per bone id
  Engine::Ref<Engine::Animator> _animator;
  std::vector<struct Bone> _bones;  // by id, ascending
  std::array<std::int8_t, Engine::kHumanBoneCount> _boneIndex{};  // place in _bones, -1 when absent
  std::vector<Engine::Ref<BoneComponent>> _activeBoneComponents;
  std::array<Engine::Ref<BoneComponent>, Engine::kHumanBoneCount> _boneComponents{};
  struct Bone _hips;
  // The hips' own bone component, whose record is _hips: its box is the hips' box.
  Engine::Ref<BoneComponent> _hipsComponent;
  bool _hasCollision = false;
  Engine::Bounds _bounds;
  BoneComponent::BoneBreakCallback _boneBreaked;
};

}  // namespace Game::Scripts::Runtime::Characters
