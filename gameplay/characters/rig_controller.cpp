/*
 * Builds a rig's bone table from its animator and, when the settings ask for it, attaches a
 * component to each bone that has a body. One rig can follow another: PhysicsMimic steers joints
 * towards the other rig's pose, Mimic copies the pose directly. Events from the bone components
 * report ground contact and breaks; a break removes the bone from the lists, moves it under a
 * container shared by the rigs and goes on down the chain. Init has to run before the bones are
 * used, and _boneIndex must be rebuilt whenever _bones changes.
 */
#include "gameplay/characters/rig_controller.hpp"

#include <algorithm>
#include <limits>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/prefetch.hpp"
#include "framework/core/collection_ext.hpp"
#include "framework/core/configurable_joint_ext.hpp"
#include "gameplay/characters/rig_bounds_reader.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(RigController::AnimatorSettings, "Game.Scripts.Runtime.Characters.RigController+AnimatorSettings",
                "Game.Scripts.Runtime",
                .Field("Enabled", &RigController::AnimatorSettings::Enabled)
                .Field("ApplyRootMotion", &RigController::AnimatorSettings::ApplyRootMotion)
                .Field("CullingMode", &RigController::AnimatorSettings::CullingMode))
ENGINE_REGISTER(RigController::Settings, "Game.Scripts.Runtime.Characters.RigController+Settings", "Game.Scripts.Runtime",
                .Field("AttachBoneComponents", &RigController::Settings::AttachBoneComponents)
                .Field("PhysicsMimicingIgnoreList", &RigController::Settings::PhysicsMimicingIgnoreList)
                .Field("AnimatorSettings", &RigController::Settings::AnimatorSettings))
ENGINE_REGISTER(RigController, "Game.Scripts.Runtime.Characters.RigController", "Game.Scripts.Runtime",
                .Method("DetachRandomBone_Button", &RigController::DetachRandomBone_Button))

namespace {

constexpr std::int32_t kHips = static_cast<std::int32_t>(Engine::HumanBodyBones::Hips);
constexpr std::int32_t kHead = static_cast<std::int32_t>(Engine::HumanBodyBones::Head);

// Bones whose colliders hang on child objects too.
bool TakesChildColliders(std::int32_t id) {
  using B = Engine::HumanBodyBones;
  switch (static_cast<B>(id)) {
    case B::Head:
    case B::LeftLowerLeg:
    case B::RightLowerLeg:
    case B::LeftLowerArm:
    case B::RightLowerArm:
      return true;
    default:
      return false;
  }
}

// Shared by every rig: the bone components below a broken bone, and the
// object broken-off bones are moved under.
std::vector<BoneComponent*>& ComponentsBuffer() {
  static std::vector<BoneComponent*> buffer;
  return buffer;
}
Engine::Ref<Engine::SceneObject>& BrokenBonesContainer() {
  static Engine::Ref<Engine::SceneObject> container;
  return container;
}

}  // namespace

namespace {
// Counts the living readers made since the last static reset; the epoch tells them from older
// ones.
struct Readers {
  std::uint64_t epoch = 0;
  std::int64_t count = 0;
};
Readers& BoundsReaders() {
  static Readers readers;
  return readers;
}
}  // namespace

RigBoundsReader::RigBoundsReader() : epoch_(BoundsReaders().epoch) { ++BoundsReaders().count; }
// Goes through the default constructor, so the copy is counted by itself and takes the current
// epoch, and its own destructor balances the count.
RigBoundsReader::RigBoundsReader(const RigBoundsReader&) : RigBoundsReader() {}
RigBoundsReader::~RigBoundsReader() {
  // A reader made in epoch 0 and destroyed in epoch 1 was already dropped by the reset.
  // Subtracting it again would take the count to -1, and the next reader would then bring it only
  // to 0, so Any would deny it.
  if (epoch_ == BoundsReaders().epoch) --BoundsReaders().count;
}
bool RigBoundsReader::Any() { return BoundsReaders().count > 0; }

