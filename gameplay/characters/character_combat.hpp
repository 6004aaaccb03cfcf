#pragma once
// One weapon per hand and attacks on the target the follower tracks: while
// the target is within reach the animator is asked to attack every frame,
// and the attack animation's hit moment deals a certain kill.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/content.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/damage.hpp"

namespace Game::Scripts::Runtime::Hero {
class WeaponItemComponent;
}  // namespace Game::Scripts::Runtime::Hero

namespace Game::Scripts::Runtime::Characters {

class CharacterFollower;
class DamagableCharacter;

enum class HandType : std::int32_t { Left = 0, Right = 1 };

class CharacterCombat final : public CharacterModule {
  ENGINE_OBJECT(CharacterCombat, CharacterModule)
 public:
  struct HandConfig {
    ENGINE_TYPE(HandConfig)
   public:
    bool spawnWeapon = false;
    Engine::Ref<Engine::Prefab> defaultWeapon;  // a weapon model template
    bool attackWithoutWeapon = false;
  };

  struct Hand {
    HandType Type = HandType::Left;
    Engine::Ref<Engine::Transform> Holder;
    HandConfig Config;
    Engine::Ref<Hero::WeaponItemComponent> Weapon;
  };

  // The animation events of the attack and walk clips.
  class Reciever final : public AnimationEventsReceiver {
    ENGINE_OBJECT(Reciever, AnimationEventsReceiver)
   public:
    Reciever() = default;
    Engine::Event<>& Attack() { return _attack; }
    Engine::Event<bool>& MovingStateChanged() { return _movingStateChanged; }
    void OnAttack() { _attack.Raise(); }
    void StartMoving() { _movingStateChanged.Raise(true); }
    void StopMoving() { _movingStateChanged.Raise(false); }

   private:
    Engine::Event<> _attack;
    Engine::Event<bool> _movingStateChanged;
  };

  CharacterCombat() = default;

  // Authored.
  HandConfig _leftHandConfig;
  HandConfig _rightHandConfig;
  bool _attackCloseToTarget = false;
  float _attackRadius = 0.5f;  // metres from the character's position

  const Hand& LeftHand() const { return _hands[0]; }
  const Hand& RightHand() const { return _hands[1]; }
  bool AttackCloseToTarget() const { return _attackCloseToTarget; }
  void SetAttackCloseToTarget(bool attack) { _attackCloseToTarget = attack; }
  // Left, then right.
  const std::array<Hand, 2>& EnumerateHands() const { return _hands; }
  // The spawned weapons of left then right; hands without one are skipped.
  template <typename F>
  void EnumerateWeapons(F&& f) const {
    for (const Hand& hand : _hands)
      if (Hero::WeaponItemComponent* weapon = hand.Weapon.Get()) f(weapon);
  }
  // Throws ArgumentOutOfRangeError for a value other than Left or Right.
  Hand& TypeToHand(HandType type);

  // Asks for an attack with every hand that has a weapon or may attack
  // without one; false when dead or when no hand could.
  bool TryAttack();
  void Attack(HandType handType);
  // A copy of the template under the hand's holder, armed for this
  // character; replaces nothing (the old weapon stays until removed).
  Hero::WeaponItemComponent* SpawnWeapon(const Engine::Prefab* weaponTemplate, Hand& hand);
  // Destroys the hand's weapon object, if any.
  void RemoveWeapon(Hand& hand);

  void Init() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool IsDead() const;
  bool TargetInReach() const;
  void OnAttack();
  Engine::Transform* HolderOf(Engine::HumanBodyBones bone) const;

  std::array<Hand, 2> _hands{};
  Engine::Ref<Reciever> _reciever;
  Engine::Ref<CharacterFollower> _follower;
  Engine::Ref<DamagableCharacter> _damagable;
  std::vector<IDamagableProvider*> _providers;  // reused by every hit
};

}  // namespace Game::Scripts::Runtime::Characters
