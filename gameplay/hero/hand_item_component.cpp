/*
 * Hangs a gun and its extra parts on the hand's bone holders and forwards shoot, grab, speed and
 * jump to the animator. Awake has to run first, since it fills the holder map, the parameter
 * hashes and the event source that other methods use. SetGun replaces what hung before through
 * ClearWeaponParts and AddWeaponPart; parts_ lists what the hand will destroy at the next change.
 * Adaptable data is read while a part is being hung, so it must be set before SetGun.
 */
#include "gameplay/hero/hand_item_component.hpp"

#include <algorithm>

#include "engine/errors.hpp"
#include "gameplay/hero/transform_adapter.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(HandItemComponent, "Game.Scripts.Runtime.Hero.HandItemComponent", "Game.Scripts.Runtime",
                .Field("_animator", &HandItemComponent::_animator)
                .Field("_shootTrigger", &HandItemComponent::_shootTrigger)
                .Field("_grabTrigger", &HandItemComponent::_grabTrigger)
                .Field("_speedFloat", &HandItemComponent::_speedFloat)
                .Field("_jumpBool", &HandItemComponent::_jumpBool)
                .Field("_aimingAxis", &HandItemComponent::_aimingAxis))

void HandItemComponent::Awake() {
  // The events need a source even when the animator's object lacks one.
  Engine::SceneObject* host = _animator.Get() ? _animator->gameObject() : gameObject();
  HandAnimationEvents* events = host->GetComponent<HandAnimationEvents>();
  events_ = events ? events : host->AddComponent<HandAnimationEvents>();
  shootId_ = Engine::Animator::StringToHash(_shootTrigger);
  grabId_ = Engine::Animator::StringToHash(_grabTrigger);
  speedId_ = Engine::Animator::StringToHash(_speedFloat);
  jumpId_ = Engine::Animator::StringToHash(_jumpBool);
  // Taken once: a holder added or activated later is not found by GetGunHolder.
  holders_ = GunHolder::CollectHolders(*gameObject());
}

// Groups the data by bone, keeping the list's order within a bone. Parts already hung are not
// adapted again.
void HandItemComponent::SetAdaptableTransforms(const std::vector<Items::TransformAdaptableBoneData>& data) {
  adaptable_.clear();
  for (const Items::TransformAdaptableBoneData& d : data) adaptable_[d.Bone].push_back(d);
}

Engine::Transform* HandItemComponent::GetGunHolder(Engine::HumanBodyBones bone) const {
  auto found = holders_.find(bone);
  GunHolder* holder = found != holders_.end() ? found->second.Get() : nullptr;
  if (!holder)
    throw Engine::InvalidOperationError("The hand " + gameObject()->name() + " has no weapon holder for the bone " +
                                        BoneName(bone) + ".");
  return holder->transform();
}

void HandItemComponent::SetGun(GunComponent& gun, const std::vector<WeaponItemComponent::WeaponPart>& parts) {
  WeaponItemComponent* model = gun.GetComponent<WeaponItemComponent>();
  Items::WeaponItem* item = model ? model->WeaponSource() : nullptr;
  // Checked before ClearWeaponParts, so a refused gun leaves the current one in the hand.
  if (!item)
    throw Engine::InvalidOperationError("The gun " + gun.gameObject()->name() +
                                        " was not spawned from a weapon item: the hand cannot tell where it goes.");
  ClearWeaponParts();
  bool gunHung = false;
  std::size_t hung = 0;
  try {
    AddWeaponPart(*gun.transform(), item->WeaponTemplate().Bone);
    gunHung = true;
    // hung counts the parts dealt with, null ones included. With three parts and no holder for the
    // second, hung is 1 in the handler: the second and third are destroyed, while the gun and the
    // first stay in parts_.
    for (; hung < parts.size(); ++hung)
      if (Engine::Transform* part = parts[hung].Part.Get()) AddWeaponPart(*part, parts[hung].Bone);
  } catch (...) {
    // What was spawned for this hand and not hung on it would stay in the world.
    if (!gunHung) Engine::Destroy(gun.gameObject());
    for (std::size_t i = hung; i < parts.size(); ++i)
      if (Engine::Transform* part = parts[i].Part.Get()) Engine::Destroy(part->gameObject());
    throw;
  }
  currentGun_ = &gun;
  if (Engine::RuntimeAnimatorController* controller = item->HandAnimatorContorller())
    if (Engine::Animator* animator = Animator()) animator->SetRuntimeAnimatorController(controller);
}

void HandItemComponent::ClearWeaponParts() {
  for (const Engine::Ref<Engine::Transform>& part : parts_)
    if (Engine::Transform* t = part.Get()) Engine::Destroy(t->gameObject());
  parts_.clear();
}

void HandItemComponent::AddWeaponPart(Engine::Transform& part, Engine::HumanBodyBones bone) {
  // Looked up before the part is touched, so a missing holder throws with the part's parent and
  // parts_ unchanged.
  Engine::Transform* holder = GetGunHolder(bone);
  part.SetParent(holder, false);
  part.SetLocalRotation(Engine::Quaternion(1.f, 0.f, 0.f, 0.f));
  part.SetLocalPosition(Engine::Vector3(0.f));
  part.SetLocalScale(Engine::Vector3(1.f));
  const Engine::Ref<Engine::Transform> ref(&part);
  // A part hung a second time moves to the new holder but is listed once.
  if (std::find(parts_.begin(), parts_.end(), ref) == parts_.end()) parts_.push_back(ref);
  auto found = adaptable_.find(bone);
  if (found == adaptable_.end()) return;
  // Runs after the pose reset, so the reset cannot undo what an adapter does to the part's own
  // transform.
  for (TransformAdapter* adapter : part.gameObject()->GetComponentsInChildren<TransformAdapter>(false))
    for (const Items::TransformAdaptableBoneData& data : found->second) adapter->Adapt(data);
}

void HandItemComponent::PlayShootAnimation() {
  if (Engine::Animator* animator = Animator()) animator->SetTrigger(shootId_);
}

void HandItemComponent::PlayGrabAnimation() {
  if (Engine::Animator* animator = Animator()) animator->SetTrigger(grabId_);
}

void HandItemComponent::SetWalkingSpeed(float speed) {
  // The clamped value is kept even without an animator, so WalkingSpeed answers either way.
  walkingSpeed_ = std::clamp(speed, 0.f, 1.f);
  if (Engine::Animator* animator = Animator()) animator->SetFloat(speedId_, walkingSpeed_);
}

void HandItemComponent::SetJumpState(bool jumping) {
  if (Engine::Animator* animator = Animator()) animator->SetBool(jumpId_, jumping);
}

}  // namespace Game::Scripts::Runtime::Hero
