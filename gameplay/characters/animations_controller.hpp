#pragma once
// The character's animation state as the character modules drive it: the
// animator of the ragdoll's animation rig behind named parameters, and clip
// swaps through an override controller of the character's own.

#include <string>
#include <unordered_set>

#include "engine/event.hpp"

#include "engine/animation/animator.hpp"
#include "gameplay/characters/character.hpp"

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter;
struct DamageResult;

// A clip played in place of another, optionally with a speed parameter.
class IClipOverride {
 public:
  virtual ~IClipOverride() = default;
  virtual Engine::AnimationClip* OriginalClip() const = 0;
  virtual Engine::AnimationClip* OverrideClip() const = 0;
  virtual bool OverrideSpeed() const = 0;
  virtual int SpeedHash() const = 0;
  virtual float Speed() const = 0;
};

class ClipOverride : public IClipOverride {
 public:
  Engine::AnimationClip* OverrideClip() const override { return _overrideClip.Get(); }
  bool OverrideSpeed() const override { return _overrideSpeed; }
  int SpeedHash() const override { return _speedHash; }
  float Speed() const override { return _speed; }

  // Authored.
  Engine::Ref<Engine::AnimationClip> _overrideClip;
  bool _overrideSpeed = false;
  float _speed = 1.f;

 protected:
  int _speedHash = 0;
};

// Its original clip and speed parameter are given at run time.
class ImplicitClipOverride final : public ClipOverride {
  ENGINE_TYPE(ImplicitClipOverride)
 public:
  void Init(Engine::AnimationClip* originalClip, int speedHash) {
    _originalClip = originalClip;
    _speedHash = speedHash;
  }
  Engine::AnimationClip* OriginalClip() const override { return _originalClip.Get(); }

 private:
  Engine::Ref<Engine::AnimationClip> _originalClip;
};

// Its original clip and speed parameter are authored.
class ExplicitClipOverride final : public ClipOverride {
  ENGINE_TYPE(ExplicitClipOverride)
 public:
  // Authored.
  Engine::Ref<Engine::AnimationClip> _originalClip;
  std::string _speedParamName;

  // Hashes the speed parameter's name.
  void Init();
  Engine::AnimationClip* OriginalClip() const override { return _originalClip.Get(); }
};

// Lives on the animator's object, where animation events arrive by method name.
class AnimationEventsReceiver : public Engine::Component {
  ENGINE_OBJECT(AnimationEventsReceiver, Engine::Component)
 public:
  // The receiver of kind T on the animator's object, added when there is none.
  template <typename T>
  static T* CreateOrGet(Engine::Animator* animator) {
    if (!animator) return nullptr;
    if (T* existing = animator->GetComponent<T>()) return existing;
    return animator->gameObject()->AddComponent<T>();
  }

 protected:
  AnimationEventsReceiver() = default;
};

class AnimationsController final : public CharacterModule {
  ENGINE_OBJECT(AnimationsController, CharacterModule)
 public:
  AnimationsController() = default;

  // Authored.
  Engine::Ref<Engine::RuntimeAnimatorController> _controller;
  std::string _isMovingBool = "IsMoving";
  std::string _speedFloat = "Speed";
  std::string _deathBool = "IsDead";
  std::string _attackTrigger = "Attack";
  std::string _leftArmBool = "LeftArm";
  std::string _hitTrigger = "Hit";
  bool _hitOnDamage = false;

  // The animator of the ragdoll's animation rig; none before Init.
  Engine::Animator* Animator() const { return _animator.Get(); }

  bool IsMoving() const;
  void SetIsMoving(bool moving);
  bool IsDead() const;
  void SetIsDead(bool dead);
  int SpeedFloatHash() const { return _speedFloatHash; }
  void SetCustomBool(const std::string& name, bool state);
  bool GetCustomBool(const std::string& name) const;
  void SetCustomTrigger(const std::string& name);

  // The left-arm parameter, then the attack trigger.
  void Attack(bool isLeftHand);
  void PlayHitAnimation();

  // Throws when the original clip is not one of the controller's clips.
  void SetClipOverride(const IClipOverride& clipOverride);
  void ResetClipOverride(const IClipOverride& clipOverride);

  template <typename T>
  T* CreateOrGetEventsReceiver() {
    return AnimationEventsReceiver::CreateOrGet<T>(_animator.Get());
  }

  // Takes the animation rig's animator and gives it an override controller
  // of this character's own over every clip of _controller.
  void Init() override;
  // Plays the hit animation on every hit that dealt damage, when asked to.
  void LateInit() override;
  void OnDestroy() override;

 private:
  void CheckClip(const IClipOverride& clipOverride) const;
  void OnDamaged(const struct DamageResult& result);

  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::AnimatorOverrideController> _overrideController;
  std::unordered_set<int> _clips;  // instance ids of the controller's clips
  int _isMovingHash = 0;
  int _speedFloatHash = 0;
  int _deathHash = 0;
  int _attackHash = 0;
  int _leftArmHash = 0;
  int _hitHash = 0;
  Engine::Ref<DamagableCharacter> _damagable;
};

}  // namespace Game::Scripts::Runtime::Characters