ENGINE_STATIC_RESET([] {
  ComponentsBuffer().clear();
  BrokenBonesContainer().Reset();
  // Readers made before the reset no longer count when they go.
  ++BoundsReaders().epoch;
  BoundsReaders().count = 0;
})

void RigController::AnimatorSettings::Apply(Engine::Animator* animator) const {
  if (!animator) return;
  animator->SetEnabled(Enabled);
  animator->SetApplyRootMotion(ApplyRootMotion);
  animator->SetCullingMode(CullingMode);
}

RigController::~RigController() = default;

RigController* RigController::CreateOrGet(Engine::SceneObject* root, const Settings& settings) {
  if (!root) return nullptr;
  RigController* rig = root->GetComponent<RigController>();
  if (!rig) rig = root->AddComponent<RigController>();
  // Init reads the settings, so they are stored first. On an existing rig this rebuilds the bones
  // with the new settings.
  rig->_settings = settings;
  rig->Init();
  return rig;
}

void RigController::Awake() {
  if (!_animator) _animator = GetComponentInChildren<Engine::Animator>(true);
}

// May run again on the same rig: everything an earlier run built is taken down before InitBones
// fills it anew.
void RigController::Init() {
  _mimicIgnoredBones = 0;
  for (Engine::HumanBodyBones b : _settings.PhysicsMimicingIgnoreList) {
    const auto id = static_cast<std::int32_t>(b);
    // One bit per bone id: ids 5 and 10 give 32 + 1024 = 1056. The one is 64 bits wide because ids
    // can exceed the width of an int; ids out of range are dropped.
    if (id >= 0 && id < Engine::kHumanBoneCount) _mimicIgnoredBones |= std::uint64_t{1} << id;
  }
  // The handlers have to go while the list still names the components; once it is cleared they
  // can't be reached from here.
  for (const Engine::Ref<BoneComponent>& c : _activeBoneComponents)
    if (BoneComponent* component = c.Get()) Unsubscribe(component);
  _activeBoneComponents.clear();
  if (!_animator) _animator = GetComponentInChildren<Engine::Animator>(true);
  _settings.AnimatorSettings.Apply(_animator.Get());
  _bones.clear();
  // Indexes the now empty list, so that until InitBones has finished FindBone returns null and not
  // a pointer from an old index.
  IndexBones();
  _boneComponents.fill(Engine::Ref<BoneComponent>());
  _hipsComponent.Reset();
  InitBones();
}

void RigController::InitBones() {
  Engine::Animator* animator = _animator.Get();
  if (!animator) Engine::Debug::LogError(gameObject()->name() + ": the rig has no animator, so no bones.", this);
  int attached = 0;
  for (std::int32_t id = 0; animator && id < Engine::kHumanBoneCount; ++id) {
    Engine::Transform* node = animator->GetBoneTransform(static_cast<Engine::HumanBodyBones>(id));
    if (!node) continue;
    struct Bone bone = Bone::Of(node, id);
    // Done before the bone is stored and attached, so that the list and the component get the same
    // colliders.
    if (TakesChildColliders(id)) bone = bone.WithChildColliders();
    _bones.push_back(bone);
    if (_settings.AttachBoneComponents && bone.Rigidbody) {
      BoneComponent* component = BoneComponent::AttachToBone(this, bone);
      component->BoneBreaked().Add(this, &RigController::OnBoneBreaked);
      component->CollisionStay().Add(this, &RigController::BoneComponentOnCollisionStay);
      component->CollisionExit().Add(this, &RigController::BoneComponentOnCollisionExit);
      _activeBoneComponents.emplace_back(component);
      _boneComponents[static_cast<std::size_t>(id)] = component;
      if (id == kHips) _hipsComponent = component;
      ++attached;
    }
  }
  _activeBonesCount = attached;
  IndexBones();
  const struct Bone* hips = FindBone(kHips);
  // A copy, not a pointer into _bones: it remains when the hips break off and are erased from the
  // list, and ComputeBounds still starts from it.
  _hips = hips ? *hips : Bone{};
}

