#pragma once
// The hero's hand model: holds the weapon parts on holders at humanoid bones
// of the hand, shifts them to fit this hand (the hand item's adaptable
// data), drives the hand's animator (shoot, grab, walking speed, jump) and
// passes on the hand clips' shot and recoil-end events.

#include <map>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "gameplay/hero/gun_component.hpp"
#include "gameplay/hero/gun_holder.hpp"
#include "gameplay/hero/hand_animation_events.hpp"
#include "gameplay/hero/weapon_item_component.hpp"
#include "meta/items/item.hpp"
#include "meta/items/weapon_item.hpp"

namespace Game::Scripts::Runtime::Hero {

class HandItemComponent final : public Items::ItemComponentBase {
  ENGINE_OBJECT(HandItemComponent, Items::ItemComponentBase)
 public:
  HandItemComponent() = default;

  // Authored, in this order.
  Engine::Ref<Engine::Animator> _animator;
  std::string _shootTrigger = "Shoot";
  std::string _grabTrigger = "Grab";
  std::string _speedFloat = "Speed";
  std::string _jumpBool = "Jump";
  // The part of the hand the hero camera turns toward the aim.
  Engine::Ref<Engine::Transform> _aimingAxis;

  Engine::Transform* AimingAxis() const { return _aimingAxis.Get(); }
  GunComponent* CurrentGun() const { return currentGun_.Get(); }
  // The hand clips' events, raised by the HandAnimationEvents on the animator's object.
  Engine::Event<>& Shooted() { return events_->Shooted; }
  Engine::Event<>& RecoilEnded() { return events_->RecoilEnded; }
  HandAnimationEvents* AnimationEvents() const { return events_.Get(); }

  // An empty list leaves the hand without adaptable data.
  void SetAdaptableTransforms(const std::vector<Items::TransformAdaptableBoneData>& data);
  // Destroys the current parts (the old gun with them), then hangs the gun
  // at its weapon item's bone and every part at its own. The hand's animator
  // takes the weapon's hand controller when the weapon names one. A gun not
  // spawned from a weapon item throws InvalidOperationError and changes nothing;
  // a part whose bone has no holder throws (see GetGunHolder), and the parts
  // not yet hung are destroyed.
  void SetGun(GunComponent& gun, const std::vector<WeaponItemComponent::WeaponPart>& parts);
  void ClearWeaponParts();
  // A child of the bone's holder at its origin; adapted by every datum of
  // that bone on each active TransformAdapter on the part or below it.
  void AddWeaponPart(Engine::Transform& part, Engine::HumanBodyBones bone);
  // Throws InvalidOperationError, naming the bone, for a bone without a holder.
  Engine::Transform* GetGunHolder(Engine::HumanBodyBones bone) const;
  const std::vector<Engine::Ref<Engine::Transform>>& WeaponParts() const { return parts_; }

  void PlayShootAnimation();
  void PlayGrabAnimation();
  // Clamped to [0, 1].
  void SetWalkingSpeed(float speed);
  float WalkingSpeed() const { return walkingSpeed_; }
  void SetJumpState(bool jumping);

  void Awake() override;

 private:
  Engine::Animator* Animator() const { return _animator.Get(); }

  int shootId_ = 0, grabId_ = 0, speedId_ = 0, jumpId_ = 0;
  GunHolder::Holders holders_;
  std::map<Engine::HumanBodyBones, std::vector<Items::TransformAdaptableBoneData>> adaptable_;
  std::vector<Engine::Ref<Engine::Transform>> parts_;
  Engine::Ref<HandAnimationEvents> events_;
  float walkingSpeed_ = 0.f;
  Engine::Ref<GunComponent> currentGun_;
};

}  // namespace Game::Scripts::Runtime::Hero
