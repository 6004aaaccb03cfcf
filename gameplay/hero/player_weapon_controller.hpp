#pragma once
// Turns a touch into a rope shot. A module of the hero: equips the hand and
// weapon models from the inventory save, and on every release on the aim
// panel casts a sphere from the main camera through the release point; a
// hit fires the rope gun. Keeps the hero's live ropes, oldest first, and
// destroys the oldest once more than `_maxRopesAtTheTime` live (a rope
// counts from its first shot, while the gun still holds it); the gun's clip
// shows how many are left.

#include <cstdint>
#include <vector>

#include "engine/camera.hpp"
#include "engine/event.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/ui/pointer_events.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/hero/hand_item_component.hpp"
#include "gameplay/hero/weapon_item_component.hpp"
#include "meta/items/inventory_save.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::Hero {

class Player;

class PlayerWeaponController final : public Characters::CharacterModule {
  ENGINE_OBJECT(PlayerWeaponController, Characters::CharacterModule)
 public:
  PlayerWeaponController() = default;
  ~PlayerWeaponController() override;

  // Authored, in this order.
  std::int32_t _maxRopesAtTheTime = 5;
  Engine::Ref<Engine::Transform> _handHolder;
  Engine::Ref<Engine::Transform> _alternativeHandHolder;
  // When the save names no weapon.
  Engine::Ref<Items::WeaponItem> _defaultWeapon;
  // When a weapon is set with no hand (or the save names no hand).
  Engine::Ref<Items::HandItem> _defaultHand;
  Engine::Ref<Items::InventorySave> _save;
  float _maxRayLength = 20.f;
  float _spherecastRadius = 0.1f;
  Engine::LayerMask _mask;
  Platform::Haptics::HapticPreset _haptic = Platform::Haptics::HapticPreset::LightImpact;

  // Raised after every shot whose cast hit something.
  static Engine::Event<> ShootRequested;

  // False while the hero is carried to the next section.
  bool CanShoot() const { return canShoot_; }
  void SetCanShoot(bool canShoot) { canShoot_ = canShoot; }
  // True from the finish sequence on.
  bool LockShoot() const { return lockShoot_; }
  void SetLockShoot(bool lockShoot) { lockShoot_ = lockShoot; }

  HandItemComponent* CurrentHand() const { return currentHand_.Get(); }
  HandItemComponent* CurrentAlternativeHand() const { return currentAlternativeHand_.Get(); }
  GunComponent* CurrentGun() const;
  // The live ropes, oldest first.
  const std::vector<Engine::Ref<Ropes::Rope>>& ActiveRopes() const { return ropes_; }
  const Engine::RaycastHit& LastHit() const { return lastHit_; }

  // A shot through a screen point (pixels): nothing unless shooting is
  // allowed and the cast hits.
  void TryShoot(const Engine::Vector2& screenPosition);
  // Ends the rope the gun holds after a first shot, and shows the preview again.
  void DestroyCurrentConnectionIfPresented();
  // Ends every live rope.
  void DestoryActiveConnections();
  // Spawns the hand (and its alternative) and, on it, the equipped weapon.
  // None uses the default hand.
  void SetHand(Items::HandItem* hand);
  // Spawns the weapon on the current hand. None uses the default weapon.
  // A weapon whose model has no GunComponent throws InvalidOperationError
  // naming the item, and leaves no model behind.
  void SetWeapon(Items::WeaponItem* weapon);

  void Awake() override;
  void Init() override {}
  void OnEnable() override;
  void OnDisable() override;
  // After the other frame updates: the hand walks while the hero moves.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct SpawnedWeapon {
    GunComponent* gun = nullptr;
    std::vector<WeaponItemComponent::WeaponPart> parts;
  };
  SpawnedWeapon SpawnWeapon(Items::WeaponItem& weapon);
  void SetWeapon(GunComponent& gun, const std::vector<WeaponItemComponent::WeaponPart>& parts);
  Items::WeaponItem* EquippedWeapon() const;
  Engine::Camera* ShotCamera();
  void Shot();
  void Forget(std::size_t index);
  void UpdateClipIndicator();
  void OnPointerUp(const Engine::UI::PointerEventData& data);
  void OnRopeDestroyed(Ropes::Rope& rope);
  void OnRecoilEnded();
  void OnEquippedHandChanged(Items::RuntimeItemBase*, Items::Item*, Items::Item* item);
  void OnEquippedWeaponChanged(Items::RuntimeItemBase*, Items::Item*, Items::Item* item);
  void ListenTo(HandItemComponent& hand);

  Engine::Ref<Player> player_;
  Engine::Ref<Engine::Camera> camera_;
  std::vector<Engine::Ref<Ropes::Rope>> ropes_;    // the rope set and queue: no duplicates, oldest first
  std::vector<Engine::Ref<Ropes::Rope>> scratch_;  // a copy to walk while ropes leave
  bool canShoot_ = true;
  bool lockShoot_ = false;
  std::vector<Items::TransformAdaptableBoneData> adaptable_;
  Engine::Ref<HandItemComponent> currentHand_;
  Engine::Ref<HandItemComponent> currentAlternativeHand_;
  Engine::RaycastHit lastHit_;
  Engine::Vector3 lastPosition_{0.f};
  bool tracking_ = false;
  Engine::Ref<Items::InventorySave> subscribedSave_;
};

}  // namespace Game::Scripts::Runtime::Hero