// The result points into _bones, so it is good only until the next Init or bone break. Copy the
// bone to keep it longer, as TryGetBone does.
const struct Bone* RigController::FindBone(std::int32_t boneId) const {
  if (boneId < 0 || boneId >= Engine::kHumanBoneCount) return nullptr;
  const int i = _boneIndex[static_cast<std::size_t>(boneId)];
  return i < 0 ? nullptr : &_bones[static_cast<std::size_t>(i)];
}

void RigController::IndexBones() {
  // -1 marks a bone the rig lacks. Bones with ids 0 and 7 get positions 0 and 1; once bone 0 is
  // erased, bone 7 moves to position 0, which is why each erase needs a new index.
  _boneIndex.fill(-1);
  for (std::size_t i = 0; i < _bones.size(); ++i)
    _boneIndex[static_cast<std::size_t>(_bones[i].BoneType)] = static_cast<std::int8_t>(i);
}

bool RigController::TryGetBone(std::int32_t boneId, struct Bone& bone) const {
  const struct Bone* found = FindBone(boneId);
  if (!found) return false;
  bone = *found;
  return true;
}

// OnBoneBreaked leaves _boneComponents alone, so this can still give a broken bone's component
// when TryGetBone already fails.
bool RigController::TryGetBoneComponent(std::int32_t boneId, BoneComponent*& component) const {
  component = nullptr;
  if (boneId < 0 || boneId >= Engine::kHumanBoneCount) return false;
  component = _boneComponents[static_cast<std::size_t>(boneId)].Get();
  return component != nullptr;
}

bool RigController::Ignored(std::int32_t boneId) const {
  // The range test comes first because shifting a 64-bit value by a negative count or by 64 or
  // more is undefined.
  return boneId >= 0 && boneId < 64 && (_mimicIgnoredBones >> boneId & 1u) != 0;
}

namespace {
void SetDrives(Engine::ConfigurableJoint* joint, const JointDriveConfig& config) {
  const Engine::JointDrive drive = config.ToJointDrive();
  // All three rotation drives get the same values, so the result does not depend on whether the
  // joint uses slerp or separate X and YZ drives.
  joint->SetSlerpDrive(drive);
  joint->SetAngularYZDrive(drive);
  joint->SetAngularXDrive(drive);
}
}  // namespace

void RigController::SetJointDrives(const RigDriveConfig& config) {
  for (const struct Bone& b : _bones)
    if (Engine::ConfigurableJoint* joint = b.Joint.Get()) SetDrives(joint, config.GetConfigForBone(b.BoneType));
}

// The limits are written once, here: a later change of the config's multiplier reaches the joints
// only through another call.
void RigController::SetDismemberingConfig(const RigDismemberingConfig& config) {
  for (const struct Bone& b : _bones)
    if (Engine::ConfigurableJoint* joint = b.Joint.Get()) config.GetConfigForBone(b.BoneType).Apply(joint);
}

void RigController::PhysicsMimic(const RigController& animationRig, const RigDriveConfig& config) {
  for (const struct Bone& animated : animationRig._bones) {
    // The ignore mask is that of this rig, the one being driven, not of the animation rig.
    if (Ignored(animated.BoneType)) continue;
    const struct Bone* own = FindBone(animated.BoneType);
    if (!own) continue;
    Engine::ConfigurableJoint* joint = own->Joint.Get();
    const Engine::Transform* pose = animated.Transform.Get();
    if (!joint || !pose) continue;
    // Written on each call, so a changed config or multiplier takes effect with the next one.
    SetDrives(joint, config.GetConfigForBone(animated.BoneType));
    // The target is worked out against the rotation this rig's own bone started with, not the
    // animated bone's.
    Tarnwick::Core::Runtime::ConfigurableJointExt::SetTargetRotationLocal(joint, pose->localRotation(),
                                                                         own->InitialRotation);
  }
}

