/*
 * A release on the aim panel becomes a sphere cast, and a hit makes the current gun create a rope
 * connection. The ropes made are listed in ropes_, oldest first, and a shot beyond the limit
 * destroys the oldest. Each listed rope reports its end through ConnectionDestroyed, which takes
 * it off the list and refreshes the gun's clip indicator. Awake equips a hand and then a weapon,
 * and changes in the save repeat this later. The gun is reached through the hand, so replacing the
 * hand also means spawning the weapon again.
 */
#include "gameplay/hero/player_weapon_controller.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "engine/content.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "gameplay/hero/aim_input_panel.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/ropes/feedback_utility.hpp"

namespace Game::Scripts::Runtime::Hero {

using Ropes::Rope;

ENGINE_REGISTER(PlayerWeaponController, "Game.Scripts.Runtime.Hero.PlayerWeaponController", "Game.Scripts.Runtime",
                .Field("_maxRopesAtTheTime", &PlayerWeaponController::_maxRopesAtTheTime)
                .Field("_handHolder", &PlayerWeaponController::_handHolder)
                .Field("_alternativeHandHolder", &PlayerWeaponController::_alternativeHandHolder)
                .Field("_defaultWeapon", &PlayerWeaponController::_defaultWeapon)
                .Field("_defaultHand", &PlayerWeaponController::_defaultHand)
                .Field("_save", &PlayerWeaponController::_save)
                .Field("_maxRayLength", &PlayerWeaponController::_maxRayLength)
                .Field("_spherecastRadius", &PlayerWeaponController::_spherecastRadius)
                .Field("_mask", &PlayerWeaponController::_mask)
                .Field("_haptic", &PlayerWeaponController::_haptic))

Engine::Event<> PlayerWeaponController::ShootRequested;
// ShootRequested is static and outlives any one hero, so its listeners have to be dropped
// explicitly.
ENGINE_STATIC_RESET([] { PlayerWeaponController::ShootRequested.Clear(); })

namespace {

// Puts a freshly spawned model exactly on its holder. Scale is left as it is; the alternative hand
// sets its own.
void ResetLocalPose(Engine::Transform& t) {
  t.SetLocalPosition(Engine::Vector3(0.f));
  t.SetLocalRotation(Engine::Math::Identity());
}

}  // namespace

PlayerWeaponController::~PlayerWeaponController() = default;

// Creation

void PlayerWeaponController::Awake() {
  player_ = GetComponent<Player>();
  camera_ = Engine::Camera::main();
  // A content value below 0 would make every shot destroy the rope it made.
  if (_maxRopesAtTheTime < 0) {
    Engine::Debug::LogError(fmt::format("PlayerWeaponController: _maxRopesAtTheTime {0} is below 0; 0 is used.",
                                        _maxRopesAtTheTime),
                            this);
    _maxRopesAtTheTime = 0;
  }
  ropes_.clear();
  // One more than the limit, because Shot adds the new rope before it removes the oldest: with a
  // limit of 3 the list briefly holds 4. The scratch list gets the same room, so copying ropes_
  // into it needs no allocation.
  ropes_.reserve(static_cast<std::size_t>(_maxRopesAtTheTime) + 1);
  scratch_.reserve(ropes_.capacity());
  // A hand left in the prefab (for authoring) makes way for the equipped one.
  for (HandItemComponent* hand : GetComponentsInChildren<HandItemComponent>(true))
    Engine::Destroy(hand->gameObject());

  Items::InventorySave* save = _save.Get();
  // A null hand selects the default one. This call equips the weapon too, so no separate SetWeapon
  // is needed here.
  SetHand(save ? save->Equipped().Hand->Value() : nullptr);
  if (save) {
    // Remembers the save that was actually subscribed to, so OnDestroy unsubscribes from that one
    // even if _save names another by then.
    subscribedSave_ = save;
    save->Equipped().Hand->Changed.Add(this, &PlayerWeaponController::OnEquippedHandChanged);
    save->Equipped().Weapon->Changed.Add(this, &PlayerWeaponController::OnEquippedWeaponChanged);
  }
  UpdateClipIndicator();
  // LateUpdate stays idle until this callback has stored a starting position; otherwise the first
  // distance would be measured from a position never sampled and could read as walking.
  Tarnwick::Core::Runtime::CoroutineExt::WaitForFrame(*this, [this] {
    lastPosition_ = transform()->position();
    tracking_ = true;
  });
}

void PlayerWeaponController::OnDestroy() {
  if (Items::InventorySave* save = subscribedSave_.Get()) {
    save->Equipped().Hand->Changed.Remove(this, &PlayerWeaponController::OnEquippedHandChanged);
    save->Equipped().Weapon->Changed.Remove(this, &PlayerWeaponController::OnEquippedWeaponChanged);
  }
  // The ropes are not destroyed here, only released: one that ends later must not call back into a
  // destroyed controller.
  for (const Engine::Ref<Rope>& ref : ropes_)
    if (Rope* rope = ref.Get()) rope->ConnectionDestroyed.Remove(this, &PlayerWeaponController::OnRopeDestroyed);
  ropes_.clear();
}

void PlayerWeaponController::OnEnable() {
  AimInputPanel::PointerUp.Add(this, &PlayerWeaponController::OnPointerUp);
}

void PlayerWeaponController::OnDisable() {
  AimInputPanel::PointerUp.Remove(this, &PlayerWeaponController::OnPointerUp);
}

GunComponent* PlayerWeaponController::CurrentGun() const {
  HandItemComponent* hand = currentHand_.Get();
  return hand ? hand->CurrentGun() : nullptr;
}

// Equipping

Items::WeaponItem* PlayerWeaponController::EquippedWeapon() const {
  Items::InventorySave* save = _save.Get();
  Items::WeaponItem* equipped = save ? save->Equipped().Weapon->Value() : nullptr;
  return equipped ? equipped : _defaultWeapon.Get();
}

// SetHand must store adaptable_ before this call, since the hand receives whatever is held there.
void PlayerWeaponController::ListenTo(HandItemComponent& hand) {
  hand.SetAdaptableTransforms(adaptable_);
  hand.RecoilEnded().Add(this, &PlayerWeaponController::OnRecoilEnded);
}

void PlayerWeaponController::SetHand(Items::HandItem* hand) {
  if (!hand) hand = _defaultHand.Get();
  if (!hand) {
    Engine::Debug::LogError("PlayerWeaponController: neither the save nor _defaultHand names a hand.", this);
    return;
  }
  adaptable_ = hand->AdaptableTransforms();
  HandItemComponent* model = hand->Spawn<HandItemComponent>(_handHolder.Get());
  // This has to run while currentHand_ still names the old hand:
  // DestroyCurrentConnectionIfPresented finds the gun, and through it the rope, by way of
  // currentHand_. Assigning the new model first would leave the old gun's rope behind.
  if (HandItemComponent* previous = currentHand_.Get()) {
    // The old gun goes with its hand: the rope it holds must not outlive it
    // with its muzzle end gone.
    DestroyCurrentConnectionIfPresented();
    previous->RecoilEnded().Remove(this, &PlayerWeaponController::OnRecoilEnded);
    Engine::Destroy(previous->gameObject());
  }
  currentHand_ = model;
  if (model) {
    ListenTo(*model);
    ResetLocalPose(*model->transform());
  }
  // Also reached when the hand spawned no model; SetWeapon then falls back to the default hand.
  SetWeapon(EquippedWeapon());

  // If the item yields no alternative model, the previous one is still removed and the reference
  // becomes empty.
  HandItemComponent* alternative = hand->SpawnAlternative<HandItemComponent>(_alternativeHandHolder.Get());
  if (HandItemComponent* previous = currentAlternativeHand_.Get()) Engine::Destroy(previous->gameObject());
  currentAlternativeHand_ = alternative;
  if (alternative) {
    ResetLocalPose(*alternative->transform());
    alternative->transform()->SetLocalScale(Engine::Vector3(1.f));
  }
}

// Builds the gun and its extra parts without touching the current hand, so a throw for a broken
// weapon item leaves the gun in use as it was.
PlayerWeaponController::SpawnedWeapon PlayerWeaponController::SpawnWeapon(Items::WeaponItem& weapon) {
  SpawnedWeapon spawned;
  WeaponItemComponent* model = weapon.Spawn<WeaponItemComponent>(nullptr);
  if (!model)
    throw Engine::InvalidOperationError(fmt::format("The weapon item {0} spawned no weapon model.", weapon.name()));
  model->Init(player_.Get());
  spawned.gun = model->GetComponent<GunComponent>();
  // The model already exists at this point and nobody else holds it yet, so it is destroyed before
  // the throw.
  if (!spawned.gun) {
    Engine::Destroy(model->gameObject());
    throw Engine::InvalidOperationError(
        fmt::format("The weapon item {0} has no GunComponent on its weapon model.", weapon.name()));
  }
  // A part without a template is logged and skipped; the weapon is still equipped with the
  // remaining ones.
  for (const Items::TemplateHolder& part : weapon.AdditionalParts()) {
    const Engine::Prefab* prefab = part.Template.Get();
    if (!Engine::IsAlive(prefab)) {
      Engine::Debug::LogError(fmt::format("The weapon item {0} names an extra part without a template.", weapon.name()),
                              this);
      continue;
    }
    spawned.parts.push_back({Engine::Instantiate(prefab)->transform(), part.Bone});
  }
  return spawned;
}

void PlayerWeaponController::SetWeapon(Items::WeaponItem* weapon) {
  if (!weapon) weapon = _defaultWeapon.Get();
  if (!weapon) {
    Engine::Debug::LogError("PlayerWeaponController: neither the save nor _defaultWeapon names a weapon.", this);
    return;
  }
  SpawnedWeapon spawned = SpawnWeapon(*weapon);
  SetWeapon(*spawned.gun, spawned.parts);
}

// Takes over the gun and its parts: they end up on the hand or, if no hand can be made, are
// destroyed here so that they do not stay loose in the scene.
void PlayerWeaponController::SetWeapon(GunComponent& gun, const std::vector<WeaponItemComponent::WeaponPart>& parts) {
  if (!currentHand_.Get()) {
    Items::HandItem* fallback = _defaultHand.Get();
    HandItemComponent* made = fallback ? fallback->Spawn<HandItemComponent>(_handHolder.Get()) : nullptr;
    Engine::Debug::LogError("PlayerWeaponController: a weapon was set without a hand; the default hand is used.", this);
    if (!made) {
      Engine::Destroy(gun.gameObject());
      for (const auto& part : parts)
        if (Engine::Transform* t = part.Part.Get()) Engine::Destroy(t->gameObject());
      return;
    }
    currentHand_ = made;
    ListenTo(*made);
  }
  HandItemComponent* hand = currentHand_.Get();
  // The rope held by the outgoing gun is destroyed before SetGun replaces that gun, while it can
  // still be reached.
  if (hand->CurrentGun()) DestroyCurrentConnectionIfPresented();
  hand->SetGun(gun, parts);
  // The number of live ropes carries over to the new gun, whose indicator has not been told of it
  // yet.
  UpdateClipIndicator();
}

// Whoever equips (the shop, a reward) must not fail because a model is broken:
// the fault is logged here.
void PlayerWeaponController::OnEquippedHandChanged(Items::RuntimeItemBase*, Items::Item*, Items::Item* item) {
  try {
    // An empty slot or an item of another kind casts to null, which SetHand answers with the
    // default hand.
    SetHand(dynamic_cast<Items::HandItem*>(item));
  } catch (...) {
    Engine::Debug::LogCurrentException(this);
  }
}

void PlayerWeaponController::OnEquippedWeaponChanged(Items::RuntimeItemBase*, Items::Item*, Items::Item* item) {
  try {
    SetWeapon(dynamic_cast<Items::WeaponItem*>(item));
  } catch (...) {
    Engine::Debug::LogCurrentException(this);
  }
}

// Shots

Engine::Camera* PlayerWeaponController::ShotCamera() {
  // The main camera may come with a scene loaded after the hero.
  if (!camera_.Get()) camera_ = Engine::Camera::main();
  return camera_.Get();
}

void PlayerWeaponController::OnPointerUp(const Engine::UI::PointerEventData& data) {
  // A failed shot is logged here, so that the panel's other listeners still hear the release.
  try {
    TryShoot(data.position);
  } catch (...) {
    Engine::Debug::LogCurrentException(this);
  }
}

// A shot needs canShoot_ set and lockShoot_ clear. Without a camera or a hit nothing happens at
// all: no animation, no haptic and no event.
void PlayerWeaponController::TryShoot(const Engine::Vector2& screenPosition) {
  if (!canShoot_ || lockShoot_) return;
  Engine::Camera* camera = ShotCamera();
  if (!camera) return;
  const Engine::Vector3 viewport = camera->ScreenToViewportPoint(Engine::Vector3(screenPosition, 0.f));
  const Engine::Ray ray = camera->ViewportPointToRay(viewport);
  Engine::RaycastHit hit;
  if (!Engine::Physics::SphereCast(ray, _spherecastRadius, hit, _maxRayLength, _mask,
                                   Engine::QueryTriggerInteraction::Ignore))
    return;
  // Stored before Shot, which reads the hit from this member rather than from a parameter.
  lastHit_ = hit;
  if (HandItemComponent* hand = currentHand_.Get()) hand->PlayShootAnimation();
  Shot();
  // Raised after every hit, even when Shot found no gun or got no rope, so listeners cannot take
  // it as proof of a new rope.
  ShootRequested.Raise();
}

void PlayerWeaponController::Shot() {
  GunComponent* gun = CurrentGun();
  if (!gun) return;
  Rope* rope = gun->MakeConnection(lastHit_);
  // Plays once the gun has been asked for a connection, whether or not it returned a rope.
  Ropes::FeedbackUtility::Play(_haptic);
  if (!rope) return;
  const Engine::Ref<Rope> ref(rope);
  // The gun may return a rope that is already listed. Adding it again would count it twice and
  // subscribe to it twice.
  if (std::find(ropes_.begin(), ropes_.end(), ref) != ropes_.end()) return;
  ropes_.push_back(ref);
  rope->ConnectionDestroyed.Add(this, &PlayerWeaponController::OnRopeDestroyed);
  // With a limit of 2 and ropes A and B, a new C makes the size 3, so A is destroyed and B and C
  // remain. Each pass takes at least one entry off the front, either through the rope's own event
  // or through Forget, so the loop ends. The cast keeps the comparison signed.
  while (static_cast<std::int64_t>(ropes_.size()) > _maxRopesAtTheTime) {
    Rope* oldest = ropes_.front().Get();
    if (oldest) oldest->DestroyConnectionAndReturnToPool();
    // Its ConnectionDestroyed took it out; one that was gone or untied already goes here.
    if (!ropes_.empty() && ropes_.front().Get() == oldest) Forget(0);
  }
  UpdateClipIndicator();
}

// The index must be valid. Unsubscribing comes first because ropes go back to a pool: a reused one
// would otherwise still report here. Erasing keeps the rest in order, oldest first.
void PlayerWeaponController::Forget(std::size_t index) {
  if (Rope* rope = ropes_[index].Get())
    rope->ConnectionDestroyed.Remove(this, &PlayerWeaponController::OnRopeDestroyed);
  ropes_.erase(ropes_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Often runs nested inside DestroyConnectionAndReturnToPool, so code that destroys ropes must
// expect ropes_ to shrink during the call. A rope that is not listed is ignored.
void PlayerWeaponController::OnRopeDestroyed(Rope& rope) {
  const auto found = std::find(ropes_.begin(), ropes_.end(), Engine::Ref<Rope>(&rope));
  if (found == ropes_.end()) return;
  Forget(static_cast<std::size_t>(found - ropes_.begin()));
  UpdateClipIndicator();
}

void PlayerWeaponController::UpdateClipIndicator() {
  // Shows how many ropes can still be added before the oldest has to go: a limit of 3 with 2 live
  // ropes gives 1.
  if (GunComponent* gun = CurrentGun()) gun->SetClipIndicatorValue(_maxRopesAtTheTime - static_cast<int>(ropes_.size()));
}

// Concerns only the rope the gun itself holds; other ropes in ropes_ stay. If the held one is
// listed, its event removes it from there.
void PlayerWeaponController::DestroyCurrentConnectionIfPresented() {
  GunComponent* gun = CurrentGun();
  Rope* held = gun ? gun->CurrentRope() : nullptr;
  if (!held) return;
  held->DestroyConnectionAndReturnToPool();
  gun->TryPrespawnAnchorPoint();
}

void PlayerWeaponController::DestoryActiveConnections() {
  // Works on a copy, because each destroyed rope erases itself from ropes_ through OnRopeDestroyed
  // and would upset a loop over the list itself.
  scratch_.assign(ropes_.begin(), ropes_.end());
  for (const Engine::Ref<Rope>& ref : scratch_)
    if (Rope* rope = ref.Get()) rope->DestroyConnectionAndReturnToPool();
  scratch_.clear();
  // Ropes destroyed with their objects never said so.
  for (std::size_t i = ropes_.size(); i-- > 0;)
    if (!ropes_[i].Get()) Forget(i);
  // Needed even after the events above, since entries dropped by the last loop raised none.
  UpdateClipIndicator();
}

void PlayerWeaponController::OnRecoilEnded() {
  // The same two conditions as in TryShoot, so no anchor point is prepared while shooting is
  // barred.
  if (!canShoot_ || lockShoot_) return;
  if (GunComponent* gun = CurrentGun()) gun->TryPrespawnAnchorPoint();
}

// Runs after the frame's Update calls, so a move made in Update is already part of the position.
void PlayerWeaponController::LateUpdate() {
  if (!tracking_) return;
  const Engine::Vector3 position = transform()->position();
  const float moved = Engine::Math::Distance(lastPosition_, position);
  // The threshold is a distance per frame, not a speed: 0.02 moved gives 1 and 0.005 gives 0. At
  // 60 frames a second, 0.01 corresponds to 0.6 units per second. The hand receives only 0 or 1,
  // never the real pace.
  if (HandItemComponent* hand = currentHand_.Get()) hand->SetWalkingSpeed(moved > 0.01f ? 1.f : 0.f);
  lastPosition_ = position;
}

}  // namespace Game::Scripts::Runtime::Hero