void RigController::Mimic(const RigController& animationRig, bool skipPhysicsBones) {
  for (const struct Bone& animated : animationRig._bones) {
    const struct Bone* own = FindBone(animated.BoneType);
    if (!own) continue;
    // Bones with a joint are moved by the physics solver; writing their transforms as well would
    // work against it.
    if (skipPhysicsBones && own->Joint) continue;
    Engine::Transform* node = own->Transform.Get();
    const Engine::Transform* pose = animated.Transform.Get();
    if (!node || !pose) continue;
    node->SetLocalRotation(pose->localRotation());
    node->SetLocalPosition(pose->localPosition());
  }
}

void RigController::SyncToPhysics(const RigController& physicsRig) {
  const Engine::Transform* root = physicsRig.transform();
  transform()->SetPositionAndRotation(root->position(), root->rotation());
}

void RigController::FixedUpdate() {
  if (_settings.AttachBoneComponents && RigBoundsReader::Any()) _bounds = ComputeBounds();
}

Engine::Bounds RigController::Bounds() const {
  // Tests the same condition as FixedUpdate, so the stored box is used only while it is being
  // refreshed. It does not follow movement between fixed steps; without a reader each call
  // computes a new box.
  return _settings.AttachBoneComponents && RigBoundsReader::Any() ? _bounds : ComputeBounds();
}

Engine::Bounds RigController::ComputeBounds() const {
  // With many rigs their records are out of cache by now, and each bone's
  // component, colliders and transforms are allocations of their own: ask
  // for one level of them over the whole rig before the next, so the misses
  // overlap instead of following one another.
  for (const Engine::Ref<BoneComponent>& ref : _activeBoneComponents) Engine::Prefetch(ref.Get());
  // Each pass reads what the one before it asked for: first the components, then their collider
  // lists, then the colliders, then the colliders' objects and transforms.
  for (const Engine::Ref<BoneComponent>& ref : _activeBoneComponents)
    if (const BoneComponent* c = ref.Get()) Engine::Prefetch(c->Bone().Colliders.data());
  for (const Engine::Ref<BoneComponent>& ref : _activeBoneComponents)
    if (const BoneComponent* c = ref.Get())
      for (const Engine::Ref<Engine::Collider>& collider : c->Bone().Colliders) Engine::Prefetch(collider.Get());
  for (const Engine::Ref<BoneComponent>& ref : _activeBoneComponents)
    if (const BoneComponent* c = ref.Get())
      for (const Engine::Ref<Engine::Collider>& collider : c->Bone().Colliders)
        if (const Engine::Collider* known = collider.Get()) {
          Engine::Prefetch(known->gameObject());
          Engine::Prefetch(known->transform());
        }
  Bone::ColliderBoxes boxes;
  const Engine::Bounds hips = _hips.GetBounds(&boxes);
  Engine::Bounds bounds = hips;
  const BoneComponent* hipsComponent = _hipsComponent.Get();
  for (const Engine::Ref<BoneComponent>& ref : _activeBoneComponents) {
    const BoneComponent* component = ref.Get();
    // A bone without colliders has no extent to add.
    if (!component || component->Bone().Colliders.empty()) continue;
    // Same record, same poses: the box is the one just made.
    Engine::Math::Encapsulate(bounds, component == hipsComponent ? hips : component->Bone().GetBounds(&boxes));
  }
  return bounds;
}

void RigController::BoneComponentOnCollisionStay(BoneComponent*, const Engine::Collision& collision) {
  // Only the first contact counts, and its normal must lie within 60 degrees of straight up, as
  // cos 60 is 0.5. A 45 degree slope gives about 0.71 and counts as ground; a wall gives 0 and
  // does not.
  if (collision.contactCount() > 0 && Engine::Math::Dot(collision.GetContact(0).normal, Engine::Vector3(0.f, 1.f, 0.f)) > 0.5f)
    _hasCollision = true;
}

// An exit of any bone clears the flag, even if another bone still touches the ground; that bone's
// next stay event sets it again.
void RigController::BoneComponentOnCollisionExit(BoneComponent*, const Engine::Collision&) { _hasCollision = false; }

void RigController::Unsubscribe(BoneComponent* component) {
  // Mirrors the three subscriptions made in InitBones; a handler added there has to be removed
  // here too.
  component->BoneBreaked().Remove(this, &RigController::OnBoneBreaked);
  component->CollisionStay().Remove(this, &RigController::BoneComponentOnCollisionStay);
  component->CollisionExit().Remove(this, &RigController::BoneComponentOnCollisionExit);
}

void RigController::OnBoneBreaked(BoneComponent* component, float breakForce) {
  auto it = std::find_if(_activeBoneComponents.begin(), _activeBoneComponents.end(),
                         [component](const Engine::Ref<BoneComponent>& c) { return c.Get() == component; });
  // A component no longer listed has been handled already, so a bone taken along by the chain is
  // not broken a second time. Null is tested as well because it would match an empty reference in
  // the list.
  if (!component || it == _activeBoneComponents.end()) return;
  _activeBoneComponents.erase(it);
  --_activeBonesCount;
  Unsubscribe(component);
  const std::int32_t id = component->Bone().BoneType;
  std::erase_if(_bones, [id](const struct Bone& b) { return b.BoneType == id; });
  // The erase moved later bones forward, so the index is rebuilt before any listener of the event
  // below can look a bone up.
  IndexBones();

  Engine::Ref<Engine::SceneObject>& container = BrokenBonesContainer();
  // Made at the first break, in that rig's scene, and then shared by later breaks of other rigs.
  if (!container) {
    Engine::SceneObject* made = Engine::SceneObject::Create("Broken Bones", gameObject()->scene());
    container = made;
  }
  // The bone's children move along with it, so the search below still finds the rest of the limb
  // under it.
  if (Engine::Transform* node = component->Bone().Transform.Get()) node->SetParent(container->transform(), true);
  component->MarkBrokenChain();
  // Raised when the lists no longer hold this bone but before the next one down is broken, so
  // listeners hear of a chain from the top.
  _boneBreaked.Raise(component, breakForce);

  // The next bone down the broken one's chain goes with it: the first bone
  // component below it, depth first.
  std::vector<BoneComponent*>& buffer = ComponentsBuffer();
  buffer.clear();
  component->gameObject()->GetComponentsInChildren(buffer, false);
  BoneComponent* next = nullptr;
  for (BoneComponent* c : buffer)
    if (c != component) {
      next = c;
      break;
    }
  // Emptied before the recursion, which fills the same shared buffer; the next bone is kept in a
  // local.
  buffer.clear();
  // In a chain of upper leg, lower leg and foot, each call breaks one bone and passes on the next,
  // each with its own event. Infinity stands in for a measured force. The recursion ends because
  // every call removes a listed component or returns at once.
  if (next) OnBoneBreaked(next, std::numeric_limits<float>::infinity());
}

void RigController::DetachRandomBone_Button() {
  BoneComponent* chosen = nullptr;
  std::uint64_t best = 0;
  for (const Engine::Ref<BoneComponent>& ref : _activeBoneComponents) {
    BoneComponent* c = ref.Get();
    if (!c) continue;
    const std::int32_t id = c->Bone().BoneType;
    if (id == kHips || id == kHead) continue;
    // A fresh random key per component: the smallest wins.
    const auto key = static_cast<std::uint64_t>(Tarnwick::Core::Runtime::CollectionExt::random().Next());
    // Keeping the smallest of the random keys picks one component in a single pass, without first
    // gathering the candidates. Hips and head never get a key.
    if (!chosen || key < best) {
      chosen = c;
      best = key;
    }
  }
  // Only the joint is destroyed here; the bone lists are not touched. If the chosen bone has no
  // joint, nothing happens.
  if (chosen)
    if (Engine::ConfigurableJoint* joint = chosen->Bone().Joint.Get()) Engine::Destroy(joint);
}

}  // namespace Game::Scripts::Runtime::Characters
